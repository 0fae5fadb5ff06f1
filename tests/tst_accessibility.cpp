// SPDX-License-Identifier: MIT
// tst_accessibility.cpp: what a screen reader reads of the table, through Qt's accessibility interfaces.
#include "harness.h"

#include <QAccessible>
#include <QMap>

#include <functional>

namespace {

QAccessibleInterface *accessible(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        qWarning("no accessible interface for %s", qPrintable(object->objectName()));
    return iface;
}

QString nameOf(QObject *object)
{
    QAccessibleInterface *iface = accessible(object);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<none>");
}

QString placeOf(QObject *object)
{
    QAccessibleInterface *iface = accessible(object);
    return iface ? iface->text(QAccessible::Description) : QStringLiteral("<none>");
}

// Every text the card's interface offers, to look for a hidden identity in.
QString everythingSaidAbout(QObject *object)
{
    QAccessibleInterface *iface = accessible(object);
    QString all;
    for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value,
                                QAccessible::Help, QAccessible::Accelerator})
        all += iface->text(t) + QLatin1Char('|');
    return all;
}

// The events the accessibility layer was told of, with the text the card's
// interface gave at that moment.
struct Announced
{
    QObject *object;
    QAccessible::Event kind;
    QString text;
};
QList<Announced> announced;

void recordEvent(QAccessibleEvent *event)
{
    QAccessibleInterface *iface = event->accessibleInterface();
    const QString text = !iface ? QString()
            : event->type() == QAccessible::NameChanged ? iface->text(QAccessible::Name)
            : iface->text(QAccessible::Description);
    announced.append({event->object(), event->type(), text});
}

QList<Announced> announcedFor(QObject *object, QAccessible::Event kind)
{
    QList<Announced> found;
    for (const Announced &a : announced)
        if (a.object == object && a.kind == kind)
            found << a;
    return found;
}

} // namespace

class Accessibility : public QObject
{
    Q_OBJECT

private slots:
    void init() { announced.clear(); }
    void cleanup() { QAccessible::installUpdateHandler(nullptr); }

    void faceUpCardIsNamedByItsFace_data()
    {
        QTest::addColumn<int>("rank");
        QTest::addColumn<int>("suit");
        QTest::addColumn<QString>("name");
        QTest::newRow("queen of hearts") << 12 << 1 << "Queen of Hearts";
        QTest::newRow("ace of spades") << 1 << 3 << "Ace of Spades";
        QTest::newRow("deuce of clubs") << 2 << 2 << "Deuce of Clubs";
        QTest::newRow("trey of diamonds") << 3 << 0 << "Trey of Diamonds";
        QTest::newRow("ten of clubs") << 10 << 2 << "Ten of Clubs";
        QTest::newRow("king of diamonds") << 13 << 0 << "King of Diamonds";
    }
    void faceUpCardIsNamedByItsFace()
    {
        QFETCH(int, rank);
        QFETCH(int, suit);
        QFETCH(QString, name);
        TestGame g;
        CardsLib::CardStandIn *card = g.card(51);
        g.setSuit(card, suit);
        g.setFace(card, rank);
        QCOMPARE(nameOf(card), name);
        QCOMPARE(accessible(card)->role(), QAccessible::Graphic);
    }

