// SPDX-License-Identifier: MIT
// tst_keyboard.cpp: the table played with keys, beside the same game played with the mouse.
#include "harness.h"
#include "keys.h"
#include "mouse.h"
#include "tablestate.h"

#include "app/cardaccessible.h"
#include "app/keyplay.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFocusEvent>
#include <QMenuBar>

using CardsLib::CardStandIn;

namespace {

constexpr QRgb Red = 0xffff0000;

int focused(const TestGame &g)
{
    return g.form.keyPlay()->focusedCard();
}

QString spoken(CardStandIn *card)
{
    return QAccessible::queryAccessibleInterface(card)->text(QAccessible::Description);
}

// One mouse gesture, in table twips: the card it starts on is told by a
// function of the table, the points are where the pointer goes.
struct Gesture
{
    enum Kind { Drag, DoubleClick };
    Kind kind;
    std::function<int(const TestGame &)> card;
    Qt::MouseButton button;
    QList<QPointF> points; // press at the first, moves to the rest, release at the last
};

struct Step
{
    QString keys;
    Gesture mouse;
};

void play(TestGame &g, const Gesture &m)
{
    CardStandIn *card = g.card(m.card(g));
    const QPointF first = m.points.first();
    if (m.kind == Gesture::DoubleClick) {
        mouse::doubleClick(card, first.x(), first.y());
        return;
    }
    mouse::press(card, m.button, first.x(), first.y());
    for (const QPointF &p : m.points.mid(1))
        mouse::move(card, m.button, p.x(), p.y());
    const QPointF last = m.points.last();
    mouse::release(card, m.button, last.x(), last.y());
}

std::function<int(const TestGame &)> fixed(int i)
{
    return [i](const TestGame &) { return i; };
}

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class Keyboard : public QObject
{
    Q_OBJECT
private slots:
    void keysMakeTheMouseGestures_data();
    void keysMakeTheMouseGestures();
    void focusMovesOnTheDealtTable_data();
    void focusMovesOnTheDealtTable();
    void anEmptyRowKeepsTheFocus();
    void carriedAcrossEveryKindOfDropPlace();
    void escapePutsARowBack();
    void aMenuTakingTheKeysPutsTheCardBack();
    void aMenuClosedGivesTheKeysBack_data();
    void aMenuClosedGivesTheKeysBack();
    void ringOnlyOnceAKeyIsUsed();
    void ringIsSharp();
    void cardsOfferPressAndDoubleClick();
    void aZoomWhileCarryingKeepsThePlace_data();
    void aZoomWhileCarryingKeepsThePlace();
    void theMouseMovesNothingWhileKeysCarry();
};

// The pointer of a key gesture sits on the middle of the card, or of its
// uncovered strip, on whole pixels; a carried card is put with its grab
// point where the pointer goes. Deck top card: pixels (32, 16) to (104, 112),
// aimed at (68, 64) = (1020, 960) twips.
void Keyboard::keysMakeTheMouseGestures_data()
{
    QTest::addColumn<QList<Step>>("steps");
    const auto deck = [](const TestGame &g) { return g.topOfDeck(); };
    const auto drag = [](auto card, Qt::MouseButton b, QList<QPointF> points) {
        return Gesture{Gesture::Drag, card, b, points};
    };

    QTest::newRow("click on the deck")
            << QList<Step>{{"Home Space Space", drag(deck, Qt::LeftButton, {{1020, 960}})}};
    QTest::newRow("double-click on the deck")
            << QList<Step>{{"Home Return", {Gesture::DoubleClick, deck, Qt::LeftButton, {{1020, 960}}}},
                           {"Home Enter", {Gesture::DoubleClick, deck, Qt::LeftButton, {{1020, 960}}}}};
    // Row 1 ends at 1920: the card goes 300 lower, its grab point (540, 720) with it.
    QTest::newRow("deck to row 1, then row 2")
            << QList<Step>{{"Home Space Down Space", drag(deck, Qt::LeftButton, {{1020, 960}, {1020, 2940}})},
                           // Row 2's face-up card 44 at (1680, 1970) is aimed at (2220, 2685);
                           // row 1 now ends at 2220, so it goes to 2520 with its grab (540, 715),
                           // the pointer to the nearest whole pixel, 3240.
                           {"2 Space Left Space", drag(fixed(44), Qt::LeftButton, {{2220, 2685}, {1020, 3240}})}};
    // Card 43, face down at (2880, 1970) under row 3's face-up card at 2020,
    // shows the pixel rows 131 to 133: aimed at (3420, 1980).
    QTest::newRow("double-click on a covered card")
            << QList<Step>{{"3 Up Return", {Gesture::DoubleClick, fixed(43), Qt::LeftButton, {{3420, 1980}}}}};
    QTest::newRow("onto each slot")
            << QList<Step>{{"Home Space Right Space",
                            drag(deck, Qt::LeftButton, {{1020, 960}, {0, 0}})},
                           {"Home Space Right Right Right Right Space",
                            drag(deck, Qt::LeftButton, {{1020, 960}, {1, 0}})}};
    QTest::newRow("onto the label")
            << QList<Step>{{"Home Space 7 Right Space",
                            drag(deck, Qt::LeftButton, {{1020, 960}, {2, 0}})}};
    // Row 7's face-up card 24 at (7680, 2220): the right press takes it alone
    // (LowestTop is 0), and it goes below row 6's last card at 2170: the
    // pointer to 2470 + 720 on a whole pixel, 3195.
    QTest::newRow("row drag")
            << QList<Step>{{"7 S-Space Left Space", drag(fixed(24), Qt::RightButton, {{8220, 2940}, {7020, 3195}})}};
    // A right press on a face-down card grabs nothing: a right click.
    QTest::newRow("right click")
            << QList<Step>{{"7 Up S-Space", drag(fixed(25), Qt::RightButton, {{8220, 2175}})},
                           {"Home S-Space", drag(deck, Qt::RightButton, {{1020, 960}})}};
    QTest::newRow("escape")
            << QList<Step>{{"Home Space Down Right Escape",
                            drag(deck, Qt::LeftButton, {{1020, 960}, {1680, 2270}, {1020, 960}})}};
}

// Points {0, j} and {1, j}... stand for places that follow the window: a
// slot or the label. They are worked out here from the game's own places.
static QPointF resolve(const TestGame &g, QPointF p, const QPointF &grab)
{
    if (p == QPointF(0, 0))
        return QPointF(g.form.slotLeft(3), Places::DeckTop) + grab;
    if (p == QPointF(1, 0))
        return QPointF(g.form.slotLeft(0), Places::DeckTop) + grab;
    if (p == QPointF(2, 0))
        return QPointF(g.form.label()->left() + 300 - 1080, g.form.label()->top() + 300 - 1440) + grab;
    return p;
}

void Keyboard::keysMakeTheMouseGestures()
{
    QFETCH(QList<Step>, steps);
    TestGame byKeys(7), byMouse(7);
    COMPARE_STATE(TableState::of(byMouse), TableState::of(byKeys));
    for (const Step &step : steps) {
        keys(byKeys, step.keys);
        Gesture m = step.mouse;
        const CardStandIn *card = byMouse.card(m.card(byMouse));
        const QPointF grab = m.points.first() - QPointF(card->left(), card->top());
        for (QPointF &p : m.points)
            p = resolve(byMouse, p, grab);
        play(byMouse, m);
        QVERIFY2(byKeys.form.keyPlay()->carriedCard() < 0, qPrintable(step.keys));
        const QString d = TableState::difference(TableState::of(byMouse), TableState::of(byKeys));
        QVERIFY2(d.isEmpty(), qPrintable(step.keys + QStringLiteral(": ") + d));
        QCOMPARE(byKeys.outside.messages, byMouse.outside.messages);
    }
}

// Dealt from card 51 down: the face-up cards of rows 1..7 are 51, 44, 38,
// 33, 29, 26, 24; row 4 holds 48, 42, 37, 33 at 1920, 1970, 2020, 2070, row 3
// 49, 43, 38 down to 2020, row 5 47, 41, 36, 32, 29 down to 2120.
void Keyboard::focusMovesOnTheDealtTable_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("card"); // -1: the deck's top card
    QTest::newRow("Home") << "Home" << -1;
    QTest::newRow("1") << "1" << 51;
    QTest::newRow("2") << "2" << 44;
    QTest::newRow("3") << "3" << 38;
    QTest::newRow("4") << "4" << 33;
    QTest::newRow("5") << "5" << 29;
    QTest::newRow("6") << "6" << 26;
    QTest::newRow("7") << "7" << 24;
    QTest::newRow("up the row") << "4 Up" << 37;
    QTest::newRow("up to the row's top") << "4 Up Up Up" << 48;
    QTest::newRow("up from the row to the deck") << "4 Up Up Up Up" << -1;
    QTest::newRow("left, nearest in height") << "4 Left" << 38;
    // Cards are found where they show: row 4's face-up card, at 2070 and
    // seen whole, is nearest in height to row 5's, at 2120.
    QTest::newRow("right, nearest in height") << "4 Right" << 29;
    QTest::newRow("right along the strips") << "4 Up Up Right" << 41;
    QTest::newRow("down, to the next row's lower card") << "4 Down" << 29;
    QTest::newRow("down the row") << "4 Up Up Down" << 37;
    QTest::newRow("down from the deck") << "Home Down" << 51;
    // Left and right keep to the line of the deck and the slots, empty here.
    QTest::newRow("right from the deck goes nowhere") << "Home Right" << -1;
    QTest::newRow("left from row 1 goes nowhere") << "1 Left" << 51;
}

