// SPDX-License-Identifier: MIT
// tst_keysinsight.cpp: in a small window, and after Kick Table Over, the keys neither carry a card nor move the focus out of sight.
#include "harness.h"
#include "keys.h"

#include "app/announcer.h"
#include "app/keyplay.h"

#include <QRegion>
#include <QSignalSpy>

#include <algorithm>

namespace {

void shrink(TestGame &g, int width, int height)
{
    g.form.showNormal();
    g.form.resize(width, height);
    QTRY_COMPARE(g.form.size(), QSize(width, height));
}

// Some of its pixels show on the table, as the widgets lie.
bool seen(const TestGame &g, int i)
{
    const CardsLib::CardStandIn *card = g.card(i);
    if (!card->isVisible())
        return false;
    const QWidget *table = g.form.table();
    QRegion part = QRegion(card->geometry()) & QRegion(table->rect());
    bool inFront = false;
    for (const QObject *o : table->children()) {
        if (o == card) {
            inFront = true;
            continue;
        }
        if (!inFront || !o->isWidgetType())
            continue;
        // The cards and the label hide what lies under them; the outlines do not.
        const auto *w = static_cast<const QWidget *>(o);
        if (w->isVisible() && (qobject_cast<const CardsLib::CardStandIn *>(w) || w == g.form.label()))
            part -= QRegion(w->geometry());
    }
    return !part.isEmpty();
}

bool wholly(const TestGame &g, int i)
{
    return g.form.table()->rect().contains(g.card(i)->geometry());
}

bool anySeen(const TestGame &g, const std::function<bool(const Card &)> &test)
{
    for (int i = 0; i < 52; ++i)
        if (test(g.model(i)) && seen(g, i))
            return true;
    return false;
}

// The cards the keys reach from where they are, by Home, the digits and the arrows.
QSet<int> reachable(TestGame &g)
{
    static const char *const every[] = {"Home", "1", "2", "3", "4", "5", "6", "7", "Left", "Right", "Up", "Down"};
    QSet<int> found;
    QList<int> next{g.form.keyPlay()->focusedCard()};
    while (!next.isEmpty()) {
        const int from = next.takeLast();
        for (const char *key : every) {
            if (from >= 0)
                g.form.keyPlay()->focusCard(from);
            keys(g, QLatin1String(key));
            const int to = g.form.keyPlay()->focusedCard();
            if (to >= 0 && !found.contains(to)) {
                found.insert(to);
                next << to;
            }
        }
    }
    return found;
}

QSet<int> allSeen(const TestGame &g)
{
    QSet<int> seenCards;
    for (int i = 0; i < 52; ++i)
        if (seen(g, i))
            seenCards.insert(i);
    return seenCards;
}

QString listed(const QSet<int> &cards)
{
    QList<int> sorted(cards.begin(), cards.end());
    std::sort(sorted.begin(), sorted.end());
    QStringList s;
    for (int i : sorted)
        s << QString::number(i);
    return s.join(QLatin1Char(' '));
}

} // namespace

class KeysInSight : public QObject
{
    Q_OBJECT
private slots:
    // Row 7 grows card by card until its end lies below the window's bottom:
    // the card carried there stays wholly in the window, and still joins the row.
    void aRowEndBelowTheWindowIsBroughtUp()
    {
        TestGame g;
        shrink(g, 700, 500);
        for (int n = 0; n < 16; ++n) {
            keys(g, "Home Space 7");
            const int i = g.form.keyPlay()->carriedCard();
            QVERIFY(i >= 0);
            QVERIFY2(wholly(g, i), qPrintable(QStringLiteral("card %1 of row 7 at top %2").arg(n).arg(g.card(i)->top())));
            keys(g, "Space");
            QVERIFY(g.model(i).lie == Lie::inRow(7));
        }
        // The card the digit goes to can be seen.
        keys(g, "1 7");
        QVERIFY(seen(g, g.form.keyPlay()->focusedCard()));
    }

    // In a window narrower than the rows, a row beyond its right edge is no
    // drop place: the card stays where it was, and the arrows pass it by.
    void aRowBeyondTheRightEdgeIsPassedBy()
    {
        TestGame g;
        shrink(g, 450, 500);
        QVERIFY(Places::RowLeft(7) > g.form.tableWidth());
        keys(g, "Home Space 6");
        const int i = g.form.keyPlay()->carriedCard();
        const float left = g.card(i)->left(), top = g.card(i)->top();
        keys(g, "7");
        QCOMPARE(g.card(i)->left(), left);
        QCOMPARE(g.card(i)->top(), top);
        keys(g, "Right");
        QCOMPARE(g.card(i)->left(), left);
        keys(g, "Space");
        QVERIFY(g.model(i).lie == Lie::inRow(6));
    }

