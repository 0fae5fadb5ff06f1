// SPDX-License-Identifier: MIT
// tst_slots.cpp: the double-click onto the slots, StackCard and the win check.
#include "harness.h"
#include "tablestate.h"

namespace {

const QStringList Won{QStringLiteral("YouWon!")};

void setCounts(Form1 &f, int spades, int hearts, int clubs, int diamonds)
{
    f.SpadesCount = spades;
    f.HeartsCount = hearts;
    f.ClubsCount = clubs;
    f.DiamondsCount = diamonds;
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
        CardsLib::Cards *card = g.card(45);
        card->setTag(QStringLiteral("6"));
        card->setValue(short(6));
        card->setSuit(short(suit));
        g.form.RightPress = False;
        setCounts(g.form, 4, 3, 2, 1);

        emit card->DblClick(45);

        QCOMPARE(card->Left(), g.form.ScaleWidth() - 1260 - 1080 * slot);
        QCOMPARE(card->Top(), 240.0f);
        QCOMPARE(card->Caption(), QStringLiteral("stacked"));
        QCOMPARE(g.stacking().last(), card);
        QCOMPARE(card->Suit(), suit);
        QCOMPARE(card->Value(), 6);
        // The release that follows counts it, not the double-click.
        QCOMPARE(g.form.SpadesCount + g.form.HeartsCount + g.form.ClubsCount + g.form.DiamondsCount, 10);
        QCOMPARE(g.form.SpadesCount, 4);
        QCOMPARE(g.form.DiamondsCount, 1);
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
        g.form.RightPress = rightPress ? True : False;
        setCounts(g.form, 13, 13, 13, 13);
        const TableState before = TableState::of(g);

        emit g.card(index)->DblClick(index);

        COMPARE_STATE(before, TableState::of(g));
        QVERIFY(g.outside.messages.isEmpty());
    }

    // While the sum is 52 every double-click that gets past its stops says so again.
    void doubleClickAtFiftyTwo()
    {
        TestGame g;
        setCounts(g.form, 20, 0, 32, 0);
        emit g.card(51)->DblClick(51);
        QCOMPARE(g.outside.messages, Won);
        emit g.card(44)->DblClick(44);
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
        setCounts(g.form, spades, hearts, clubs, diamonds);
        const TableState before = TableState::of(g);
        g.form.CheckWin();
        QCOMPARE(g.outside.messages, won ? Won : QStringList{});
        COMPARE_STATE(before, TableState::of(g));
    }

    // StackCard labels and raises the card, leaves its place and the counts,
    // and runs the win check.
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
        CardsLib::Cards *card = g.card(45);
        card->Move(g.form.SlotLeft(2), 240);
        setCounts(g.form, 0, 0, sum, 0);
        TableState expected = TableState::of(g);

        g.form.StackCard(45);

        QCOMPARE(card->Caption(), QStringLiteral("stacked"));
        QCOMPARE(g.stacking().last(), card);
        QCOMPARE(g.outside.messages, sum == 52 ? Won : QStringList{});
        // Undo the two changes it makes; then nothing else may differ.
        card->setCaption(QStringLiteral("row 7"));
        card->stackUnder(g.card(44));
        COMPARE_STATE(expected, TableState::of(g));
    }
};

QTEST_MAIN(Slots)
#include "tst_slots.moc"