void Keyboard::focusMovesOnTheDealtTable()
{
    QFETCH(QString, keys);
    QFETCH(int, card);
    TestGame g;
    const TableState before = TableState::of(g);
    ::keys(g, keys);
    QCOMPARE(focused(g), card < 0 ? g.topOfDeck() : card);
    // Moving the focus plays nothing.
    COMPARE_STATE(before, TableState::of(g));
    for (int i = 0; i < 52; ++i)
        QCOMPARE(g.card(i)->hasKeyFocus(), i == focused(g));
}

void Keyboard::anEmptyRowKeepsTheFocus()
{
    TestGame g;
    keys(g, "1 Return");
    QCOMPARE(caption(g.card(51)), QStringLiteral("stacked"));
    // The card sent off row 1 keeps the focus, on its slot.
    QCOMPARE(focused(g), 51);
    QVERIFY(g.card(51)->showsFocusRing());
    keys(g, "1");
    QCOMPARE(focused(g), 51);
    keys(g, "2 1");
    QCOMPARE(focused(g), 44);
    keys(g, "Home 1");
    QCOMPARE(focused(g), g.topOfDeck());
}

void Keyboard::carriedAcrossEveryKindOfDropPlace()
{
    TestGame g;
    MainWindow &f = g.form;
    keys(g, "Home Space");
    const int i = focused(g);
    CardStandIn *card = g.card(i);
    QCOMPARE(f.keyPlay()->carriedCard(), i);
    QVERIFY(card->face() != 0);
    const QString name = cardAccessibleName(*card);

    struct Expect { QString keys; float left, top; QString said; bool red; };
    const float labelLeft = f.label()->left() + 300 - 1080, labelTop = f.label()->top() + 300 - 1440;
    const QList<Expect> way = {
        {"Right", f.slotLeft(3), 240, "over the Diamonds slot", false},
        {"Right", f.slotLeft(2), 240, "over the Clubs slot", false},
        {"Right Right", f.slotLeft(0), 240, "over the Spades slot", false},
        {"Down", labelLeft, labelTop, "over Put on bottom of deck", true},
        // Row 7 ends at 2220. The pointer goes to whole pixels: row 6's end
        // at 2470, with the grab point 720 lower, is 212.7 pixels down, so
        // the card comes to 2475.
        {"Left", 7680, 2520, "over row 7", false},
        {"Left", 6480, 2475, "over row 6", false},
        {"1", 480, 2220, "over row 1", false},
        {"Home", 480, 240, "over the deck", false},
        {"Down", 480, 2220, "over row 1", false},
        {"Up", 480, 240, "over the deck", false},
        // Nothing lies left of the deck or above it, nor right of the label
        // or below it.
        {"Left Up", 480, 240, "over the deck", false},
        {"7 Right", labelLeft, labelTop, "over Put on bottom of deck", true},
        {"Right Down", labelLeft, labelTop, "over Put on bottom of deck", true},
        // Up to the place above that is nearest in x.
        {"Up", f.slotLeft(0), 240, "over the Spades slot", false},
        // The Diamonds slot lies over row 7 in this window.
        {"Left Left Left Down", 7680, 2520, "over row 7", false},
    };
    for (const Expect &e : way) {
        keys(g, e.keys);
        QCOMPARE(card->left(), e.left);
        QCOMPARE(card->top(), e.top);
        QCOMPARE(spoken(card), e.said);
        QCOMPARE(f.label()->backColour() == Red, e.red);
        QCOMPARE(f.game().drag().dragging, true);
        QCOMPARE(caption(card), QStringLiteral("Golly"));
        QCOMPARE(focused(g), i);
        QVERIFY(card->showsFocusRing());
    }
    // Back where it was picked up, let go there: on top of the deck, face up.
    keys(g, "Escape");
    QCOMPARE(f.keyPlay()->carriedCard(), -1);
    QCOMPARE(card->left(), 480);
    QCOMPARE(card->top(), 240);
    QCOMPARE(caption(card), QStringLiteral("Golly"));
    QCOMPARE(f.game().drag().dragging, false);
    QCOMPARE(g.topOfDeck(), i);
    QCOMPARE(spoken(card), QStringLiteral("deck, 24 cards"));
    QCOMPARE(cardAccessibleName(*card), name);
    QCOMPARE(f.game().slotCount(0) + f.game().slotCount(1) + f.game().slotCount(2) + f.game().slotCount(3), 0);

    // Let go on the label, it goes under the deck, and the keys stay on the
    // deck's top card, which is what can be seen there.
    keys(g, "Space Right Right Right Right Down Space");
    QCOMPARE(card->face(), short(0));
    QCOMPARE(caption(card), QStringLiteral("Golly"));
    QCOMPARE(f.label()->backColour(), f.labelColour());
    QVERIFY(focused(g) != i);
    QCOMPARE(focused(g), g.topOfDeck());
}

