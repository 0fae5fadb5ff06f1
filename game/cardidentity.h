// SPDX-License-Identifier: MIT
// cardidentity.h: what a card is, apart from where it lies: its suit and rank, and their words.
#pragma once

#include <cstdint>

namespace CardIdentity {

enum Suit : std::int16_t { Diamonds = 0, Hearts = 1, Clubs = 2, Spades = 3 };

constexpr bool isSuit(int suit) { return suit >= 0 && suit <= 3; }

// By suit code; the slot frames carry these words too.
inline const char *suitWord(int suit)
{
    static const char *const words[4] = {"Diamonds", "Hearts", "Clubs", "Spades"};
    return isSuit(suit) ? words[suit] : "";
}

// By rank 1..13, as the Wish items and a screen reader name them.
inline const char *rankWord(int rank)
{
    static const char *const words[13] = {"Ace", "Deuce", "Trey", "Four", "Five", "Six", "Seven",
                                          "Eight", "Nine", "Ten", "Jack", "Queen", "King"};
    return rank >= 1 && rank <= 13 ? words[rank - 1] : "";
}

} // namespace CardIdentity
