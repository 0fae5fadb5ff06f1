// SPDX-License-Identifier: MIT
// places.h: the table's places and zones and the suits' slots, each named once.
//
// Everything is in twips of the client area. The slots follow its width and
// so take it as an argument; the deck, the rows and the row line stay put.
// The zone tests are strict: a card exactly on a bound lies in no zone.
#pragma once

#include "game/cardidentity.h"

#include <cstdint>

namespace Places {

// ---- Suits and slots ---------------------------------------------------------

using CardIdentity::Suit;
using CardIdentity::Diamonds;
using CardIdentity::Hearts;
using CardIdentity::Clubs;
using CardIdentity::Spades;
using CardIdentity::suitWord;
using CardIdentity::rankWord;

// Slot j = 0..3, counted from the right of the table: Spades, Hearts, Clubs,
// Diamonds. The mapping is its own inverse, so one table serves both ways.
// Anything but a suit code has no slot (-1).
constexpr int slotOfSuit(int suit)
{
    constexpr int slot[4] = {3, 1, 2, 0};
    return suit >= 0 && suit <= 3 ? slot[suit] : -1;
}
constexpr int suitOfSlot(int slot) { return slotOfSuit(slot); }

// ---- Places ---------------------------------------------------------------------

// Cards, slots and their frames share one size.
constexpr float CardWidth = 1080;
constexpr float CardHeight = 1440;

constexpr float DeckLeft = 480;
constexpr float DeckTop = 240;

constexpr float SlotTop = 240;
inline float SlotLeft(int j, float scaleWidth) { return scaleWidth - 1260 - 1080 * j; }

constexpr int RowCount = 7;
inline float RowLeft(int k) { return 480 + 1200 * (k - 1); }
// Above it the rows end: the deck and the slots lie there.
constexpr float RowLine = 1900;
// The row zones end here, 600 twips right of the seventh row.
constexpr float RowAreaRight = 8280;

// The outline of the row area; its height follows the client area, ending
// RowAreaBottomGap above the bottom, as long as the client area is high enough.
constexpr float RowAreaLeft = 100;
constexpr float RowAreaTop = 1800;
constexpr float RowAreaWidth = 8790;
constexpr float RowAreaBottomGap = 150;

// The deal lays its layer L (1..7) this low, each 50 twips below the last.
inline float dealtTop(int layer) { return 1920 + 50 * (layer - 1); }

// ---- As created -------------------------------------------------------------------

// Where the window and the table's controls stand when they are made, before
// the first resize moves the slots' outlines, the row area's bottom and the
// label to where they belong.
constexpr float CreatedRowAreaHeight = 6495;
inline float CreatedSlotLeft(int j) { return 7320 - 1080 * j; }
constexpr float CreatedLabelLeft = 1920;
constexpr float CreatedLabelTop = 1080;
// The window restored from maximised: its client area, below the menu bar,
// on the window's screen.
constexpr float RestoredLeft = 1620;
constexpr float RestoredTop = 1980;
constexpr float RestoredWidth = 8460;
constexpr float RestoredHeight = 5805;

// ---- Zones ------------------------------------------------------------------------

// Slot j's zone starts 630 twips left of the slot and ends where the zone of
// slot j - 1 starts, 450 twips right of the slot.
inline float SlotZoneLeft(int j, float scaleWidth) { return scaleWidth - 1890 - 1080 * j; }

// A left release lands the card on slot j while its Left lies inside the
// slot's zone and its Top is less than the slot's top plus the card's own
// height. The Spades zone (j = 0) has no right bound.
inline bool inSlotZone(int j, float scaleWidth, float left, float top, float height)
{
    return left > SlotZoneLeft(j, scaleWidth) && (j == 0 || left < SlotZoneLeft(j - 1, scaleWidth))
            && top < SlotTop + height;
}

// A release below the row line joins row k while the card's Left lies
// between the rows' halfway marks; the outer bounds are 0 and RowAreaRight.
inline bool inRowZone(int k, float left, float top)
{
    const float from = k == 1 ? 0 : RowLeft(k) - 600;
    const float to = k == RowCount ? RowAreaRight : RowLeft(k) + 600;
    return left > from && left < to && top > RowLine;
}

// Above the row line or right of the row zones: where no row can be taken up
// or joined.
inline bool outsideRows(float left, float top) { return top < RowLine || left >= RowAreaRight; }

// The label "Put on bottom of deck", as created; it stands in the bottom right corner.
constexpr float LabelWidth = 735;
constexpr float LabelHeight = 615;
inline float LabelLeft(float scaleWidth, float labelWidth) { return scaleWidth - labelWidth; }
inline float LabelTop(float scaleHeight, float labelHeight) { return scaleHeight - labelHeight; }
// A card lies over the label when its right edge is beyond the label's left
// edge and its bottom edge below the label's top; a card dragged off beyond
// the bottom right corner still counts.
inline bool overLabel(float cardRight, float cardBottom, float labelLeft, float labelTop)
{
    return cardRight > labelLeft && cardBottom > labelTop;
}

} // namespace Places