void Keyboard::escapePutsARowBack()
{
    TestGame g;
    MainWindow &f = g.form;
    // Row 6 to row 7 and back: the face-up card of row 7 is first put on row 6.
    keys(g, "7 Space 6 Space");
    QCOMPARE(caption(g.card(24)), QStringLiteral("row6"));
    QCOMPARE(caption(g.card(26)), QStringLiteral("row6"));
    keys(g, "6 Up S-Space");
    QCOMPARE(f.keyPlay()->carriedCard(), 26);
    QCOMPARE(Labels::of(f.game().drag().row), QStringLiteral("row6"));
    const float top24 = g.card(24)->top(), top26 = g.card(26)->top();
    keys(g, "Right");
    // Both move, row 7's last card at 2170 once 24 left it: 26 lies 300 below.
    QCOMPARE(g.card(26)->left(), 7680);
    QCOMPARE(g.card(26)->top(), 2470);
    QCOMPARE(g.card(24)->top() - g.card(26)->top(), top24 - top26);
    QCOMPARE(spoken(g.card(26)), QStringLiteral("over row 7"));
    keys(g, "Escape");
    QCOMPARE(g.card(26)->left(), 6480);
    QCOMPARE(g.card(26)->top(), top26);
    QCOMPARE(g.card(24)->left(), 6480);
    QCOMPARE(g.card(24)->top(), top24);
    QCOMPARE(caption(g.card(24)), QStringLiteral("row6"));
    QCOMPARE(f.game().drag().dragging, false);
    QCOMPARE(spoken(g.card(26)), QStringLiteral("row 6, 6 of 7"));

    // Taken by its front card, the row goes with its highest card, 26, below
    // row 7's end at 2170 + 300, and the front card as far below that as before.
    keys(g, "6 S-Space Right");
    QCOMPARE(f.keyPlay()->carriedCard(), 24);
    QCOMPARE(g.card(26)->top(), 2470);
    QCOMPARE(g.card(24)->top() - g.card(26)->top(), top24 - top26);
    keys(g, "Space");
    for (int i : {24, 26}) {
        QCOMPARE(caption(g.card(i)), QStringLiteral("row7"));
        QCOMPARE(g.card(i)->left(), 7680);
    }
}

