// SPDX-License-Identifier: MIT
// moveboundary.cpp: a move from the first press to the last release.
#include "game/moveboundary.h"

namespace {

// The second press of a double-click, held until the next release: which
// button made it the double-click does not say.
constexpr Buttons DoubleClicked = 8;

} // namespace

void MoveBoundary::before(const Operation &op, const Game &game)
{
    const bool goesOn = op.kind == Operation::DoubleClick && !open() && op.card == m_releasedCard
            && !m_history.canRedo();
    m_releasedCard = -1;
    if (goesOn) {
        // The first click's move, taken up again from where it began.
        m_move = m_history.undoable();
        m_move.card = std::int8_t(op.card);
        m_before = m_history.reopenLast();
    } else if (!open()) {
        m_before = game;
        m_move = MoveInfo{op.move, std::int8_t(op.card), false};
    } else if (op.move == MoveInfo::Deal) {
        // A Deal inside a gesture takes the old game's identities along.
        m_move.kind = MoveInfo::Deal;
    }
    if (op.kind == Operation::Press)
        m_held |= op.button;
    else if (op.kind == Operation::DoubleClick)
        m_held |= DoubleClicked;
    else if (op.kind == Operation::Release)
        m_held &= ~(op.button | DoubleClicked);
}

void MoveBoundary::after(const Operation &op, const Game &game)
{
    if (open() && m_held == NoButton)
        closeMove(game, op.kind == Operation::Release ? op.card : -1);
}

// Only a press is waited for: a command or a move of the pointer ends with
// its own operation, whatever takes the focus in the middle of it.
void MoveBoundary::interrupted(const Game &game)
{
    if (m_held != NoButton)
        closeMove(game, -1);
}

void MoveBoundary::saidYouWon()
{
    if (open())
        m_move.won = true;
}

void MoveBoundary::closeMove(const Game &game, int releasedCard)
{
    const bool kept = !sameGame(*m_before, game);
    if (kept)
        m_history.record(game, m_move);
    m_before.reset();
    m_held = NoButton;
    m_releasedCard = kept ? releasedCard : -1;
}
