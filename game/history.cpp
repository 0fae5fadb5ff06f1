// SPDX-License-Identifier: MIT
// history.cpp: whole games, one for every move.
#include "game/history.h"

bool sameGame(const Game &a, const Game &b)
{
    if (!a.sameTable(b) || a.lowestTop() != b.lowestTop() || a.pickRank() != b.pickRank()
        || a.pickSuit() != b.pickSuit() || a.wishPercent() != b.wishPercent() || a.wishGranted() != b.wishGranted())
        return false;
    for (int rank = 1; rank <= 13; ++rank)
        for (int suit = 0; suit <= 3; ++suit)
            if (a.drawn(rank, suit) != b.drawn(rank, suit))
                return false;
    return true;
}

History::History(const Game &start)
{
    m_games.push_back(start);
}

void History::record(const Game &after, MoveInfo info)
{
    m_games.resize(m_at + 1, m_games.front());
    m_moves.resize(m_at);
    m_games.push_back(after);
    m_moves.push_back(info);
    ++m_at;
}

Game History::reopenLast()
{
    --m_at;
    m_games.resize(m_at + 1, m_games.front());
    m_moves.resize(m_at);
    return m_games.back();
}

Game History::undo(const Game &live)
{
    return step(live, true);
}

Game History::redo(const Game &live)
{
    return step(live, false);
}

Game History::step(const Game &live, bool back)
{
    // A redo after this undo brings back the game as it is now, not as the
    // move left it: what changed since without a move comes back with it.
    m_games[m_at] = live;
    const MoveInfo across = back ? m_moves[m_at - 1] : m_moves[m_at];
    m_at = back ? m_at - 1 : m_at + 1;
    Game &target = m_games[m_at];
    // A Deal took the old game's identities with it; undone, they come back.
    if (across.kind != MoveInfo::Deal)
        target.keepIdentitiesOf(live);
    return target;
}

std::size_t History::bytes() const
{
    // A game is larger than a block of the deque: each is a block of its
    // own, with malloc's header, and a pointer in the deque's map.
    constexpr std::size_t perBlock = 16;
    return sizeof *this + m_games.size() * (sizeof(Game) + perBlock + sizeof(void *))
            + m_moves.capacity() * sizeof(MoveInfo) + perBlock;
}