void Keyboard::aMenuTakingTheKeysPutsTheCardBack()
{
    TestGame g;
    keys(g, "1 Space Right");
    QCOMPARE(g.card(51)->left(), 1680);
    QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(g.form.table(), &out);
    QTRY_COMPARE(g.form.keyPlay()->carriedCard(), -1);
    QCOMPARE(g.card(51)->left(), 480);
    QCOMPARE(g.card(51)->top(), 1920);
    QCOMPARE(caption(g.card(51)), QStringLiteral("row1"));
    QCOMPARE(g.form.game().drag().dragging, false);
}

void Keyboard::aMenuClosedGivesTheKeysBack_data()
{
    QTest::addColumn<bool>("clicked");
    QTest::addColumn<int>("closedBy");
    QTest::newRow("Alt+M, Escape") << false << int(Qt::Key_Escape);
    QTest::newRow("a click on Menu, Escape") << true << int(Qt::Key_Escape);
    QTest::newRow("Alt+M, Alt") << false << int(Qt::Key_Alt);
    QTest::newRow("Alt+M, a click on the felt") << false << 0;
}

// Qt's menu bar keeps the keys after Escape, its title lit, until a second
// Escape; the table must have them back at once.
void Keyboard::aMenuClosedGivesTheKeysBack()
{
    QFETCH(bool, clicked);
    QFETCH(int, closedBy);
    TestGame g;
    QMenuBar *bar = g.form.menuBar();
    QAction *menu = g.form.menuItem(QStringLiteral("MnuMnu"));
    QVERIFY(menu);
    if (clicked)
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu).center());
    else
        QTest::keyClick(&g.form, Qt::Key_M, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    if (closedBy)
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key(closedBy));
    else
        QTest::mouseClick(QApplication::activePopupWidget(), Qt::LeftButton, {},
                          QApplication::activePopupWidget()->mapFromGlobal(g.form.table()->mapToGlobal(QPoint(600, 400))));
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // The offscreen platform leaves no window active once the popup is
    // gone: the window's own focus tells where the keys go.
    QTRY_COMPARE(g.form.focusWidget(), g.form.table());
    keys(g, "3");
    QCOMPARE(focused(g), 38);
}

