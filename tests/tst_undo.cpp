// SPDX-License-Identifier: MIT
// tst_undo.cpp: moves taken back with Ctrl+Z and made again with Ctrl+Shift+Z or Ctrl+Y.
#include "harness.h"
#include "mouse.h"
#include "tablestate.h"

#include "app/keyplay.h"
#include "app/undoplay.h"

#include <QAccessible>
#include <QScopeGuard>

using CardsLib::CardStandIn;

namespace {

void undoKey(TestGame &g)
{
    QTest::keyClick(g.form.table(), Qt::Key_Z, Qt::ControlModifier);
}

void redoKey(TestGame &g)
{
    QTest::keyClick(g.form.table(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

std::size_t moves(const TestGame &g)
{
    return g.form.undoPlay()->history().moveCount();
}

bool canUndo(const TestGame &g)
{
    return g.form.undoPlay()->history().canUndo();
}

// Row 1's card, face up from the deal, to row 3.
void rowOneToRowThree(TestGame &g)
{
    mouse::drag(g.card(51), Qt::LeftButton, 2880, 3000);
}

// The table's description as assistive technology was last told it; only
// where an accessibility bus listens (tst_undo_atspi) is it told at all.
QString toldOfTable;

void listen(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::DescriptionChanged && event->object()
        && event->object()->objectName() == QLatin1String("Table")) {
        const QAccessibleInterface *table = event->accessibleInterface();
        toldOfTable = table ? table->text(QAccessible::Description) : QString();
    }
}

QString said(const TestGame &g)
{
    const QString description = g.form.table()->accessibleDescription();
    if (QAccessible::isActive() && toldOfTable != description)
        return QStringLiteral("(never told) ") + description;
    return description;
}

QString identity(const Card &c)
{
    return QStringLiteral("%1 of %2").arg(Places::rankWord(c.rank), Places::suitWord(c.suit));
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
        QTest::addColumn<std::function<void(TestGame &)>>("move");
        QTest::addColumn<int>("redoKey");
        QTest::newRow("drag to another row") << std::function<void(TestGame &)>(rowOneToRowThree) << int(Qt::Key_Z);
        QTest::newRow("row dragged onto another row") << std::function<void(TestGame &)>([](TestGame &g) {
            mouse::drag(g.card(24), Qt::RightButton, Places::RowLeft(6), 2600);
        }) << int(Qt::Key_Y);
        QTest::newRow("double-click onto the slot") << std::function<void(TestGame &)>([](TestGame &g) {
            mouse::doubleClick(g.card(38));
        }) << int(Qt::Key_Z);
        // Its first click changes nothing: the double-click alone is the move.
        QTest::newRow("double-click of the front card") << std::function<void(TestGame &)>([](TestGame &g) {
            mouse::doubleClick(g.card(24));
        }) << int(Qt::Key_Y);
        QTest::newRow("put under the deck") << std::function<void(TestGame &)>([](TestGame &g) {
            CardStandIn *c = g.card(33);
            mouse::press(c, Qt::LeftButton, c->left() + 300, c->top() + 300);
            mouse::move(c, Qt::LeftButton, g.form.tableWidth() - 200, g.form.tableHeight() - 200);
            QCOMPARE(g.form.label()->backColour(), 0xffff0000);
            mouse::release(c, Qt::LeftButton, g.form.tableWidth() - 200, g.form.tableHeight() - 200);
            QCOMPARE(g.model(c).lie, Lie{Lie::Deck});
        }) << int(Qt::Key_Z);
        QTest::newRow("by keys: row 7's card carried to row 2") << std::function<void(TestGame &)>([](TestGame &g) {
            for (Qt::Key k : {Qt::Key_7, Qt::Key_Space, Qt::Key_2, Qt::Key_Space})
                QTest::keyClick(g.form.table(), k);
        }) << int(Qt::Key_Z);
        QTest::newRow("by keys: Return sends row 5's card up") << std::function<void(TestGame &)>([](TestGame &g) {
            QTest::keyClick(g.form.table(), Qt::Key_5);
            QTest::keyClick(g.form.table(), Qt::Key_Return);
        }) << int(Qt::Key_Y);
        QTest::newRow("Kick Table Over") << std::function<void(TestGame &)>([](TestGame &g) {
            g.trigger(QStringLiteral("MnuKick"));
        }) << int(Qt::Key_Z);
        QTest::newRow("Deal") << std::function<void(TestGame &)>([](TestGame &g) {
            g.trigger(QStringLiteral("MnuDeal"));
        }) << int(Qt::Key_Y);
        QTest::newRow("granted wish") << std::function<void(TestGame &)>([](TestGame &g) {
            g.trigger(QStringLiteral("MnuHeQueen"));
            QCOMPARE(g.game().wishGranted(), true);
        }) << int(Qt::Key_Z);
        QTest::newRow("refused wish") << std::function<void(TestGame &)>([](TestGame &g) {
            g.outside.scripted.push_back(0.99f);
            g.trigger(QStringLiteral("MnuFact3"));
            g.trigger(QStringLiteral("MnuHeQueen"));
            QCOMPARE(g.game().wishGranted(), false);
        }) << int(Qt::Key_Y);
        QTest::newRow("Wish% to 30%") << std::function<void(TestGame &)>([](TestGame &g) {
            g.trigger(QStringLiteral("MnuFact3"));
        }) << int(Qt::Key_Z);
    }
    void oneMoveEach()
    {
        QFETCH(std::function<void(TestGame &)>, move);
        QFETCH(int, redoKey);
        TestGame g(5);
        // A release first, so that LowestTop has been measured.
        mouse::drag(g.card(24), Qt::LeftButton, g.card(24)->left(), g.card(24)->top());
        const TableState before = TableState::of(g);
        const std::size_t movesBefore = moves(g);

        move(g);
        const TableState after = TableState::of(g);
        QVERIFY(TableState::difference(before, after) != QString());
        // One move each, but the refused wish: Wish% and then the wish.
        const int made = int(moves(g) - movesBefore);
        QCOMPARE(made, QTest::currentDataTag() == QLatin1String("refused wish") ? 2 : 1);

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
        QTest::addColumn<std::function<void(TestGame &)>>("click");
        QTest::newRow("the front card pressed and let go") << std::function<void(TestGame &)>([](TestGame &g) {
            CardStandIn *c = g.card(51);
            mouse::press(c, Qt::LeftButton, c->left() + 300, c->top() + 300);
            mouse::release(c, Qt::LeftButton, c->left() + 300, c->top() + 300);
        });
        QTest::newRow("middle click") << std::function<void(TestGame &)>([](TestGame &g) {
            CardStandIn *c = g.card(40);
            mouse::press(c, Qt::MiddleButton, c->left() + 300, c->top() + 10);
            mouse::release(c, Qt::MiddleButton, c->left() + 300, c->top() + 10);
        });
        QTest::newRow("right click on a face-down card") << std::function<void(TestGame &)>([](TestGame &g) {
            CardStandIn *c = g.card(46);
            mouse::press(c, Qt::RightButton, c->left() + 300, c->top() + 10);
            mouse::release(c, Qt::RightButton, c->left() + 300, c->top() + 10);
        });
        QTest::newRow("the ticked Wish% chosen again") << std::function<void(TestGame &)>([](TestGame &g) {
            g.trigger(QStringLiteral("MnuFact10"));
        });
        QTest::newRow("Manual Win") << std::function<void(TestGame &)>([](TestGame &g) {
            g.trigger(QStringLiteral("MnuWin"));
        });
        QTest::newRow("a card picked up by keys and put back") << std::function<void(TestGame &)>([](TestGame &g) {
            for (Qt::Key k : {Qt::Key_3, Qt::Key_Space, Qt::Key_5, Qt::Key_Escape})
                QTest::keyClick(g.form.table(), k);
        });
    }
    void noMove()
    {
        QFETCH(std::function<void(TestGame &)>, click);
        TestGame g(6);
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
        TestGame g(8);
        QString wished;
        if (how == QLatin1String("wish")) {
            // The first identity the deal left free, by its Wish item.
            const char *letters[4] = {"Di", "He", "Cl", "Sp"};
            for (int rank = 13; rank >= 1 && wished.isEmpty(); --rank)
                for (int suit = 0; suit <= 3 && wished.isEmpty(); ++suit)
                    if (!g.game().drawn(rank, suit)) {
                        g.trigger(QStringLiteral("Mnu%1%2").arg(letters[suit], Places::rankWord(rank)));
                        wished = QStringLiteral("%1 of %2").arg(Places::rankWord(rank), Places::suitWord(suit));
                    }
            QCOMPARE(g.game().wishGranted(), true);
        }
        const int top = g.topOfDeck();
        CardStandIn *c = g.card(how == QLatin1String("row") ? 45 : top);
        const float left = g.model(c).left, atTop = g.model(c).top;
        const Lie lie = g.model(c).lie;
        if (how == QLatin1String("row"))
            mouse::doubleClick(c);
        else
            mouse::drag(c, Qt::LeftButton, Places::RowLeft(2), 3400);
        const QString face = identity(g.model(c));
        if (how == QLatin1String("wish"))
            QCOMPARE(face, wished);
        const int rank = g.model(c).rank, suit = g.model(c).suit;

        undoKey(g);
        QCOMPARE(g.model(c).face, std::int16_t(0));
        QCOMPARE(g.model(c).left, left);
        QCOMPARE(g.model(c).top, atTop);
        QVERIFY(g.model(c).lie == lie);
        if (how != QLatin1String("row"))
            QCOMPARE(g.topOfDeck(), top);
        QVERIFY(g.game().drawn(rank, suit));
        // A wish spent on this card does not wait again: no other card may
        // take the face.
        QCOMPARE(g.game().wishGranted(), false);

        // Another card first: it cannot come up with the kept face.
        CardStandIn *other = g.card(39);
        mouse::drag(other, Qt::LeftButton, Places::RowLeft(5), 4000);
        QVERIFY(identity(g.model(other)) != face);
        mouse::drag(c, Qt::LeftButton, Places::RowLeft(3), 4000);
        QCOMPARE(identity(g.model(c)), face);
        QCOMPARE(g.model(c).face, std::int16_t(rank));
    }

    // Undoing a Deal brings back the game before it, the identities its
    // cards held included; redone, the new deal comes back with what has
    // been drawn in it since.
    void dealUndoneWhole()
    {
        TestGame g(9);
        for (int i = 0; i < 5; ++i)
            mouse::drag(g.card(g.topOfDeck()), Qt::LeftButton, Places::RowLeft(1 + i), 3400);
        mouse::doubleClick(g.card(44));
        g.trigger(QStringLiteral("MnuDiAce"));
        const TableState game = TableState::of(g);
        g.trigger(QStringLiteral("MnuDeal"));
        const int top = g.topOfDeck();
        mouse::drag(g.card(top), Qt::LeftButton, Places::RowLeft(2), 3400);
        const TableState played = TableState::of(g);
        const QString face = identity(g.model(top));
        undoKey(g);
        undoKey(g);
        COMPARE_STATE(game, TableState::of(g));
        redoKey(g);
        QCOMPARE(g.topOfDeck(), top);
        QCOMPARE(g.model(top).face, std::int16_t(0));
        QCOMPARE(identity(g.model(top)), face);
        redoKey(g);
        COMPARE_STATE(played, TableState::of(g));
    }

    // Kick Table Over, undone, puts every card back where it lay, in the
    // same stacking, and leaves the random draws where they are: the next
    // kick scatters anew.
    void kickUndone()
    {
        TestGame g(10);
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
        TestGame g(11);
        rowOneToRowThree(g);
        undoKey(g);
        CardStandIn *c = g.card(33);
        if (byKeys) {
            for (Qt::Key k : {Qt::Key_4, Qt::Key_Space, Qt::Key_5})
                QTest::keyClick(g.form.table(), k);
            QCOMPARE(g.form.keyPlay()->carriedCard(), 33);
        } else {
            mouse::press(c, Qt::LeftButton, c->left() + 300, c->top() + 300);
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
        QVERIFY(g.model(c).lie == Lie::inRow(5));
        // The move let go dropped the redo of row 1's move.
        QVERIFY(!g.form.undoPlay()->history().canRedo());
        undoKey(g);
        QVERIFY(g.model(c).lie == Lie::inRow(4));
        QVERIFY(!canUndo(g));
    }

    // A drag whose release goes to a menu opened over it, as Alt+W, Alt+I or
    // Alt+M then R does, still ends its move: one Ctrl+Z takes the drag
    // back, the next one the move before it.
    void interruptedDrag_data()
    {
        QTest::addColumn<QList<QKeyCombination>>("keys");
        using Keys = QList<QKeyCombination>;
        QTest::newRow("Alt+W") << Keys{Qt::ALT | Qt::Key_W, QKeyCombination(Qt::Key_Escape)};
        QTest::newRow("Alt+I") << Keys{Qt::ALT | Qt::Key_I, QKeyCombination(Qt::Key_Escape)};
        QTest::newRow("Alt+M then R") << Keys{Qt::ALT | Qt::Key_M, QKeyCombination(Qt::Key_R)};
    }
    void interruptedDrag()
    {
        QFETCH(QList<QKeyCombination>, keys);
        TestGame g(15);
        const TableState start = TableState::of(g);
        rowOneToRowThree(g);
        const TableState moved = TableState::of(g);
        CardStandIn *c = g.card(33);
        const QPoint pressedAt = c->pos();
        mouse::press(c, Qt::LeftButton, c->left() + 300, c->top() + 300);
        mouse::move(c, Qt::LeftButton, c->left() + 300 + CardsLib::pixelsToTwips(100, c->scale()), c->top() + 300);
        QCOMPARE(c->pos().x(), pressedAt.x() + 100);
        // The player lets go over the menu, which takes the release.
        for (QKeyCombination k : keys) {
            QWidget *to = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : g.form.table();
            QTest::keyClick(to, k.key(), k.keyboardModifiers());
            if (k.keyboardModifiers() == Qt::AltModifier)
                QVERIFY(QApplication::activePopupWidget());
        }
        QTRY_VERIFY(!QApplication::activePopupWidget());
        if (keys.last().key() == Qt::Key_R)
            QCOMPARE(g.outside.messages, QStringList{QStringLiteral("Make your own rules!!")});
        undoKey(g);
        COMPARE_STATE(moved, TableState::of(g));
        undoKey(g);
        COMPARE_STATE(start, TableState::of(g));
        QVERIFY(!canUndo(g));
        redoKey(g);
        redoKey(g);
        QCOMPARE(c->pos().x(), pressedAt.x() + 100);
    }

    // The move that completed the four slots said "YouWon!"; its redo says
    // it again, its undo says nothing.
    void winByRedo()
    {
        TestGame g(12);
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
        QAccessible::installUpdateHandler(listen);
        QAccessible::setActive(true);
        const auto stopListening = qScopeGuard([] {
            QAccessible::setActive(false);
            QAccessible::installUpdateHandler(nullptr);
        });
        TestGame g(13);
        CardStandIn *c = g.card(33);
        const QString face = identity(g.model(c));
        mouse::drag(c, Qt::LeftButton, Places::RowLeft(5), 3800);
        g.trigger(QStringLiteral("MnuKick"));
        g.trigger(QStringLiteral("MnuKick"));
        g.form.keyPlay()->focusCard(0);
        undoKey(g);
        QCOMPARE(said(g), QStringLiteral("Undone: Kick Table Over"));
        // Said again when the same words come again.
        toldOfTable.clear();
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

    // Ten thousand moves of each kind stay inside 20 MB, each kept as the
    // whole game it left.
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
        TestGame g(14);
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
