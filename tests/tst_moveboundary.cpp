// SPDX-License-Identifier: MIT
// tst_moveboundary.cpp: where one move ends and the next begins, with no window: operations
// played on a game as the view plays them, and the moves the history keeps.
#include "game/gamesetup.h"
#include "game/history.h"
#include "game/moveboundary.h"

#include <QTest>

#include <cmath>
#include <deque>
#include <functional>
#include <vector>

namespace {

// The deal from a script, every draw after it from a sequence that never
// repeats a value, so that a draw for a taken identity tries another.
class Quiet : public Outside
{
public:
    float nextRandom() override
    {
        if (scripted.empty()) {
            m_next = std::fmod(m_next + 0.6180339f, 1.0f);
            return m_next;
        }
        const float r = scripted.front();
        scripted.pop_front();
        return r;
    }
    void reseedFromClock() override {}
    void openAddress(const QString &) override {}
    void setPointer(Pointer) override {}

    std::deque<float> scripted;

private:
    float m_next = 0;
};

// The cards a sequence plays with, found on the dealt table by where they lie.
enum Who { RowOne, RowTwo, RowSeven, FaceDown, DeckTop };

// One thing the player does: an operation on the game, or a menu or a box
// taking the mouse, or Ctrl+Z.
struct Step
{
    enum Kind { Play, Interrupt, Undo };
    Kind kind = Play;
    Operation op{};
    Who who = RowOne;
    float dx = 0; // a drag: how far right the pointer goes, in twips
    int tenths = 0; // Wish%
};

Step press(Who who, Button button = LeftButton) { return {Step::Play, Operation::press(-1, button), who}; }
Step drag(Who who, float dx) { return {Step::Play, Operation::drag(-1), who, dx}; }
Step release(Who who, Button button = LeftButton) { return {Step::Play, Operation::release(-1, button), who}; }
Step doubleClick(Who who) { return {Step::Play, Operation::doubleClick(-1), who}; }
Step command(MoveInfo::Kind kind, int tenths = 0)
{
    Step s{Step::Play, Operation::command(kind)};
    s.tenths = tenths;
    return s;
}
Step interrupt() { return {Step::Interrupt}; }
Step undo() { return {Step::Undo}; }

using Steps = std::vector<Step>;

} // namespace

Q_DECLARE_METATYPE(Steps)

namespace {

// A dealt table and its history, and the view's part: each operation told
// to the boundary just before and just after the game carries it out.
struct Run
{
    Run() : game(outside)
    {
        for (int k = 0; k < 7; ++k)
            outside.scripted.insert(outside.scripted.end(), {(float(k) + 0.5f) / 13, 0.1f});
        game.setTableSize(12000, 9000);
        game.start();
        // Row 7's front card, at the front of the table, pressed and let go:
        // the rows' lowest top is measured, as the first release of a run leaves it.
        front = lyingAt(Places::RowLeft(7), Places::dealtTop(7));
        game.press(front, LeftButton, 300, 300);
        game.release(front, LeftButton, 300, 300);
        history.emplace(game);
        boundary.emplace(*history);
        cards[RowOne] = lyingAt(Places::RowLeft(1), Places::dealtTop(1));
        cards[RowTwo] = lyingAt(Places::RowLeft(2), Places::dealtTop(2));
        cards[RowSeven] = front;
        cards[FaceDown] = lyingAt(Places::RowLeft(7), Places::dealtTop(1));
        cards[DeckTop] = game.deckTop();
    }

    int lyingAt(float left, float top) const
    {
        for (int i = 0; i < Game::CardCount; ++i)
            if (game.card(i).left == left && game.card(i).top == top)
                return i;
        return -1;
    }

    void play(const Step &s)
    {
        if (s.kind == Step::Interrupt) {
            boundary->interrupted(game);
            return;
        }
        if (s.kind == Step::Undo) {
            game = history->undo(game);
            return;
        }
        Operation op = s.op;
        const int i = op.kind == Operation::Command ? -1 : cards[s.who];
        op.card = i;
        boundary->before(op, game);
        Changes changes;
        switch (op.kind) {
        case Operation::Press:
            held |= op.button;
            changes = game.press(i, op.button, 300, 300);
            break;
        case Operation::Drag: changes = game.move(i, held, 300 + s.dx, 300); break;
        case Operation::Release:
            held &= ~op.button;
            changes = game.release(i, op.button, 300, 300);
            break;
        case Operation::DoubleClick: changes = game.doubleClick(i); break;
        case Operation::Command:
            switch (op.move) {
            case MoveInfo::Deal: changes = game.deal(); break;
            case MoveInfo::Kick: changes = game.kick(); break;
            case MoveInfo::Wish: changes = game.wish(Places::Hearts, 12); break;
            case MoveInfo::Odds: game.setWishOdds(s.tenths); break;
            case MoveInfo::Gesture: break;
            }
            break;
        }
        if (changes.won())
            boundary->saidYouWon();
        boundary->after(op, game);
    }