void Keyboard::ringOnlyOnceAKeyIsUsed()
{
    TestGame g;
    const int deck = g.topOfDeck();
    QCOMPARE(focused(g), deck);
    QVERIFY(!g.card(deck)->showsFocusRing());
    keys(g, "4");
    QVERIFY(g.card(33)->showsFocusRing());
    QVERIFY(!g.card(deck)->hasKeyFocus());
    // The mouse hides it and takes the keys along to the card it pressed.
    mouse::doubleClick(g.card(51));
    QCOMPARE(focused(g), 51);
    QVERIFY(!g.card(51)->showsFocusRing());
    QVERIFY(!g.card(33)->hasKeyFocus());
    keys(g, "2");
    QCOMPARE(focused(g), 44);
    QVERIFY(g.card(44)->showsFocusRing());
}

// The ring's bands are whole device pixels of one colour each, with no
// blended pixel between them, at every ratio the suite runs (1, 1.5, 2), also
// as the window shows it: row 2's card at 1970 twips starts half a device
// pixel into one at 1.5.
void Keyboard::ringIsSharp()
{
    TestGame g;
    const QRgb yellow = qRgb(255, 214, 10), black = qRgb(0, 0, 0);
    CardStandIn *card = g.card(44);
    const qreal dpr = card->devicePixelRatioF();
    // The card is 72 pixels wide at ratio 1: its bands are 2, 2 and 1 pixel
    // wide, and grow with the device pixels of the card.
    const QMap<qreal, QPair<int, int>> widths = {{1, {2, 1}}, {1.5, {3, 1}}, {2, {4, 2}}};
    QVERIFY2(widths.contains(dpr), qPrintable(QString::number(dpr)));
    const int band = widths[dpr].first, line = widths[dpr].second;
    const QImage before = g.form.table()->grab().toImage();
    keys(g, "2");
    const QImage shot = g.form.table()->grab().toImage();
    QCOMPARE(shot.devicePixelRatio(), dpr);

    // From outside the card inwards along the middle of each edge: felt or
    // the card before, then `band` pixels of yellow, `band` of black, `line`
    // of yellow, then the card as it was: the ring lies outside its edge.
    const QRectF r(QPointF(card->geometry().topLeft()) * dpr, QSizeF(card->size()) * dpr);
    const int midX = int(r.center().x()), midY = int(r.center().y());
    const int out = 2 * band + line + 2;
    struct Edge { QPoint from; QPoint step; };
    const QList<Edge> edges = {
        {{qRound(r.left()) - out, midY}, {1, 0}},
        {{qRound(r.right()) + out - 1, midY}, {-1, 0}},
        {{midX, qRound(r.top()) - out}, {0, 1}},
        {{midX, qRound(r.bottom()) + out - 1}, {0, -1}},
    };
    for (const Edge &e : edges) {
        QPoint at = e.from;
        int guard = 0;
        while (shot.pixel(at) != yellow && ++guard < 8) {
            QVERIFY2(shot.pixel(at) == before.pixel(at), "a pixel outside the ring changed");
            at += e.step;
        }
        for (int d = 0; d < band; ++d, at += e.step)
            QCOMPARE(shot.pixel(at), yellow);
        for (int d = 0; d < band; ++d, at += e.step)
            QCOMPARE(shot.pixel(at), black);
        for (int d = 0; d < line; ++d, at += e.step)
            QCOMPARE(shot.pixel(at), yellow);
        QVERIFY(r.contains(at));
        QCOMPARE(shot.pixel(at), before.pixel(at));
    }
    // Moving the focus on takes the ring along.
    keys(g, "3");
    const QImage after = g.form.table()->grab().toImage();
    QVERIFY(after.pixel(qRound(r.left()) - 1, midY) != yellow);
}

