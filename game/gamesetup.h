// SPDX-License-Identifier: MIT
// gamesetup.h: a game laid out directly, as tests and benchmarks need tables the rules take long to reach.
#pragma once

#include "game/game.h"

// Not for play: nothing here keeps the record and the cards in step.
struct GameSetup
{
    static Card &card(Game &g, int i) { return g.at(i); }
    static std::int32_t &slotCount(Game &g, int j) { return g.m_slotCounts[std::size_t(j)]; }
    static Drag &drag(Game &g) { return g.m_drag; }
    static bool &drawn(Game &g, int rank, int suit) { return g.m_drawn[rank][suit]; }
    static bool &wishGranted(Game &g) { return g.m_wishGranted; }
    static std::int16_t &pickRank(Game &g) { return g.m_pickRank; }
    static std::int16_t &pickSuit(Game &g) { return g.m_pickSuit; }
    static std::int32_t &lowestTop(Game &g) { return g.m_lowestTop; }
    static void raise(Game &g, int i) { g.toFront(i); }
    static void lower(Game &g, int i) { g.toBack(i); }
};
