// SPDX-License-Identifier: MIT
// tst_wishes.cpp: the Wish and Wish% items, the wish decision and the life of a wish.
#include "harness.h"
#include "tablestate.h"

#include <QMenu>

#include <cmath>
#include <memory>

namespace {

// Drives the wish menus of a whole game through their menu items and checks the decision, the
// claim and how long a granted wish lasts. A test picks an identity that is free or already on a
// face-up card, may script the generator's next values, triggers the item, then reads back the
// flag, the pick, the marks, the draw count and the messages. The pick and its flag live in the
// game, and a press on the deck turns them into a card. Scripted values must be set after the game
// is built and before the click that uses them.
const QString AlreadySelected = QStringLiteral("That Card has already been selected, Sorry.");

// Indexed directly by rank 1 to 13; the empty entry 0 only keeps ranks and indexes aligned.
const char *const rankWords[14] = {"", "Ace", "Deuce", "Trey", "Four", "Five", "Six", "Seven",
                                   "Eight", "Nine", "Ten", "Jack", "Queen", "King"};

// The submenus as they stand, with the suit code each one sets.
struct WishSuit { const char *menu; const char *letters; int suit; };
// Rows are found by their suit field, not by position: MnuClubs comes first but carries code 2.
const WishSuit wishSuits[4] = {
    {"MnuClubs", "Cl", 2}, {"MnuDiamonds", "Di", 0}, {"MnuSpades", "Sp", 3}, {"MnuHearts", "He", 1}};

// Builds the object name of a wish item from the two tables, so rank 12 with suit 3 gives
// MnuSpQueen. The rank must stay within the word table, as it is not checked here.
QString wishItem(int rank, int suit)
{
    for (const WishSuit &s : wishSuits)
        if (s.suit == suit)
            return QStringLiteral("Mnu%1%2").arg(QLatin1String(s.letters), QLatin1String(rankWords[rank]));
    return QString();
}

struct Identity { int rank; int suit; };

// The n-th identity (from 0) that no card holds in this deal.
Identity freeIdentity(const TestGame &g, int n = 0)
{
    // Goes through suit 0 from rank 1 to 13, then suit 1 and so on. The && lowers n only on a free
    // identity, so marked ones are skipped without being counted.
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank)
            if (g.form.game().drawn(rank, suit) == 0 && n-- == 0)
                return {rank, suit};
    // Reached when n or fewer identities are free; 0 is not a real rank.
    return {0, 0};
}

Identity identityOf(const TestGame &g, int card)
{
    // The rank is kept as text in the card's tag, and toInt gives 0 if that text is not a number.
    return {tag(g.card(card)).toInt(), g.card(card)->suit()};
}

QString ticks(const TestGame &g)
{
    // One character per Wish% item in index order, so 30% alone ticked reads "...x.......".
    QString t;
    for (int i = 0; i <= 10; ++i)
        t += g.form.oddsItem(i)->isChecked() ? QLatin1Char('x') : QLatin1Char('.');
    return t;
}

// Largest float below 1, the generator's top value.
const float JustBelowOne = std::nextafter(1.0f, 0.0f);

} // namespace