    // A card put back on the bottom of the deck keeps its identity in Tag;
    // nothing the screen reader can ask for may tell it.
    void faceDownCardNeverTellsItsIdentity()
    {
        TestGame g;
        const int i = g.topOfDeck();
        QVERIFY(i >= 0);
        CardsLib::CardStandIn *card = g.card(i);
        g.form.pressCard(i, LeftButton, 300, 400);
        QVERIFY(card->face() != 0);
        const QString faceName = nameOf(card);
        QVERIFY2(faceName.contains(QLatin1String(" of ")), qPrintable(faceName));

        // Over the label, then let go: face down onto the bottom of the deck.
        const float left = g.form.tableWidth() - 500, top = g.form.tableHeight() - 500;
        g.form.moveCard(i, 1, 300, 400);
        g.place(card, left, top);
        g.form.releaseCard(i, LeftButton, 300, 400);
        QCOMPARE(card->face(), short(0));
        QVERIFY(tag(card) != QLatin1String("0"));

        QCOMPARE(nameOf(card), QStringLiteral("Face-down card"));
        QCOMPARE(placeOf(card), QStringLiteral("deck, 24 cards"));
        const QString all = everythingSaidAbout(card);
        for (const QString &word : faceName.split(QLatin1String(" of ")))
            QVERIFY2(!all.contains(word), qPrintable(all));

        for (int j = 0; j < 52; ++j)
            if (g.card(j)->face() == 0)
                QCOMPARE(nameOf(g.card(j)), QStringLiteral("Face-down card"));
    }

