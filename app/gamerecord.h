// SPDX-License-Identifier: MIT
// gamerecord.h: the form-level variables every handler of the game shares.
#pragma once

#include <QString>
#include <QRgb>

#include <cstdint>
#include <climits>

// Booleans of the record are 16-bit, -1 for true, as the game has always had them.
using Boolean = std::int16_t;
constexpr Boolean True = -1;
constexpr Boolean False = 0;

// Everything starts at zero, false or empty, and lives as long as the window.
//
// Note that the four slot counts and LowestTop are 32 bits wide: as 16-bit
// values a long session (32768 landings on one slot) or a card dragged far
// below the window would overflow them.
struct GameRecord
{
    // Raises or lowers a slot count, held at the ends of its range rather than
    // wrapping round.
    static void addToCount(std::int32_t &count, int by)
    {
        const long long next = (long long)count + by;
        count = next > INT32_MAX ? INT32_MAX : next < INT32_MIN ? INT32_MIN : std::int32_t(next);
    }

    // The count of slot j: 0 Spades, 1 Hearts, 2 Clubs, 3 Diamonds; null for
    // any other j.
    std::int32_t *slotCount(int j)
    {
        switch (j) {
        case 0: return &SpadesCount;
        case 1: return &HeartsCount;
        case 2: return &ClubsCount;
        case 3: return &DiamondsCount;
        default: return nullptr;
        }
    }

    std::int16_t PickRank = 0;  // rank 1..13 last drawn or wished
    std::int16_t PickSuit = 0;  // suit 0..3 of that identity
    float GrabX = 0;            // pointer inside the card at the last press, twips
    float GrabY = 0;
    std::int16_t Drawn[14][4] = {}; // (rank, suit): -1 handed out in this deal; rank 0 never marked
    Boolean WishGranted = False;    // a granted wish waits for the next reveal by a press
    QRgb LabelBackColor = 0;        // Label1's own colour, to restore it after red
    std::int16_t WishPercent = 0;   // chance of a wish: 0, 10, ..., 100
    std::int32_t SpadesCount = 0;   // cards counted on slot 0
    std::int32_t ClubsCount = 0;    // slot 2
    std::int32_t HeartsCount = 0;   // slot 1
    std::int32_t DiamondsCount = 0; // slot 3
    Boolean Dragging = False;       // a drag is under way
    QString DragRow;                // label of the cards a right press drags; "nothing" in a single-card drag
    std::int32_t LowestTop = 0;     // greatest Top of any card at the last release, twips
    Boolean RightPress = False;     // the last press was not made with the left button
};
