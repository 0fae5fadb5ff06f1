// SPDX-License-Identifier: MIT
// gamesnapshot.cpp: the game written down as plain numbers, and laid out again from them.
#include "game/game.h"
#include "game/history.h"

namespace {

// A Lie in one byte: its kind, and its row in the low three bits.
std::int8_t packed(Lie lie)
{
    return std::int8_t(lie.kind << 3 | lie.row);
}

Lie unpacked(std::int8_t code)
{
    return {Lie::Kind(code >> 3), std::int8_t(code & 7)};
}

} // namespace

GameSnapshot Game::snapshot() const
{
    GameSnapshot s;
    for (int i = 0; i < CardCount; ++i) {
        const Card &c = card(i);
        CardSnapshot &cs = s.cards[i];
        cs.left = c.left;
        cs.top = c.top;
        cs.rank = std::int8_t(c.rank);
        cs.suit = std::int8_t(c.suit);
        cs.face = std::int8_t(c.face);
        cs.lie = packed(c.lie);
    }
    for (int k = 0; k < CardCount; ++k)
        s.stacking[k] = std::uint8_t(m_order[std::size_t(k)]);
    s.stacking[CardCount] = std::uint8_t(m_behind);
    for (int j = 0; j < 4; ++j)
        s.counts[j] = m_slotCounts[std::size_t(j)];
    s.lowestTop = m_lowestTop;
    s.grabX = m_drag.grabX;
    s.grabY = m_drag.grabY;
    s.tableWidth = m_width;
    for (int rank = 1; rank <= 13; ++rank)
        for (int suit = 0; suit <= 3; ++suit)
            s.setDrawn(rank, suit, m_drawn[rank][suit]);
    s.pickRank = std::int8_t(m_pickRank);
    s.pickSuit = std::int8_t(m_pickSuit);
    s.wishPercent = std::int8_t(m_wishPercent);
    s.dragRow = packed(m_drag.row);
    s.wishGranted = m_wishGranted;
    s.dragging = m_drag.dragging;
    s.rightPress = m_drag.rightPress;
    s.labelLit = m_labelLit;
    return s;
}

void Game::restore(const GameSnapshot &s)
{
    for (int i = 0; i < CardCount; ++i) {
        const CardSnapshot &cs = s.cards[i];
        Card &c = at(i);
        c.left = cs.left;
        c.top = cs.top;
        c.rank = cs.rank;
        c.suit = cs.suit;
        c.face = cs.face;
        c.lie = unpacked(cs.lie);
    }
    for (int k = 0; k < CardCount; ++k)
        m_order[std::size_t(k)] = std::int8_t(s.stacking[k]);
    m_behind = s.stacking[CardCount];
    for (int j = 0; j < 4; ++j)
        m_slotCounts[std::size_t(j)] = s.counts[j];
    m_lowestTop = s.lowestTop;
    m_drag.grabX = s.grabX;
    m_drag.grabY = s.grabY;
    for (int rank = 0; rank <= 13; ++rank)
        for (int suit = 0; suit <= 3; ++suit)
            m_drawn[rank][suit] = s.isDrawn(rank, suit);
    m_pickRank = s.pickRank;
    m_pickSuit = s.pickSuit;
    m_wishPercent = s.wishPercent;
    m_drag.row = unpacked(s.dragRow);
    m_wishGranted = s.wishGranted;
    m_drag.dragging = s.dragging;
    m_drag.rightPress = s.rightPress;
    m_labelLit = s.labelLit;
    // Stacked cards lie on the slots of the width they were left at; at
    // this width a resize would have put them on their suits' slots.
    if (s.tableWidth != m_width)
        resize(m_width, m_height);
    m_changes = Changes();
}
