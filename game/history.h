// SPDX-License-Identifier: MIT
// history.h: the moves of a run, to be taken back and made again.
//
// A Game is a plain value of about a kilobyte: the history keeps the whole
// game as every move left it.
#pragma once

#include "game/game.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// One move as the player made it, to say what was taken back.
struct MoveInfo
{
    enum Kind : std::uint8_t { Gesture, Deal, Kick, Wish, Odds };
    Kind kind = Gesture;
    std::int8_t card = -1; // the card pressed, for a gesture
    bool won = false;      // the move said "YouWon!"
};

// The same game as a player sees it and plays on: everything but what the
// last press left of the drag (its grab point, which button, the dragged
// row, whether a drag is under way) and the table's size.
bool sameGame(const Game &a, const Game &b);

class History
{
public:
    // The run starts here; nothing before it can be undone.
    explicit History(const Game &start);

    // A move that left the game as `after`. Moves that could have been
    // redone are dropped. Whatever changed since the last move without being
    // one (a click that only moved the drag's grab point, a resize) is taken
    // back with this move.
    void record(const Game &after, MoveInfo info);
    // The last move (there is one) goes on: it is taken out, as if never made, and the
    // game before it given back, to record it again once it ends. The game
    // as the player has it stays as it is.
    Game reopenLast();

    bool canUndo() const { return m_at > 0; }
    bool canRedo() const { return m_at + 1 < m_games.size(); }
    // The move that the next undo or redo would take.
    MoveInfo undoable() const { return m_moves[m_at - 1]; }
    MoveInfo redoable() const { return m_moves[m_at]; }

    // The game as it was before the last move, when the game now is `live`.
    Game undo(const Game &live);
    // The game as it was after the move last undone.
    Game redo(const Game &live);

    std::size_t moveCount() const { return m_moves.size(); }
    // What the history holds on the heap and in itself, in bytes.
    std::size_t bytes() const;

private:
    Game step(const Game &live, bool back);

    // m_games[k] is the game after the k-th move, m_games[0] the start;
    // m_moves[k] is the (k+1)-th move.
    std::deque<Game> m_games;
    std::vector<MoveInfo> m_moves;
    std::size_t m_at = 0; // moves made and not undone
};
