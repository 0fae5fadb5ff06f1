// SPDX-License-Identifier: MIT
// history.h: the moves of a run, to be taken back and made again.
//
// A whole game fits in a snapshot of under a kilobyte of plain numbers; the
// history keeps the newest one whole and, for every move, only the bytes in
// which the snapshots on either side of it differ.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// What a card is and where it lies, in the game's own terms.
struct CardSnapshot
{
    float left;
    float top;
    std::int8_t rank;  // 1..13; 0 while it has no identity
    std::int8_t suit;  // 0..3, kept from before while it has none
    std::int8_t face;  // the rank while face up, 0 face down
    std::int8_t lie;   // where it lies, in the game's own code
};

// The table and the record at one moment. Plain bytes with no padding, so
// that two snapshots of the same game are the same bytes.
struct GameSnapshot
{
    // The cards back to front, then how many of them lie behind the table's
    // outlines and label. Unused places hold 0xff.
    static constexpr int StackSize = 64;

    CardSnapshot cards[52];
    std::uint8_t stacking[StackSize];
    std::int32_t counts[4]; // by slot: Spades, Hearts, Clubs, Diamonds
    std::int32_t lowestTop;
    float grabX;
    float grabY;
    // The width the table had, since a resize puts stacked cards on their
    // own suit's slot and a snapshot of another width did not see it.
    float tableWidth;
    std::uint8_t drawn[8]; // bit rank * 4 + suit: handed out in this deal
    std::int8_t pickRank;
    std::int8_t pickSuit;
    std::int8_t wishPercent;
    std::int8_t dragRow; // what a row drag takes along, coded as a card's lie
    bool wishGranted;
    bool dragging;
    bool rightPress;
    bool labelLit;

    // All zero, nothing stacked.
    GameSnapshot();

    bool isDrawn(int rank, int suit) const { return drawn[(rank * 4 + suit) / 8] >> ((rank * 4 + suit) % 8) & 1; }
    void setDrawn(int rank, int suit, bool on);

    // The same game, every byte of it.
    bool operator==(const GameSnapshot &o) const;
    bool operator!=(const GameSnapshot &o) const { return !(*this == o); }
    // The same game as a player sees it and plays on: everything but what
    // the last press left of the drag (its grab point, which button, the
    // dragged row, whether a drag is under way) and the table's width.
    bool sameGame(const GameSnapshot &o) const;
};

// One move as the player made it, to say what was taken back.
struct MoveInfo
{
    enum Kind : std::uint8_t { Gesture, Deal, Kick, Wish, Odds };
    Kind kind = Gesture;
    std::int8_t card = -1; // the card pressed, for a gesture
    bool won = false;      // the move said "YouWon!"
};

class History
{
public:
    // The run starts here; nothing before it can be undone.
    explicit History(const GameSnapshot &start);

    // A move that left the game as `after`. Moves that could have been
    // redone are dropped. Whatever changed since the last move without being
    // one (a click that only moved the drag's grab point, a resize) is taken
    // back with this move.
    void record(const GameSnapshot &after, MoveInfo info);
    // The last move went on and left the game as `after`.
    void amendLast(const GameSnapshot &after, MoveInfo info);

    bool canUndo() const { return m_at > 0; }
    bool canRedo() const { return m_at < m_moves.size(); }
    // The move that the next undo or redo would take.
    MoveInfo undoable() const { return m_moves[m_at - 1].info; }
    MoveInfo redoable() const { return m_moves[m_at].info; }

    // The game as it was before the last move, when the game now is `live`.
    GameSnapshot undo(const GameSnapshot &live);
    // The game as it was after the move last undone.
    GameSnapshot redo(const GameSnapshot &live);

    std::size_t moveCount() const { return m_moves.size(); }
    // What the history holds on the heap and in itself, in bytes.
    std::size_t bytes() const;

private:
    struct Move
    {
        // Runs of the two snapshots' bytes XORed together: a varint count
        // of bytes alike, a varint length, then that many bytes.
        std::vector<std::uint8_t> patch;
        MoveInfo info;
    };

    // The game after the m_at-th move is now `state`: when the game has
    // changed since that move without a move, a redo brings back the game
    // as it was at the undo, not as the move left it.
    void settle(const GameSnapshot &state);
    // Across the move before m_at (back) or after it, from the game `live`.
    GameSnapshot step(const GameSnapshot &live, bool back);

    std::vector<Move> m_moves;
    std::size_t m_at = 0;   // moves made and not undone
    GameSnapshot m_current; // after the m_at-th move
};

// What an undo or redo across a move other than Deal keeps of the game as it
// is now: an identity once drawn stays its card's, face down where the
// earlier game had none.
void keepIdentities(GameSnapshot &target, const GameSnapshot &live);