void Keyboard::cardsOfferPressAndDoubleClick()
{
    TestGame byAction, byKeys;
    auto actions = [&](int i) {
        return QAccessible::queryAccessibleInterface(byAction.card(i))->actionInterface();
    };
    QVERIFY(actions(51));
    QCOMPARE(actions(51)->actionNames(),
             QStringList({QAccessibleActionInterface::pressAction(), QStringLiteral("Double-click")}));

    // Double-click on row 1's card; press on row 2's, then press again to let go.
    actions(51)->doAction(QStringLiteral("Double-click"));
    keys(byKeys, "1 Return");
    COMPARE_STATE(TableState::of(byKeys), TableState::of(byAction));
    actions(44)->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(byAction.form.keyPlay()->carriedCard(), 44);
    actions(44)->doAction(QAccessibleActionInterface::pressAction());
    keys(byKeys, "2 Space Space");
    COMPARE_STATE(TableState::of(byKeys), TableState::of(byAction));
    QVERIFY(QAccessible::queryAccessibleInterface(byAction.card(44))->state().focusable);
}

void Keyboard::aZoomWhileCarryingKeepsThePlace_data()
{
    QTest::addColumn<QString>("carry");
    QTest::addColumn<QList<int>>("zooms");
    QTest::addColumn<QString>("lands");
    const int plus = Qt::Key_Plus, minus = Qt::Key_Minus, screen = Qt::Key_0;
    QTest::newRow("Spades, larger") << "Right Right Right Right" << QList<int>{plus} << "on the Spades slot";
    QTest::newRow("Spades, larger and back") << "Right Right Right Right" << QList<int>{plus, plus, minus}
                                             << "on the Spades slot";
    QTest::newRow("Clubs") << "Right Right" << QList<int>{plus} << "on the Clubs slot";
    QTest::newRow("Hearts, the screen's") << "Right Right Right" << QList<int>{plus, screen} << "on the Hearts slot";
    QTest::newRow("Diamonds") << "Right" << QList<int>{plus, plus} << "on the Diamonds slot";
    QTest::newRow("the label") << "7 Right" << QList<int>{plus} << "deck";
    QTest::newRow("row 5") << "5" << QList<int>{plus} << "row 5";
}