    void dealtCardsSayWhereTheyLie_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("place");
        // Counted from the row's top card down, the face-down ones included.
        QTest::newRow("face up, row 1") << 51 << "row 1, 1 of 1";
        QTest::newRow("face down, row 2") << 50 << "row 2, 1 of 2";
        QTest::newRow("face up, row 4") << 33 << "row 4, 4 of 4";
        QTest::newRow("face down, row 7") << 25 << "row 7, 6 of 7";
        QTest::newRow("face down, top of row 7") << 45 << "row 7, 1 of 7";
        QTest::newRow("face up, row 7") << 24 << "row 7, 7 of 7";
        QTest::newRow("deck") << 0 << "deck, 24 cards";
        QTest::newRow("deck, last") << 23 << "deck, 24 cards";
    }
    void dealtCardsSayWhereTheyLie()
    {
        QFETCH(int, index);
        QFETCH(QString, place);
        TestGame g;
        QCOMPARE(placeOf(g.card(index)), place);
    }

    void stackedCardNamesTheSlotItLiesOn()
    {
        TestGame g;
        CardsLib::CardStandIn *card = g.card(51);
        g.setSuit(card, 1);
        g.setRank(card, 5);
        g.setFace(card, 5);

        // A double-click sends the Heart to its own slot.
        g.form.pressCard(51, LeftButton, 300, 400);
        g.form.releaseCard(51, LeftButton, 300, 400);
        g.form.doubleClickCard(51);
        g.form.releaseCard(51, LeftButton, 300, 400);
        QCOMPARE(caption(card), QStringLiteral("stacked"));
        QCOMPARE(placeOf(card), QStringLiteral("on the Hearts slot, 1 card"));

        // Dropped onto the Spades slot it lies there, whatever its suit...
        g.form.pressCard(51, LeftButton, 300, 400);
        g.place(card, g.form.slotLeft(0) + 100, 300);
        g.form.releaseCard(51, LeftButton, 300, 400);
        QCOMPARE(caption(card), QStringLiteral("stacked"));
        QCOMPARE(placeOf(card), QStringLiteral("on the Spades slot, 1 card"));

        // ...until the next Resize puts it on the slot of its suit.
        g.form.showNormal();
        g.form.resize(600, 450);
        QTRY_COMPARE(placeOf(card), QStringLiteral("on the Hearts slot, 1 card"));

        // Kick Table Over can leave a stacked card anywhere.
        g.place(card, 3000, 2500);
        QCOMPARE(caption(card), QStringLiteral("stacked"));
        QCOMPARE(placeOf(card), QStringLiteral("loose on the table"));
    }

    void looseCardsAreLooseOnTheTable()
    {
        TestGame g;
        CardsLib::CardStandIn *card = g.card(51);
        g.form.pressCard(51, LeftButton, 300, 400);
        g.place(card, 3000, 800);
        g.form.releaseCard(51, LeftButton, 300, 400);
        QCOMPARE(caption(card), QStringLiteral("Golly"));
        QCOMPARE(placeOf(card), QStringLiteral("loose on the table"));

        // A card carrying a label no place has is loose, too.
        g.setLie(card, Labels::lie(QStringLiteral("row8")));
        QCOMPARE(placeOf(card), QStringLiteral("loose on the table"));
    }

    // For a reader reviewing the screen, a card the cards in front of it
    // hide wholly is not on it: the deck reads as its one top card, and a
    // dealt card that shows a strip above the next one is there.
    void whollyCoveredCardsAreNotShowing()
    {
        TestGame g;
        const int top = g.topOfDeck();
        for (int i = 0; i < 24; ++i)
            QVERIFY2(accessible(g.card(i))->state().offscreen == (i != top), qPrintable(QString::number(i)));
        for (int i = 24; i < 52; ++i)
            QVERIFY2(!accessible(g.card(i))->state().offscreen, qPrintable(QString::number(i)));
        // Taken off the deck, the top card uncovers the one under it.
        g.place(g.card(top), 6000, 4500);
        const int next = g.topOfDeck();
        QVERIFY(next >= 0 && next != top);
        QVERIFY(!accessible(g.card(next))->state().offscreen);
        QVERIFY(!accessible(g.card(top))->state().offscreen);
    }

    void controlsOfTheTableHaveNames()
    {
        TestGame g;
        QCOMPARE(nameOf(g.form.label()), QStringLiteral("Put on bottom of deck"));
        QCOMPARE(nameOf(g.form.slotFrame(0)), QStringLiteral("Spades slot"));
        QCOMPARE(nameOf(g.form.slotFrame(1)), QStringLiteral("Hearts slot"));
        QCOMPARE(nameOf(g.form.slotFrame(2)), QStringLiteral("Clubs slot"));
        QCOMPARE(nameOf(g.form.slotFrame(3)), QStringLiteral("Diamonds slot"));
        QCOMPARE(nameOf(g.form.rowArea()), QStringLiteral("Row area"));
        QCOMPARE(nameOf(g.form.table()), QStringLiteral("Card table"));
    }

    // A screen reader walks the tree from the window; every card is in it,
    // under the table, with its name and place, and each object's parent
    // knows it as its child.
    void everyCardIsReachableFromTheWindow()
    {
        TestGame g;
        QAccessibleInterface *window = accessible(&g.form);
        QVERIFY(window);
        QAccessibleInterface *table = nullptr;
        for (int i = 0; i < window->childCount(); ++i)
            if (window->child(i)->object() == g.form.table())
                table = window->child(i);
        QVERIFY(table);
        int cards = 0, faceUp = 0;
        std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface *child = node->child(i);
                QVERIFY(child);
                QCOMPARE(child->parent(), node);
                QCOMPARE(node->indexOfChild(child), i);
                walk(child);
                if (child->role() != QAccessible::Graphic)
                    continue;
                ++cards;
                QVERIFY(!child->text(QAccessible::Description).isEmpty());
                if (child->text(QAccessible::Name) != QLatin1String("Face-down card"))
                    ++faceUp;
            }
        };
        walk(table);
        QCOMPARE(cards, 52);
        QCOMPARE(faceUp, 7);
    }

    // A reviewer of the screen (Orca's flat review) makes lines of what it
    // finds by where it lies. It finds the places, each saying what shows of
    // it: the deck and the slots as tall as a card on one line, the rows as
    // tall as the row area side by side on the next. The cards lie in a group
    // that is not showing, which the reviewer does not walk into.
    void placesReadRowByRow()
    {
        TestGame g;
        QList<QAccessibleInterface *> places;
        QAccessibleInterface *cardGroup = nullptr;
        std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface *child = node->child(i);
                if (child->role() == QAccessible::Graphic) {
                    cardGroup = node;
                    continue;
                }
                if (child->role() == QAccessible::Grouping && child->childCount() == 0 && !child->object()->isWidgetType())
                    places << child;
                walk(child);
            }
        };
        walk(accessible(g.form.table()));
        QVERIFY(cardGroup);
        QVERIFY(cardGroup->state().offscreen);
        QMap<QString, QAccessibleInterface *> byWord;
        for (QAccessibleInterface *p : places)
            byWord[p->text(QAccessible::Name).section(QLatin1Char(':'), 0, 0)] = p;
        QCOMPARE(byWord.value(QStringLiteral("deck"))->text(QAccessible::Name), QStringLiteral("deck: Face-down card, 24 cards"));
        QCOMPARE(byWord.value(QStringLiteral("Clubs slot"))->text(QAccessible::Name), QStringLiteral("Clubs slot: empty"));
        // No card lies loose: nothing to review there.
        QVERIFY(byWord.value(QStringLiteral("loose on the table"))->rect().isEmpty());
        const QRect deck = byWord.value(QStringLiteral("deck"))->rect();
        auto faceUpOf = [&](int k) {
            for (int i = 0; i < 52; ++i)
                if (g.model(i).lie.rowNumber() == k && g.card(i)->face() != 0)
                    return g.card(i);
            return static_cast<CardsLib::CardStandIn *>(nullptr);
        };
        QRect lastRow;
        for (int k = 1; k <= 7; ++k) {
            QAccessibleInterface *row = byWord.value(QStringLiteral("row %1").arg(k));
            QVERIFY2(row, qPrintable(QString::number(k)));
            QStringList cards;
            for (int i = 0; i < k - 1; ++i)
                cards << QStringLiteral("Face-down card");
            cards << nameOf(faceUpOf(k));
            QCOMPARE(row->text(QAccessible::Name), QStringLiteral("row %1: ").arg(k) + cards.join(QStringLiteral(", ")));
            const QRect r = row->rect();
            QVERIFY(r.top() > deck.bottom());
            if (k > 1) {
                QCOMPARE(r.top(), lastRow.top());
                QCOMPARE(r.height(), lastRow.height());
                QVERIFY(r.left() > lastRow.right());
            }
            lastRow = r;
        }
        for (const char *slot : {"Diamonds slot", "Clubs slot", "Hearts slot", "Spades slot"}) {
            const QRect r = byWord.value(QLatin1String(slot))->rect();
            QCOMPARE(r.top(), deck.top());
            QCOMPARE(r.height(), deck.height());
        }

        // A pile says its top card and its count.
        CardsLib::CardStandIn *top = g.card(g.topOfDeck());
        g.setLie(top, Lie{Lie::Stacked});
        g.place(top, g.form.slotLeft(3), Places::SlotTop);
        QCOMPARE(byWord.value(QStringLiteral("Diamonds slot"))->text(QAccessible::Name),
                 QStringLiteral("Diamonds slot: Face-down card, 1 card"));
        QCOMPARE(byWord.value(QStringLiteral("deck"))->text(QAccessible::Name), QStringLiteral("deck: Face-down card, 23 cards"));

        // A move tells both rows' new readings, and a card put loose shows there.
        QAccessible::installUpdateHandler(recordEvent);
        QAccessible::setActive(true);
        if (!QAccessible::isActive())
            return;
        announced.clear();
        CardsLib::CardStandIn *seven = faceUpOf(7);
        g.setLie(seven, Lie{Lie::Deck});
        g.place(seven, 6000, 6000);
        QCoreApplication::processEvents();
        const auto row7 = announcedFor(byWord.value(QStringLiteral("row 7"))->object(), QAccessible::NameChanged);
        QCOMPARE(row7.size(), 1);
        QCOMPARE(row7[0].text, QStringLiteral("row 7: Face-down card, Face-down card, Face-down card, Face-down card, Face-down card, Face-down card"));
        QCOMPARE(byWord.value(QStringLiteral("loose on the table"))->text(QAccessible::Name),
                 QStringLiteral("loose on the table: ") + nameOf(seven));
        QCOMPARE(byWord.value(QStringLiteral("loose on the table"))->rect().size(), seven->size());
        QVERIFY(announcedFor(byWord.value(QStringLiteral("row 1"))->object(), QAccessible::NameChanged).isEmpty());
    }

    // Announced once the handler is done, with the final text: a reveal sets
    // the rank before the suit, and the name in between is another card's.
    void changesOfFaceAndPlaceAreAnnounced()
    {
        QAccessible::installUpdateHandler(recordEvent);
        QAccessible::setActive(true);
        if (!QAccessible::isActive())
            QSKIP("no accessibility bus on this platform; tst_accessibility_atspi runs this");
        TestGame g;
        QCoreApplication::processEvents();
        announced.clear();
        const int i = g.topOfDeck();
        CardsLib::CardStandIn *card = g.card(i);

        g.form.pressCard(i, LeftButton, 300, 400);
        QVERIFY(announced.isEmpty());
        QCoreApplication::processEvents();
        const auto names = announcedFor(card, QAccessible::NameChanged);
        QCOMPARE(names.size(), 1);
        QCOMPARE(names[0].text, nameOf(card));
        QVERIFY(names[0].text.contains(QLatin1String(" of ")));
        // The press leaves it on the deck: nothing new to say of its place.
        QVERIFY(announcedFor(card, QAccessible::DescriptionChanged).isEmpty());

        announced.clear();
        g.place(card, Places::RowLeft(3), 2600);
        g.form.releaseCard(i, LeftButton, 300, 400);
        QCoreApplication::processEvents();
        const auto places = announcedFor(card, QAccessible::DescriptionChanged);
        QCOMPARE(places.size(), 1);
        QCOMPARE(places[0].text, QStringLiteral("row 3, 4 of 4"));
        QVERIFY(announcedFor(card, QAccessible::NameChanged).isEmpty());

        // A move alone can change the place: off a slot, by Kick Table Over.
        g.setLie(card, Lie{Lie::Stacked});
        g.raise(card);
        g.place(card, g.form.slotLeft(2), Places::DeckTop);
        QCoreApplication::processEvents();
        announced.clear();
        g.place(card, 3000, 3000);
        QCoreApplication::processEvents();
        const auto moved = announcedFor(card, QAccessible::DescriptionChanged);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved[0].text, QStringLiteral("loose on the table"));

        // Deal turns every card down and seven up again and changes every
        // card's place: too many events for a screen reader, which drops
        // them all, the deal's own announcement with them. Only the card the
        // keys are on tells of itself, with its final name and place.
        int focus = -1;
        for (int j = 0; j < 52; ++j)
            if (g.card(j)->hasKeyFocus())
                focus = j;
        QVERIFY(focus >= 0);
        const QString focusBefore = nameOf(g.card(focus)) + placeOf(g.card(focus));
        announced.clear();
        g.trigger(QStringLiteral("MnuDeal"));
        QCoreApplication::processEvents();
        for (int j = 0; j < 52; ++j) {
            const auto names = announcedFor(g.card(j), QAccessible::NameChanged);
            const auto places = announcedFor(g.card(j), QAccessible::DescriptionChanged);
            if (j != focus) {
                QVERIFY2(names.isEmpty() && places.isEmpty(), qPrintable(nameOf(g.card(j))));
                continue;
            }
            QVERIFY(names.size() <= 1 && places.size() <= 1);
            if (!names.isEmpty())
                QCOMPARE(names[0].text, nameOf(g.card(j)));
            if (!places.isEmpty())
                QCOMPARE(places[0].text, placeOf(g.card(j)));
            QVERIFY(names.size() + places.size() >= 1 || nameOf(g.card(j)) + placeOf(g.card(j)) == focusBefore);
        }
        QAccessible::setActive(false);
    }
};

QTEST_MAIN(Accessibility)
#include "tst_accessibility.moc"
