// SPDX-License-Identifier: MIT
// tst_slots.cpp: the double-click onto the slots, StackCard and the win check.
#include "harness.h"
#include "tablestate.h"

namespace {

const QStringList Won{QStringLiteral("YouWon!")};

void setCounts(TestGame &g, int spades, int hearts, int clubs, int diamonds)
{
    g.arrange([&](Game &m) {
        GameSetup::slotCount(m, 0) = spades;
        GameSetup::slotCount(m, 1) = hearts;
        GameSetup::slotCount(m, 2) = clubs;
        GameSetup::slotCount(m, 3) = diamonds;
    });
}

void setRightPress(TestGame &g, bool right)
{
    g.arrange([&](Game &m) { GameSetup::drag(m).rightPress = right; });
}

} // namespace

class Slots : public QObject
{
    Q_OBJECT
private slots:
    // Suit code to slot: 3 -> 0, 1 -> 1, 2 -> 2, 0 -> 3, counted from the right.
    void doubleClick_data()
    {
        QTest::addColumn<int>("suit");
        QTest::addColumn<int>("slot");
        QTest::newRow("Spades") << 3 << 0;
        QTest::newRow("Hearts") << 1 << 1;
        QTest::newRow("Clubs") << 2 << 2;
        QTest::newRow("Diamonds") << 0 << 3;
    }
    void doubleClick()
    {
        QFETCH(int, suit);
        QFETCH(int, slot);
        TestGame g;
        // A face-up card at the back of row 7, so that bringing it forward shows.
        CardsLib::CardStandIn *card = g.card(45);
        g.setCard(card, 6, suit, 6);
        setRightPress(g, false);
        setCounts(g, 4, 3, 2, 1);

        g.form.doubleClickCard(45);

        QCOMPARE(card->left(), g.form.tableWidth() - 1260 - 1080 * slot);
        QCOMPARE(card->top(), 240.0f);
        QCOMPARE(caption(card), QStringLiteral("stacked"));
        QCOMPARE(g.stacking().last(), card);
        QCOMPARE(card->suit(), suit);
        QCOMPARE(card->face(), 6);
        // The release that follows counts it, not the double-click.
        QCOMPARE(g.form.game().slotCount(0) + g.form.game().slotCount(1) + g.form.game().slotCount(2) + g.form.game().slotCount(3), 10);
        QCOMPARE(g.form.game().slotCount(0), 4);
        QCOMPARE(g.form.game().slotCount(3), 1);
        QVERIFY(g.outside.messages.isEmpty());
    }

    // After a press with another button than the left, or on a card without
    // identity, nothing at all happens, not even the win check.
    void doubleClickStops_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("rightPress");
        QTest::newRow("last press not left") << 51 << true;
        QTest::newRow("no identity, on the deck") << 0 << false;
        QTest::newRow("no identity, face down in a row") << 40 << false;
    }
    void doubleClickStops()
    {
        QFETCH(int, index);
        QFETCH(bool, rightPress);
        TestGame g;
        setRightPress(g, rightPress);
        setCounts(g, 13, 13, 13, 13);
        const TableState before = TableState::of(g);

        g.form.doubleClickCard(index);

        COMPARE_STATE(before, TableState::of(g));
        QVERIFY(g.outside.messages.isEmpty());
    }

    // While the sum is 52 every double-click that gets past its stops says so again.
    void doubleClickAtFiftyTwo()
    {
        TestGame g;
        setCounts(g, 20, 0, 32, 0);
        g.form.doubleClickCard(51);
        QCOMPARE(g.outside.messages, Won);
        g.form.doubleClickCard(44);
        QCOMPARE(g.outside.messages, Won + Won);
    }

    // Only the sum counts, and only exactly 52.
    void checkWin_data()
    {
        QTest::addColumn<int>("spades");
        QTest::addColumn<int>("hearts");
        QTest::addColumn<int>("clubs");
        QTest::addColumn<int>("diamonds");
        QTest::addColumn<bool>("won");
        QTest::newRow("51") << 13 << 13 << 13 << 12 << false;
        QTest::newRow("52") << 13 << 13 << 13 << 13 << true;
        QTest::newRow("53") << 14 << 13 << 13 << 13 << false;
        QTest::newRow("52, uneven") << 30 << -3 << 25 << 0 << true;
        QTest::newRow("52 on one slot") << 0 << 0 << 0 << 52 << true;
        QTest::newRow("0") << 0 << 0 << 0 << 0 << false;
    }
    void checkWin()
    {
        QFETCH(int, spades);
        QFETCH(int, hearts);
        QFETCH(int, clubs);
        QFETCH(int, diamonds);
        QFETCH(bool, won);
        TestGame g;
        setCounts(g, spades, hearts, clubs, diamonds);
        // A double-click on a card already on its slot changes nothing but checks.
        CardsLib::CardStandIn *card = g.card(51);
        g.place(card, g.form.slotLeft(Places::slotOfSuit(card->suit())), 240);
        g.setLie(card, Lie{Lie::Stacked});
        g.raise(card);
        const TableState before = TableState::of(g);
        g.form.doubleClickCard(51);
        QCOMPARE(g.outside.messages, won ? Won : QStringList{});
        COMPARE_STATE(before, TableState::of(g));
    }

    // A card let go on a slot is labelled, raised and counted there, and the
    // win check runs.
    void stackCard_data()
    {
        QTest::addColumn<int>("sum");
        QTest::newRow("51") << 51;
        QTest::newRow("52") << 52;
        QTest::newRow("53") << 53;
    }
    void stackCard()
    {
        QFETCH(int, sum);
        TestGame g;
        CardsLib::CardStandIn *card = g.card(51);
        setCounts(g, 0, 0, sum - 1, 0);
        g.form.pressCard(51, LeftButton, 300, 400);
        g.form.moveCard(51, LeftButton, g.form.slotLeft(2) - 480 + 300, 240 - 1920 + 400);
        g.form.releaseCard(51, LeftButton, 300, 400);

        QCOMPARE(card->left(), g.form.slotLeft(2));
        QCOMPARE(caption(card), QStringLiteral("stacked"));
        QCOMPARE(g.stacking().last(), card);
        QCOMPARE(g.game().slotCount(2), sum);
        QCOMPARE(g.outside.messages, sum == 52 ? Won : QStringList{});
    }
};

QTEST_MAIN(Slots)
#include "tst_slots.moc"