    Quiet outside;
    Game game;
    std::optional<History> history;
    std::optional<MoveBoundary> boundary;
    int front = -1;
    int cards[5] = {};
    Buttons held = NoButton;
};

// What a player sees of the table: where each card lies and what it shows.
bool sameSight(const Game &a, const Game &b)
{
    for (int i = 0; i < Game::CardCount; ++i)
        if (a.card(i).left != b.card(i).left || a.card(i).top != b.card(i).top || a.card(i).face != b.card(i).face)
            return false;
    return a.stacking() == b.stacking();
}

} // namespace

class MoveBoundaryTest : public QObject
{
    Q_OBJECT
private slots:
    void fixture()
    {
        const Run r;
        for (int i : r.cards)
            QVERIFY(i >= 0);
        QVERIFY(r.game.card(r.cards[RowOne]).face != 0);
        QCOMPARE(r.game.card(r.cards[FaceDown]).face, 0);
    }

    // The moves a sequence of operations makes, whether one is still under
    // way at its end, and what the last move was; every move undone then
    // gives back the table as dealt.
    void moves_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<int>("moves");
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("last"); // the last move's kind, -1 for none

        const int gesture = MoveInfo::Gesture;
        QTest::newRow("drag to another row") << Steps{press(RowOne), drag(RowOne, 2400), release(RowOne)} << 1
                                             << false << gesture;
        QTest::newRow("two drags") << Steps{press(RowOne), drag(RowOne, 2400), release(RowOne), press(RowTwo),
                                            drag(RowTwo, 3600), release(RowTwo)}
                                   << 2 << false << gesture;
        // As a window system that lost a release delivers it: the button is
        // held, not counted.
        QTest::newRow("the same button pressed twice, let go once")
                << Steps{press(RowOne), press(RowOne), drag(RowOne, 2400), release(RowOne)} << 1 << false << gesture;
        QTest::newRow("drag not yet let go") << Steps{press(RowOne), drag(RowOne, 2400)} << 0 << true << -1;
        QTest::newRow("press and release that change nothing")
                << Steps{press(RowSeven), release(RowSeven)} << 0 << false << -1;
        QTest::newRow("pointer moved with nothing pressed") << Steps{drag(RowOne, 2400)} << 0 << false << -1;

        // Its first click changes nothing, the double-click sends the card up.
        QTest::newRow("double-click")
                << Steps{press(RowSeven), release(RowSeven), doubleClick(RowSeven), release(RowSeven)}
                                      << 1 << false << gesture;
        QTest::newRow("double-click waits for its release")
                << Steps{press(RowSeven), release(RowSeven), doubleClick(RowSeven), drag(RowSeven, 10)} << 0 << true
                << -1;
        // The rules do nothing on a right double-click; its release ends it all the same.
        QTest::newRow("right double-click")
                << Steps{press(RowSeven, RightButton), release(RowSeven, RightButton), doubleClick(RowSeven),
                         release(RowSeven, RightButton)}
                << 0 << false << -1;
        // Its first click turns the deck's card up, a move of its own until
        // the second click goes on with it.
        QTest::newRow("double-click whose first click turns a card")
                << Steps{press(DeckTop), release(DeckTop), doubleClick(DeckTop), release(DeckTop)} << 1 << false
                << gesture;
        QTest::newRow("click that turns a card, then a double-click of another")
                << Steps{press(DeckTop), release(DeckTop), doubleClick(RowOne), release(RowOne)} << 2 << false
                << gesture;
        QTest::newRow("Ctrl+Z between the clicks")
                << Steps{press(DeckTop), release(DeckTop), undo(), doubleClick(DeckTop), release(DeckTop)} << 1
                << false << gesture;

