// SPDX-License-Identifier: MIT
// moveboundary.h: where one of the player's moves ends and the next begins.
#pragma once

#include "game/game.h"
#include "game/history.h"

#include <cstdint>
#include <optional>

// One of the player's operations on the game, as the history counts it.
struct Operation
{
    enum Kind : std::uint8_t { Press, Drag, Release, DoubleClick, Command };
    Kind kind = Command;
    int card = -1;                              // the card under the pointer, for a gesture
    Button button = NoButton;                   // pressed or let go
    MoveInfo::Kind move = MoveInfo::Gesture;    // a gesture's, or which command

    static Operation press(int card, Button button) { return {Press, card, button}; }
    static Operation drag(int card) { return {Drag, card}; }
    static Operation release(int card, Button button) { return {Release, card, button}; }
    static Operation doubleClick(int card) { return {DoubleClick, card}; }
    static Operation command(MoveInfo::Kind kind) { return {Command, -1, NoButton, kind}; }
};

// A move, as a player counts them, runs from a press on a card to the
// release that lets go of the last button held; the second click of a
// double-click goes on with the move its first click made. Each command,
// and a pointer move or a release with nothing pressed, is a move of its
// own. A move that changes nothing but what its press left of the drag is
// none. A move whose release never comes, because a menu or a box took it,
// ends when it is taken.
//
// Told of every operation just before and just after the game carries it
// out, it keeps each move in the history.
class MoveBoundary
{
public:
    explicit MoveBoundary(History &history) : m_history(history) {}

    void before(const Operation &op, const Game &game);
    void after(const Operation &op, const Game &game);
    // The release of what is pressed will not come: the move ends as the
    // game is now.
    void interrupted(const Game &game);
    // The game said "YouWon!" during the move under way.
    void saidYouWon();
    // A move is under way: a press (or a double-click) waits for its release.
    bool open() const { return m_before.has_value(); }

private:
    // Keeps the move under way in the history, unless it changed nothing.
    void closeMove(const Game &game, int releasedCard);

    History &m_history;
    std::optional<Game> m_before; // the game as the move under way found it
    MoveInfo m_move;
    Buttons m_held = NoButton; // pressed and not yet let go
    // The move last kept ended with the release of this card, and nothing
    // has happened since: a double-click on it goes on with that move, if
    // it is still the history's last.
    int m_releasedCard = -1;
};
