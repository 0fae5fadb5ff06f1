// SPDX-License-Identifier: MIT
// tst_undo.cpp: moves taken back with Ctrl+Z and made again with Ctrl+Shift+Z or Ctrl+Y.
#include "harness.h"
#include "mouse.h"
#include "tablestate.h"

#include "app/keyplay.h"
#include "app/undoplay.h"

#include <QAccessible>

using CardsLib::Cards;

namespace {

void undoKey(Game &g)
{
    QTest::keyClick(g.form.table(), Qt::Key_Z, Qt::ControlModifier);
}

void redoKey(Game &g)
{
    QTest::keyClick(g.form.table(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

std::size_t moves(const Game &g)
{
    return g.form.undoPlay()->history().moveCount();
}

bool canUndo(const Game &g)
{
    return g.form.undoPlay()->history().canUndo();
}

// Row 1's card, face up from the deal, to row 3.
void rowOneToRowThree(Game &g)
{
    mouse::drag(g.card(51), Qt::LeftButton, 2880, 3000);
}

QString said(const Game &g)
{
    return g.form.table()->accessibleDescription();
}

QString identity(const Cards *c)
{
    return QStringLiteral("%1 of %2").arg(Places::rankWord(c->Tag().toInt()), Places::suitWord(c->Suit()));
}

} // namespace

class UndoTest : public QObject
{
    Q_OBJECT
private slots:
    // Each gesture and command a player counts as one move, undone by one
    // Ctrl+Z to the table as it was, and redone by either redo key to the
    // table it left.
    void oneMoveEach_data()
    {
        QTest::addColumn<std::function<void(Game &)>>("move");
        QTest::addColumn<int>("redoKey");
        QTest::newRow("drag to another row") << std::function<void(Game &)>(rowOneToRowThree) << int(Qt::Key_Z);
        QTest::newRow("row dragged onto another row") << std::function<void(Game &)>([](Game &g) {
            mouse::drag(g.card(24), Qt::RightButton, Places::RowLeft(6), 2600);
        }) << int(Qt::Key_Y);
        QTest::newRow("double-click onto the slot") << std::function<void(Game &)>([](Game &g) {
            mouse::doubleClick(g.card(38));
        }) << int(Qt::Key_Z);
        QTest::newRow("put under the deck") << std::function<void(Game &)>([](Game &g) {
            Cards *c = g.card(33);
            mouse::press(c, Qt::LeftButton, c->Left() + 300, c->Top() + 300);
            mouse::move(c, Qt::LeftButton, g.form.ScaleWidth() - 200, g.form.ScaleHeight() - 200);
            QCOMPARE(g.form.Label1->BackColor(), 0xffff0000);
            mouse::release(c, Qt::LeftButton, g.form.ScaleWidth() - 200, g.form.ScaleHeight() - 200);
            QCOMPARE(c->Caption(), Labels::Golly);
        }) << int(Qt::Key_Z);
        QTest::newRow("by keys: row 7's card carried to row 2") << std::function<void(Game &)>([](Game &g) {
            for (Qt::Key k : {Qt::Key_7, Qt::Key_Space, Qt::Key_2, Qt::Key_Space})
                QTest::keyClick(g.form.table(), k);
        }) << int(Qt::Key_Z);
        QTest::newRow("by keys: Return sends row 5's card up") << std::function<void(Game &)>([](Game &g) {
            QTest::keyClick(g.form.table(), Qt::Key_5);
            QTest::keyClick(g.form.table(), Qt::Key_Return);
        }) << int(Qt::Key_Y);
        QTest::newRow("Kick Table Over") << std::function<void(Game &)>([](Game &g) {
            g.trigger(QStringLiteral("MnuKick"));
        }) << int(Qt::Key_Z);
        QTest::newRow("Deal") << std::function<void(Game &)>([](Game &g) {
            g.trigger(QStringLiteral("MnuDeal"));
        }) << int(Qt::Key_Y);
        QTest::newRow("granted wish") << std::function<void(Game &)>([](Game &g) {
            g.trigger(QStringLiteral("MnuHeQueen"));
            QCOMPARE(g.form.WishGranted, True);
        }) << int(Qt::Key_Z);
        QTest::newRow("refused wish") << std::function<void(Game &)>([](Game &g) {
            g.outside.scripted.push_back(0.99f);
            g.trigger(QStringLiteral("MnuFact3"));
            g.trigger(QStringLiteral("MnuHeQueen"));
            QCOMPARE(g.form.WishGranted, False);
        }) << int(Qt::Key_Y);
        QTest::newRow("Wish% to 30%") << std::function<void(Game &)>([](Game &g) {
            g.trigger(QStringLiteral("MnuFact3"));
        }) << int(Qt::Key_Z);
    }
    void oneMoveEach()
    {
        QFETCH(std::function<void(Game &)>, move);
        QFETCH(int, redoKey);
        Game g(5);
        // A release first, so that LowestTop has been measured.
        mouse::drag(g.card(24), Qt::LeftButton, g.card(24)->Left(), g.card(24)->Top());
        const TableState before = TableState::of(g);
        const std::size_t movesBefore = moves(g);

        move(g);
        const TableState after = TableState::of(g);
        QVERIFY(TableState::difference(before, after) != QString());
        // The refused wish is two: Wish% and then the wish.
        QVERIFY(moves(g) > movesBefore);
        const int made = int(moves(g) - movesBefore);

        for (int i = 0; i < made; ++i)
            undoKey(g);
        COMPARE_STATE(before, TableState::of(g));
        for (int i = 0; i < made; ++i)
            QTest::keyClick(g.form.table(), Qt::Key(redoKey),
                            redoKey == Qt::Key_Z ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        COMPARE_STATE(after, TableState::of(g));
        QVERIFY(g.outside.messages.isEmpty());
    }

    // A press and release that change nothing are no move: the undo after
    // them takes back the move before.
    void noMove_data()
    {
        QTest::addColumn<std::function<void(Game &)>>("click");
        QTest::newRow("the front card pressed and let go") << std::function<void(Game &)>([](Game &g) {
            Cards *c = g.card(51);
            mouse::press(c, Qt::LeftButton, c->Left() + 300, c->Top() + 300);
            mouse::release(c, Qt::LeftButton, c->Left() + 300, c->Top() + 300);
        });
        QTest::newRow("middle click") << std::function<void(Game &)>([](Game &g) {
            Cards *c = g.card(40);
            mouse::press(c, Qt::MiddleButton, c->Left() + 300, c->Top() + 10);
            mouse::release(c, Qt::MiddleButton, c->Left() + 300, c->Top() + 10);
        });
        QTest::newRow("right click on a face-down card") << std::function<void(Game &)>([](Game &g) {
            Cards *c = g.card(46);
            mouse::press(c, Qt::RightButton, c->Left() + 300, c->Top() + 10);
            mouse::release(c, Qt::RightButton, c->Left() + 300, c->Top() + 10);
        });
        QTest::newRow("the ticked Wish% chosen again") << std::function<void(Game &)>([](Game &g) {
            g.trigger(QStringLiteral("MnuFact10"));
        });
        QTest::newRow("Manual Win") << std::function<void(Game &)>([](Game &g) {
            g.trigger(QStringLiteral("MnuWin"));
        });
        QTest::newRow("a card picked up by keys and put back") << std::function<void(Game &)>([](Game &g) {
            for (Qt::Key k : {Qt::Key_3, Qt::Key_Space, Qt::Key_5, Qt::Key_Escape})
                QTest::keyClick(g.form.table(), k);
        });
    }
    void noMove()
    {
        QFETCH(std::function<void(Game &)>, click);
        Game g(6);
        const TableState start = TableState::of(g);
        rowOneToRowThree(g);
        const std::size_t made = moves(g);
        click(g);
        QCOMPARE(moves(g), made);
        undoKey(g);
        const QString d = TableState::difference(start, TableState::of(g));
        // What the click left of the drag comes back with the move before it.
        QVERIFY2(d.isEmpty(), qPrintable(d));
        QVERIFY(!canUndo(g));
    }

    // An identity once drawn stays its card's: undone, the card lies face
    // down where it was, and turned up again it shows the same face, by a
    // random draw and by a wish alike.
    void identityStays_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("drawn from the deck") << QStringLiteral("deck");
        QTest::newRow("wished from the deck") << QStringLiteral("wish");
        QTest::newRow("dealt card double-clicked") << QStringLiteral("row");
    }
    void identityStays()
    {
        QFETCH(QString, how);
        Game g(8);
        QString wished;
        if (how == QLatin1String("wish")) {
            // The first identity the deal left free, by its Wish item.
            const char *letters[4] = {"Di", "He", "Cl", "Sp"};
            for (int rank = 13; rank >= 1 && wished.isEmpty(); --rank)
                for (int suit = 0; suit <= 3 && wished.isEmpty(); ++suit)
                    if (g.form.Drawn[rank][suit] == 0) {
                        g.trigger(QStringLiteral("Mnu%1%2").arg(letters[suit], Places::rankWord(rank)));
                        wished = QStringLiteral("%1 of %2").arg(Places::rankWord(rank), Places::suitWord(suit));
                    }
            QCOMPARE(g.form.WishGranted, True);
        }
        const int top = g.topOfDeck();
        Cards *c = g.card(how == QLatin1String("row") ? 45 : top);
        const float left = c->Left(), atTop = c->Top();
        const QString caption = c->Caption();
        if (how == QLatin1String("row"))
            mouse::doubleClick(c);
        else
            mouse::drag(c, Qt::LeftButton, Places::RowLeft(2), 3400);
        const QString face = identity(c);
        if (how == QLatin1String("wish"))
            QCOMPARE(face, wished);
        const int rank = c->Tag().toInt(), suit = c->Suit();

        undoKey(g);
        QCOMPARE(c->Value(), short(0));
        QCOMPARE(c->Left(), left);
        QCOMPARE(c->Top(), atTop);
        QCOMPARE(c->Caption(), caption);
        if (how != QLatin1String("row"))
            QCOMPARE(g.topOfDeck(), top);
        QCOMPARE(g.form.Drawn[rank][suit], std::int16_t(-1));
        // A wish spent on this card does not wait again: no other card may
        // take the face.
        QCOMPARE(g.form.WishGranted, False);

        // Another card first: it cannot come up with the kept face.
        Cards *other = g.card(39);
        mouse::drag(other, Qt::LeftButton, Places::RowLeft(5), 4000);
        QVERIFY(identity(other) != face);
        mouse::drag(c, Qt::LeftButton, Places::RowLeft(3), 4000);
        QCOMPARE(identity(c), face);
        QCOMPARE(c->Value(), short(rank));
    }

    // Undoing a Deal brings back the game before it, the identities its
    // cards held included; redone, the new deal comes back with what has
    // been drawn in it since.
    void dealUndoneWhole()
    {
        Game g(9);
        for (int i = 0; i < 5; ++i)
            mouse::drag(g.card(g.topOfDeck()), Qt::LeftButton, Places::RowLeft(1 + i), 3400);
        mouse::doubleClick(g.card(44));
        g.trigger(QStringLiteral("MnuDiAce"));
        const TableState game = TableState::of(g);
        g.trigger(QStringLiteral("MnuDeal"));
        const int top = g.topOfDeck();
        mouse::drag(g.card(top), Qt::LeftButton, Places::RowLeft(2), 3400);
        const TableState played = TableState::of(g);
        const QString face = identity(g.card(top));
        undoKey(g);
        undoKey(g);
        COMPARE_STATE(game, TableState::of(g));
        redoKey(g);
        QCOMPARE(g.topOfDeck(), top);
        QCOMPARE(g.card(top)->Value(), short(0));
        QCOMPARE(identity(g.card(top)), face);
        redoKey(g);
        COMPARE_STATE(played, TableState::of(g));
    }

    // Kick Table Over, undone, puts every card back where it lay, in the
    // same stacking, and leaves the random draws where they are: the next
    // kick scatters anew.
    void kickUndone()
    {
        Game g(10);
        rowOneToRowThree(g);
        const TableState before = TableState::of(g);
        g.trigger(QStringLiteral("MnuKick"));
        const TableState kicked = TableState::of(g, TableState::LeavePlaces);
        undoKey(g);
        COMPARE_STATE(before, TableState::of(g));
        g.trigger(QStringLiteral("MnuKick"));
        COMPARE_STATE(kicked, TableState::of(g, TableState::LeavePlaces));
        QVERIFY(TableState::of(g).lines != kicked.lines);
    }

    // While a button or the keys hold a card, Ctrl+Z and the redo keys do
    // nothing; once it is let go they work again.
    void notMidGesture_data()
    {
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("by mouse") << false;
        QTest::newRow("by keys") << true;
    }
    void notMidGesture()
    {
        QFETCH(bool, byKeys);
        Game g(11);
        rowOneToRowThree(g);
        undoKey(g);
        Cards *c = g.card(33);
        if (byKeys) {
            for (Qt::Key k : {Qt::Key_4, Qt::Key_Space, Qt::Key_5})
                QTest::keyClick(g.form.table(), k);
            QCOMPARE(g.form.keyPlay()->carriedCard(), 33);
        } else {
            mouse::press(c, Qt::LeftButton, c->Left() + 300, c->Top() + 300);
            mouse::move(c, Qt::LeftButton, 6000, 3300);
        }
        const TableState held = TableState::of(g);
        undoKey(g);
        redoKey(g);
        QTest::keyClick(g.form.table(), Qt::Key_Y, Qt::ControlModifier);
        COMPARE_STATE(held, TableState::of(g));
        if (byKeys)
            QTest::keyClick(g.form.table(), Qt::Key_Space);
        else
            mouse::release(c, Qt::LeftButton, 6000, 3300);
        QCOMPARE(c->Caption(), Labels::row(5));
        // The move let go dropped the redo of row 1's move.
        QVERIFY(!g.form.undoPlay()->history().canRedo());
        undoKey(g);
        QCOMPARE(c->Caption(), Labels::row(4));
        QVERIFY(!canUndo(g));
    }

    // The move that completed the four slots said "YouWon!"; its redo says
    // it again, its undo says nothing.
    void winByRedo()
    {
        Game g(12);
        for (int i = 0; i < 52; ++i)
            mouse::doubleClick(g.card(i));
        QCOMPARE(g.outside.messages, QStringList{QStringLiteral("YouWon!")});
        g.outside.messages.clear();
        undoKey(g);
        undoKey(g);
        QVERIFY(g.outside.messages.isEmpty());
        redoKey(g);
        QVERIFY(g.outside.messages.isEmpty());
        redoKey(g);
        QCOMPARE(g.outside.messages, QStringList{QStringLiteral("YouWon!")});
    }

    // A screen reader hears what came back, and the keys go to the card
    // that moved.
    void heard()
    {
        Game g(13);
        Cards *c = g.card(33);
        const QString face = identity(c);
        mouse::drag(c, Qt::LeftButton, Places::RowLeft(5), 3800);
        g.trigger(QStringLiteral("MnuKick"));
        g.form.keyPlay()->focusCard(0);
        undoKey(g);
        QCOMPARE(said(g), QStringLiteral("Undone: Kick Table Over"));
        undoKey(g);
        QCOMPARE(said(g), QStringLiteral("Undone: %1 back to row 4").arg(face));
        QCOMPARE(g.form.keyPlay()->focusedCard(), 33);
        redoKey(g);
        QCOMPARE(said(g), QStringLiteral("Redone: %1 to row 5").arg(face));
        const int top = g.topOfDeck();
        mouse::drag(g.card(top), Qt::LeftButton, Places::RowLeft(7), 4000);
        undoKey(g);
        QCOMPARE(said(g), QStringLiteral("Undone: Face-down card back to the deck"));
        QCOMPARE(g.form.keyPlay()->focusedCard(), top);
    }

    // Ten thousand moves of each kind stay well inside 20 MB: the history
    // keeps only the bytes each move changed. Deal and Kick change the most.
    void memory_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("drags") << QStringLiteral("drag");
        QTest::newRow("kicks") << QStringLiteral("MnuKick");
        QTest::newRow("deals") << QStringLiteral("MnuDeal");
    }
    void memory()
    {
        QFETCH(QString, kind);
        Game g(14);
        for (int i = 0; i < 10000; ++i) {
            if (kind == QLatin1String("drag"))
                mouse::drag(g.card(i % 52), Qt::LeftButton, Places::RowLeft(1 + i % 7), 2000 + i % 4000);
            else
                g.trigger(kind);
        }
        const History &h = g.form.undoPlay()->history();
        QCOMPARE(h.moveCount(), std::size_t(10000));
        qInfo("10,000 moves (%s): %zu bytes", qPrintable(kind), h.bytes());
        QVERIFY(h.bytes() <= 20u * 1000 * 1000);
    }
};

QTEST_MAIN(UndoTest)
#include "tst_undo.moc"