        // The middle button, held, keeps the move open across two clicks
        // that each turn a card up.
        QTest::newRow("middle button held over two clicks")
                << Steps{press(RowOne, MiddleButton), press(DeckTop), release(DeckTop), press(FaceDown),
                         release(FaceDown), release(RowOne, MiddleButton)}
                << 1 << false << gesture;
        QTest::newRow("the same two clicks") << Steps{press(DeckTop), release(DeckTop), press(FaceDown), release(FaceDown)}
                                             << 2 << false << gesture;
        QTest::newRow("middle button still held")
                << Steps{press(RowOne), drag(RowOne, 2400), press(RowOne, MiddleButton), release(RowOne)} << 0
                << true << -1;
        QTest::newRow("middle click") << Steps{press(RowOne, MiddleButton), release(RowOne, MiddleButton)} << 0
                                      << false << -1;
        // As the keys make it on a card the right button cannot take.
        QTest::newRow("right press that grabs nothing, then a drag")
                << Steps{press(FaceDown, RightButton), release(FaceDown, RightButton), press(RowOne),
                         drag(RowOne, 2400), release(RowOne)}
                << 1 << false << gesture;
        QTest::newRow("row dragged by the right button")
                << Steps{press(RowTwo, RightButton), drag(RowTwo, 3600), release(RowTwo, RightButton)} << 1 << false
                << gesture;

        // The release goes to a menu: the drag is a move all the same.
        QTest::newRow("interrupted drag")
                << Steps{press(RowOne), drag(RowOne, 1500), interrupt()} << 1 << false << gesture;
        QTest::newRow("interrupted drag, then another")
                << Steps{press(RowOne), drag(RowOne, 1500), interrupt(), press(RowTwo), drag(RowTwo, 3600),
                         release(RowTwo)}
                << 2 << false << gesture;
        QTest::newRow("interrupted press that changed nothing")
                << Steps{press(RowOne, MiddleButton), interrupt(), press(RowSeven), release(RowSeven)} << 0 << false
                << -1;
        QTest::newRow("interrupted double-click")
                << Steps{press(RowOne), release(RowOne), doubleClick(RowOne), interrupt()} << 1 << false << gesture;
        QTest::newRow("focus moved between moves") << Steps{command(MoveInfo::Kick), interrupt()} << 1 << false
                                                   << int(MoveInfo::Kick);

        QTest::newRow("Kick, Deal, wish, Wish%")
                << Steps{command(MoveInfo::Kick), command(MoveInfo::Deal), command(MoveInfo::Wish),
                         command(MoveInfo::Odds, 3)}
                << 4 << false << int(MoveInfo::Odds);
        QTest::newRow("the Wish% it has") << Steps{command(MoveInfo::Odds, 10)} << 0 << false << -1;
        // The deal takes the dragged card's identity along: the move is a Deal.
        QTest::newRow("Deal in the middle of a drag")
                << Steps{press(RowOne), drag(RowOne, 2400), command(MoveInfo::Deal), release(RowOne)} << 1 << false
                << int(MoveInfo::Deal);
    }
    void moves()
    {
        QFETCH(Steps, steps);
        QFETCH(int, moves);
        QFETCH(bool, open);
        QFETCH(int, last);
        Run r;
        const Game dealt = r.game;
        for (const Step &s : steps)
            r.play(s);
        QCOMPARE(int(r.history->moveCount()), moves);
        QCOMPARE(r.boundary->open(), open);
        QCOMPARE(r.history->canUndo() ? int(r.history->undoable().kind) : -1, last);
        if (open)
            return;
        while (r.history->canUndo())
            r.game = r.history->undo(r.game);
        QVERIFY(sameSight(r.game, dealt));
    }

    // The double-click's move keeps the card double-clicked and what the
    // move said; an undo of it takes both clicks back.
    void doubleClickIsOneMove()
    {
        Run r;
        const Game dealt = r.game;
        const int i = r.cards[DeckTop];
        for (const Step &s : {press(DeckTop), release(DeckTop)})
            r.play(s);
        QVERIFY(r.game.card(i).face != 0);
        for (const Step &s : {doubleClick(DeckTop), release(DeckTop)})
            r.play(s);
        QCOMPARE(r.game.card(i).lie.kind, Lie::Stacked);
        QCOMPARE(int(r.history->undoable().card), i);
        r.game = r.history->undo(r.game);
        QCOMPARE(r.game.card(i).face, 0);
        QVERIFY(sameSight(r.game, dealt));
        QVERIFY(!r.history->canUndo());
    }
};

QTEST_APPLESS_MAIN(MoveBoundaryTest)
#include "tst_moveboundary.moc"