// Ctrl+Plus, Ctrl+Minus or Ctrl+0 between carrying a card and letting it
// go: it is still over the place it was said to be over, lies in the window,
// and lands there.
void Keyboard::aZoomWhileCarryingKeepsThePlace()
{
    QFETCH(QString, carry);
    QFETCH(QList<int>, zooms);
    QFETCH(QString, lands);
    TestGame g;
    g.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&g.form));
    keys(g, "Home Space " + carry);
    const int i = g.form.keyPlay()->carriedCard();
    QVERIFY(i >= 0);
    const QString over = spoken(g.card(i));
    for (int key : zooms) {
        const int was = g.form.table()->scale().steps();
        QTest::keyClick(g.form.table(), Qt::Key(key), Qt::ControlModifier);
        QCoreApplication::processEvents();
        if (key != Qt::Key_0)
            QVERIFY(g.form.table()->scale().steps() != was);
        QCOMPARE(g.form.keyPlay()->carriedCard(), i);
        QCOMPARE(spoken(g.card(i)), over);
        QVERIFY(g.form.table()->rect().contains(g.card(i)->geometry()));
    }
    keys(g, "Space");
    QCOMPARE(placeWords(Places::placeOf(g.model(i), g.form.tableWidth())), lands);
}

// A left drag with the mouse while the keys carry a card: no card moves
// but the carried one, and Escape puts that back.
void Keyboard::theMouseMovesNothingWhileKeysCarry()
{
    TestGame g;
    keys(g, "Home Space Right Right");
    const int i = g.form.keyPlay()->carriedCard();
    QVERIFY(i >= 0);
    const TableState before = TableState::of(g);
    CardStandIn *other = g.card(38);
    const float x = g.model(38).left + 500, y = g.model(38).top + 500;
    mouse::press(other, Qt::LeftButton, x, y);
    for (int step = 1; step <= 5; ++step)
        mouse::move(other, Qt::LeftButton, x + 750 * step, y + 750 * step);
    mouse::release(other, Qt::LeftButton, x + 3750, y + 3750);
    COMPARE_STATE(before, TableState::of(g));
    QCOMPARE(g.form.keyPlay()->carriedCard(), i);
    keys(g, "Escape");
    QCOMPARE(g.model(38).left, 2880.0f);
    QCOMPARE(g.model(38).top, 2020.0f);
    QCOMPARE(g.model(i).left, Places::DeckLeft);
    QCOMPARE(g.model(i).top, Places::DeckTop);
}

QTEST_MAIN(Keyboard)
#include "tst_keyboard.moc"