    // Kicked over in a large window and then shrunk, many cards lie beyond the
    // edges: no digit, Home or arrow focuses one of them while one of its
    // kind can be seen.
    // Kicked over on a large screen's window, and on a small one: every card
    // of which any pixel shows can be reached by the keys.
    void afterKickEveryCardInSightCanBeReached_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("zoomIn"); // steps larger than the screen's
        QTest::newRow("1920x1080") << QSize(1920, 1080) << 0;
        QTest::newRow("1024x768") << QSize(1024, 768) << 0;
        QTest::newRow("700x500") << QSize(700, 500) << 0;
        QTest::newRow("1920x1080, two steps larger") << QSize(1920, 1080) << 2;
    }
    void afterKickEveryCardInSightCanBeReached()
    {
        QFETCH(QSize, window);
        QFETCH(int, zoomIn);
        for (std::uint32_t seed = 1; seed <= 80; ++seed) {
            TestGame g(seed);
            shrink(g, window.width(), window.height());
            for (int n = 0; n < zoomIn; ++n)
                g.form.table()->zoomIn();
            QCOMPARE(g.form.table()->scale() == CardsLib::Scale(), zoomIn == 0);
            g.trigger(QStringLiteral("MnuKick"));
            const QSet<int> inSight = allSeen(g), found = reachable(g);
            QVERIFY2(found == inSight, qPrintable(QStringLiteral("seed %1: %2 in sight, not reached: %3")
                                                          .arg(seed)
                                                          .arg(inSight.size())
                                                          .arg(listed(inSight - found))));
        }
    }

    // On a window as wide as a large screen, with a card on every slot: the
    // arrows go from the deck along the slots, and every card is within reach.
    void theSlotsAreReachedByArrows()
    {
        TestGame g;
        shrink(g, 1920, 1080);
        int onSlot[4];
        g.arrange([&](Game &game) {
            int next = 0;
            for (int suit = 0; suit < 4; ++suit) {
                const int j = Places::slotOfSuit(suit);
                while (game.card(next).lie.kind != Lie::Deck || next == game.deckTop())
                    ++next;
                Card &c = GameSetup::card(game, next);
                c.rank = c.face = 1;
                c.suit = std::int16_t(suit);
                c.lie = Lie{Lie::Stacked};
                c.left = game.slotLeft(j);
                c.top = Places::SlotTop;
                GameSetup::raise(game, next);
                GameSetup::slotCount(game, j) = 1;
                onSlot[j] = next++;
            }
        });
        keys(g, "Home");
        for (int j = 3; j >= 0; --j) {
            keys(g, "Right");
            QCOMPARE(g.form.keyPlay()->focusedCard(), onSlot[j]);
        }
        // Up from row 7's top reaches the top line, and along it the slots.
        keys(g, "7 Up Up Up Up Up Up Up");
        QVERIFY(g.model(g.form.keyPlay()->focusedCard()).top < Places::RowLine);
        const QSet<int> inSight = allSeen(g), found = reachable(g);
        QVERIFY2(found == inSight, qPrintable(QStringLiteral("not reached: ") + listed(inSight - found)));
    }

    // The window shrunk until the focused card has left it: the focus goes
    // to the nearest card in sight, and the player hears so.
    void aSmallerWindowBringsTheFocusIntoSight()
    {
        TestGame g;
        keys(g, "7");
        QCOMPARE(g.form.keyPlay()->focusedCard(), 24);
        QSignalSpy spoken(Announcer::of(g.form.table()), &Announcer::spokenAloud);
        shrink(g, 300, 200);
        const int f = g.form.keyPlay()->focusedCard();
        QVERIFY(f >= 0);
        QVERIFY2(seen(g, f), qPrintable(QStringLiteral("card %1 out of sight").arg(f)));
        QVERIFY(g.card(f)->showsFocusRing());
        QTRY_VERIFY(!spoken.isEmpty());
        QVERIFY2(spoken.last().at(0).toString().contains(QLatin1String("out of sight")),
                 qPrintable(spoken.last().at(0).toString()));
        // Space there plays the card in sight.
        keys(g, "Space");
        QVERIFY(g.form.keyPlay()->carriedCard() >= 0 || g.model(f).face != 0);
    }

    // A kick or a deal lays cards over the focused one: the focus goes at
    // once to a card in sight, and the command's sentence is all that is
    // said (the focus moving is the screen reader's to read).
    void kickAndDealTakeTheFocusToACardInSight_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("kick") << "MnuKick" << "Table kicked over";
        QTest::newRow("deal") << "MnuDeal" << "New deal";
    }
    void kickAndDealTakeTheFocusToACardInSight()
    {
        QFETCH(QString, command);
        QFETCH(QString, sentence);
        int covered = 0;
        for (std::uint32_t seed = 1; seed <= 30; ++seed) {
            // The same seed played twice: the first time shows which card in
            // sight the command covers, the second has the focus on it.
            int before = -1;
            {
                TestGame first(seed);
                shrink(first, 700, 500);
                if (command == QLatin1String("MnuDeal"))
                    first.trigger(QStringLiteral("MnuKick"));
                QSet<int> inSight;
                for (int i = 0; i < 52; ++i)
                    if (seen(first, i))
                        inSight << i;
                first.trigger(command);
                for (int i : inSight)
                    if (!seen(first, i) && (before < 0 || i < before))
                        before = i;
            }
            if (before < 0)
                continue;
            TestGame g(seed);
            shrink(g, 700, 500);
            if (command == QLatin1String("MnuDeal"))
                g.trigger(QStringLiteral("MnuKick"));
            keys(g, "Home");
            g.form.keyPlay()->focusCard(before);
            QVERIFY(seen(g, before));
            QVERIFY(g.card(before)->showsFocusRing());
            QTest::qWait(20);
            QSignalSpy spoken(Announcer::of(g.form.table()), &Announcer::spokenAloud);
            g.trigger(command);
            const int f = g.form.keyPlay()->focusedCard();
            QVERIFY(f >= 0);
            QVERIFY2(seen(g, f), qPrintable(QStringLiteral("seed %1: the focus rests on card %2, out of sight")
                                                    .arg(seed)
                                                    .arg(f)));
            QVERIFY(g.card(f)->showsFocusRing());
            ++covered;
            QTRY_COMPARE(spoken.size(), 1);
            QTest::qWait(20);
            QCOMPARE(spoken.size(), 1);
            const QString said = spoken.at(0).at(0).toString();
            QVERIFY2(said.startsWith(sentence) && !said.contains(QLatin1String("out of sight")), qPrintable(said));
        }
        QVERIFY2(covered >= 3, qPrintable(QStringLiteral("only %1 of 30 left the focus out of sight").arg(covered)));
    }

    void afterKickTheFocusStaysInSight_data()
    {
        QTest::addColumn<QString>("walk");
        QTest::newRow("digits and Home") << "1 2 3 4 5 6 7 Home 7 6 5 4 3 2 1";
        QTest::newRow("arrows") << "Home Right Right Right Right Down Down Down Left Left Up Down Right Right Right "
                                   "Right Right Down Down Down Down Left Left Left Left Left Up Up Up Up";
    }
    void afterKickTheFocusStaysInSight()
    {
        QFETCH(QString, walk);
        TestGame g;
        g.form.showNormal();
        g.form.resize(1920, 1080);
        QTRY_COMPARE(g.form.width(), 1920);
        g.trigger(QStringLiteral("MnuKick"));
        shrink(g, 700, 500);
        int outOfSight = 0;
        for (int i = 0; i < 52; ++i)
            outOfSight += seen(g, i) ? 0 : 1;
        QVERIFY2(outOfSight > 10, "the kick left too few cards out of sight to tell");
        for (const QString &key : walk.split(QLatin1Char(' '))) {
            keys(g, key);
            const int f = g.form.keyPlay()->focusedCard();
            QVERIFY(f >= 0);
            bool couldSee = true;
            if (key.size() == 1) {
                const int k = key.toInt();
                couldSee = anySeen(g, [k](const Card &c) { return c.lie.rowNumber() == k; });
            } else if (key == QLatin1String("Home")) {
                couldSee = anySeen(g, [](const Card &c) {
                    return Places::liesAt(c.left, c.top, Places::DeckLeft, Places::DeckTop);
                });
            }
            if (couldSee)
                QVERIFY2(seen(g, f), qPrintable(QStringLiteral("%1 focused card %2, out of sight").arg(key).arg(f)));
        }
    }
};

QTEST_MAIN(KeysInSight)
#include "tst_keysinsight.moc"