// Most tests build their own game because a wish depends on marks, odds and flag left by earlier
// clicks. Only wishItems and wishPercent use the shared one, and they set the state they check
// themselves.
class Wishes : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls this once before the first test, when QTEST_MAIN has already created the
    // application object that widgets need.
    void initTestCase() { m_shared = std::make_unique<TestGame>(); }
    void cleanupTestCase() { m_shared.reset(); }

    // Free or handed out, and the roll x = Int(100 r + 1) against the odds.
    void decision_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("handedOut");
        QTest::addColumn<float>("r");
        QTest::addColumn<bool>("granted");
        // The lowest and highest values of r give rolls 1 and 100, so 100% grants and 0% refuses
        // over the whole range.
        QTest::newRow("free, 100%, roll 1") << 100 << false << 0.0f << true;
        QTest::newRow("free, 100%, roll 100") << 100 << false << JustBelowOne << true;
        QTest::newRow("free, 0%, roll 1") << 0 << false << 0.0f << false;
        QTest::newRow("free, 0%, roll 100") << 0 << false << JustBelowOne << false;
        // The comparison includes equality: 0.49f gives floor(49 + 1) = 50, which 50% still
        // grants, while 0.5f gives 51 and is refused.
        QTest::newRow("free, 50%, roll 50") << 50 << false << 0.49f << true;
        QTest::newRow("free, 50%, roll 51") << 50 << false << 0.5f << false;
        QTest::newRow("free, 10%, roll 10") << 10 << false << 0.09f << true;
        QTest::newRow("free, 10%, roll 11") << 10 << false << 0.1f << false;
        // r is taken exactly as drawn: 0.9f lies just below 0.9.
        QTest::newRow("free, 90%, 0.9f rolls 90") << 90 << false << 0.9f << true;
        // One float step above 0.9f is enough to move the roll from 90 to 91.
        QTest::newRow("free, 90%, roll 91") << 90 << false << std::nextafter(0.9f, 1.0f) << false;
        // With r at 0 the roll would be 1, so at 100% and 50% a refusal can come only from the
        // mark, not from the odds.
        QTest::newRow("handed out, 100%") << 100 << true << 0.0f << false;
        QTest::newRow("handed out, 50%") << 50 << true << 0.0f << false;
        QTest::newRow("handed out, 0%") << 0 << true << 0.0f << false;
    }
    void decision()
    {
        QFETCH(int, percent);
        QFETCH(bool, handedOut);
        QFETCH(float, r);
        QFETCH(bool, granted);
        TestGame g;
        // Item index times ten is the percentage, so percent has to be a multiple of ten: 90
        // triggers MnuFact9.
        g.trigger(QStringLiteral("MnuFact%1").arg(percent / 10));
        QCOMPARE(g.form.game().wishPercent(), percent);
        // Card 38 is one of the cards a deal turns face up, so its identity is already marked.
        const Identity wish = handedOut ? identityOf(g, 38) : freeIdentity(g, 17);
        // Start from the other answer, so the decision must write it.
        g.arrange([&](Game &m) { GameSetup::wishGranted(m) = !granted; });
        g.outside.scripted = {r};
        // Counters are compared as differences from here, which leaves out whatever building the
        // game used.
        const int draws = g.outside.draws, reseeds = g.outside.reseeds;

        g.trigger(wishItem(wish.rank, wish.suit));

        QCOMPARE(g.form.game().wishGranted(), granted);
        QCOMPARE(g.form.game().pickRank(), wish.rank);
        QCOMPARE(g.form.game().pickSuit(), wish.suit);
        // A marked identity is refused before the generator is asked, so it costs no draw; a free
        // one costs exactly one, even at 0% or 100%.
        QCOMPARE(g.outside.draws - draws, handedOut ? 0 : 1);
        QCOMPARE(g.outside.reseeds, reseeds);
        // Only a marked identity brings up the message; losing the roll is silent.
        QCOMPARE(g.outside.messages, handedOut ? QStringList{AlreadySelected} : QStringList{});
        // A granted wish reserves nothing.
        QCOMPARE(g.form.game().drawn(wish.rank, wish.suit), handedOut);
    }

    // Each item sets its submenu's suit code and its word's rank, and is never ticked.
    void wishItems_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("suit");
        QTest::addColumn<int>("rank");
        for (const WishSuit &s : wishSuits)
            for (int rank = 1; rank <= 13; ++rank) {
                const QString item = QStringLiteral("Mnu%1%2").arg(QLatin1String(s.letters),
                                                                   QLatin1String(rankWords[rank]));
                QTest::newRow(qPrintable(item)) << QString::fromLatin1(s.menu) << item << s.suit << rank;
            }
    }
    void wishItems()
    {
        QFETCH(QString, menu);
        QFETCH(QString, item);
        QFETCH(int, suit);
        QFETCH(int, rank);
        TestGame &g = *m_shared;
        QAction *action = g.form.menuItem(item);
        QVERIFY(action);
        // The cast gives null if the parent is not a QMenu, and the check after it stops the test
        // before the pointer is used.
        auto *submenu = qobject_cast<QMenu *>(action->parent());
        QVERIFY(submenu);
        QCOMPARE(submenu->objectName(), menu);
        QCOMPARE(action->text(), QString::fromLatin1(rankWords[rank]));
        QVERIFY(!action->isCheckable());
        // A known pick to start from: MnuClAce, for instance, must replace suit 3 and rank 13 with
        // 2 and 1.
        g.arrange([](Game &m) {
            GameSetup::pickSuit(m) = 3;
            GameSetup::pickRank(m) = 13;
        });
        // The identity may be free or marked in the shared game, so its state is noted first and
        // must come through the click unchanged.
        const bool marked = g.form.game().drawn(rank, suit);

        action->trigger();

        QCOMPARE(g.form.game().pickSuit(), suit);
        QCOMPARE(g.form.game().pickRank(), rank);
        QCOMPARE(g.form.game().drawn(rank, suit), marked);
        QVERIFY(!action->isChecked());
    }

    void grantedThenReplaced()
    {
        TestGame g;
        // Both are taken from the same marks, so different positions mean different identities. A
        // new game stands at 100%, which makes both grants certain without a script.
        const Identity first = freeIdentity(g, 3), second = freeIdentity(g, 30);
        g.trigger(wishItem(first.rank, first.suit));
        QCOMPARE(g.form.game().wishGranted(), true);
        g.trigger(wishItem(second.rank, second.suit));
        QCOMPARE(g.form.game().wishGranted(), true);
        QCOMPARE(g.form.game().pickRank(), second.rank);
        QCOMPARE(g.form.game().pickSuit(), second.suit);
        // The reveal takes the second; the first is still free to come up.
        g.form.pressCard(g.topOfDeck(), LeftButton, 300, 400);
        QCOMPARE(g.form.game().drawn(second.rank, second.suit), true);
        QCOMPARE(g.form.game().drawn(first.rank, first.suit), false);
        QVERIFY(g.outside.messages.isEmpty());
    }

    void grantedThenRefused_data()
    {
        QTest::addColumn<bool>("handedOut");
        QTest::newRow("by the roll") << false;
        QTest::newRow("handed out") << true;
    }
    void grantedThenRefused()
    {
        QFETCH(bool, handedOut);
        TestGame g;
        g.trigger(QStringLiteral("MnuFact5"));
        const Identity first = freeIdentity(g, 5);
        const Identity second = handedOut ? identityOf(g, 24) : freeIdentity(g, 40);
        // At 50% the first value rolls 21 and is granted, the second rolls 70 and is refused. In
        // the handed-out row the second wish never reaches the roll.
        g.outside.scripted = {0.2f, 0.7f};
        g.trigger(wishItem(first.rank, first.suit));
        QCOMPARE(g.form.game().wishGranted(), true);
        g.trigger(wishItem(second.rank, second.suit));
        // Each wish decides the flag afresh, so a refusal also ends the wish granted before it.
        QCOMPARE(g.form.game().wishGranted(), false);
        QCOMPARE(g.outside.messages, handedOut ? QStringList{AlreadySelected} : QStringList{});
    }

    // Deal drops the wish, and the seven cards it turns up take what the
    // generator gives, not the wished identity.
    void cancelledByDeal()
    {
        TestGame g;
        const Identity wish = freeIdentity(g, 0);
        g.trigger(wishItem(wish.rank, wish.suit));
        QCOMPARE(g.form.game().wishGranted(), true);
        // None of these can be the wish: with seven identities handed out, the first free one is
        // at the latest rank 8 of suit 0, and the only entry of suit 0 here is rank 10.
        const Identity dealt[7] = {{13, 3}, {12, 2}, {11, 1}, {10, 0}, {9, 3}, {8, 2}, {7, 1}};
        for (const Identity &id : dealt) {
            QVERIFY(id.rank != wish.rank || id.suit != wish.suit);
            scriptIdentity(g.outside, id.rank, id.suit);
        }

        g.trigger(QStringLiteral("MnuDeal"));

        QCOMPARE(g.form.game().wishGranted(), false);
        // In the order the deal turns them up, so faceUp[k] receives dealt[k]; reordering one list
        // alone breaks the comparison.
        const int faceUp[7] = {51, 44, 38, 33, 29, 26, 24};
        for (int k = 0; k < 7; ++k) {
            QCOMPARE(tag(g.card(faceUp[k])), QString::number(dealt[k].rank));
            QCOMPARE(g.card(faceUp[k])->suit(), dealt[k].suit);
        }
        QCOMPARE(g.form.game().drawn(wish.rank, wish.suit), false);
    }

    // Nothing but a new wish, Deal or the reveal itself ends a waiting wish.
    void keptBy_data()
    {
        QTest::addColumn<QString>("item");
        // MnuFact0 belongs here because changing the odds only stores the new percentage; a wish
        // already granted is not rolled again.
        for (const char *item : {"MnuKick", "MnuFact0", "MnuFact5", "MnuFact10", "MnuWin", "MnuRules",
                                 "MnuHints", "MnuAbt", "MnuInst", "MnuView"})
            QTest::newRow(item) << QString::fromLatin1(item);
    }
    void keptBy()
    {
        QFETCH(QString, item);
        TestGame g;
        const Identity wish = freeIdentity(g, 11);
        g.trigger(wishItem(wish.rank, wish.suit));
        QCOMPARE(g.form.game().wishGranted(), true);
        g.trigger(item);
        QCOMPARE(g.form.game().wishGranted(), true);
        QCOMPARE(g.form.game().pickRank(), wish.rank);
        QCOMPARE(g.form.game().pickSuit(), wish.suit);
        QCOMPARE(g.form.game().drawn(wish.rank, wish.suit), false);
    }

    // The claim marks the identity and nothing else, the wish included.
    void claim_data()
    {
        QTest::addColumn<bool>("handedOut");
        QTest::newRow("free") << false;
        QTest::newRow("already marked") << true;
    }
    void claim()
    {
        QFETCH(bool, handedOut);
        TestGame g;
        const Identity wish = handedOut ? identityOf(g, 29) : freeIdentity(g, 20);
        g.trigger(wishItem(wish.rank, wish.suit));
        if (handedOut) // a refused wish leaves the identity where the claim reads it
            g.arrange([](Game &m) { GameSetup::wishGranted(m) = true; });
        // Drops the refusal message of the handed-out row, so the final check covers the press
        // alone.
        g.outside.messages.clear();
        const int draws = g.outside.draws, reseeds = g.outside.reseeds;
        // Noted before the press, since the checks below are about the card that was on top then.
        const int top = g.topOfDeck();

        g.form.pressCard(top, LeftButton, 300, 400);

        QCOMPARE(g.form.game().drawn(wish.rank, wish.suit), true);
        QCOMPARE(identityOf(g, top).rank, wish.rank);
        QCOMPARE(identityOf(g, top).suit, wish.suit);
        QCOMPARE(g.form.game().wishGranted(), false);
        // The revealed card takes its identity from the pick, so the generator is not used.
        QCOMPARE(g.outside.draws, draws);
        QCOMPARE(g.outside.reseeds, reseeds);
        QVERIFY(g.outside.messages.isEmpty());
    }

    // Exactly one Wish% item is ticked after any click, the ticked one included.
    void wishPercent_data()
    {
        QTest::addColumn<int>("index");
        // The second % has no digit after it and stays literal, so index 3 names its row "30%".
        for (int i = 0; i <= 10; ++i)
            QTest::newRow(qPrintable(QStringLiteral("%1%").arg(10 * i))) << i;
    }
    void wishPercent()
    {
        QFETCH(int, index);
        TestGame &g = *m_shared;
        QString expected(11, QLatin1Char('.'));
        expected[index] = QLatin1Char('x');
        g.trigger(QStringLiteral("MnuFact%1").arg(index));
        QCOMPARE(ticks(g), expected);
        QCOMPARE(g.form.game().wishPercent(), 10 * index);
        // Clicking the ticked item again must not clear it; the handler sets the tick rather than
        // toggling it.
        g.trigger(QStringLiteral("MnuFact%1").arg(index));
        QCOMPARE(ticks(g), expected);
        QCOMPARE(g.form.game().wishPercent(), 10 * index);
        QCOMPARE(g.form.oddsItem(index)->text(), QStringLiteral("%1%").arg(10 * index));
    }

    void startsAtHundredPercent()
    {
        // Needs a new game, as the shared one keeps the odds that wishPercent clicked last. Other
        // tests here rely on this 100% start to have their wishes granted.
        TestGame g;
        QCOMPARE(ticks(g), QStringLiteral("..........x"));
        QCOMPARE(g.form.game().wishPercent(), 100);
        QCOMPARE(g.form.game().wishGranted(), false);
    }

private:
    // Holds a game only between initTestCase and cleanupTestCase.
    std::unique_ptr<TestGame> m_shared;
};

// Supplies main and runs the private slots in declaration order, each once per row of its _data
// slot. The moc include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(Wishes)
#include "tst_wishes.moc"
