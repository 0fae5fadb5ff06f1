// SPDX-License-Identifier: MIT
// places.h: the table's places and zones, the suits and their slots, and the
// location labels, each named once.
//
// Everything is in twips of the client area. The slots follow its width and
// so take it as an argument; the deck, the rows and the row line stay put.
// The zone tests are strict: a card exactly on a bound lies in no zone.
#pragma once


#include <QString>

#include <cmath>
#include <cstdint>

namespace Places {

// ---- Suits and slots ---------------------------------------------------------

enum Suit : std::int16_t { Diamonds = 0, Hearts = 1, Clubs = 2, Spades = 3 };

// Slot j = 0..3, counted from the right of the table: Spades, Hearts, Clubs,
// Diamonds. The mapping is its own inverse, so one table serves both ways.
// Anything but a suit code has no slot (-1).
constexpr int slotOfSuit(int suit)
{
    constexpr int slot[4] = {3, 1, 2, 0};
    return suit >= 0 && suit <= 3 ? slot[suit] : -1;
}
constexpr int suitOfSlot(int slot) { return slotOfSuit(slot); }

// By suit code; the slot frames carry these words too.
inline const char *suitWord(int suit)
{
    static const char *const words[4] = {"Diamonds", "Hearts", "Clubs", "Spades"};
    return suit >= 0 && suit <= 3 ? words[suit] : "";
}

// By rank 1..13, as the Wish items and a screen reader name them.
inline const char *rankWord(int rank)
{
    static const char *const words[13] = {"Ace", "Deuce", "Trey", "Four", "Five", "Six", "Seven",
                                          "Eight", "Nine", "Ten", "Jack", "Queen", "King"};
    return rank >= 1 && rank <= 13 ? words[rank - 1] : "";
}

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

// ---- Location labels ----------------------------------------------------------------

// A card's Caption says where it belongs, and the rules compare it exactly.
namespace Labels {

using Places::RowCount;

// On the deck or loose on the table.
inline const QString Golly = QStringLiteral("Golly");
// Just put on the bottom of the deck; the rest of the release normally makes it Golly.
inline const QString PutUnder = QStringLiteral("golly");
// On a slot.
inline const QString Stacked = QStringLiteral("stacked");
// The dragged row of a single-card drag, which no card carries.
inline const QString Nothing = QStringLiteral("nothing");

// "row1".."row7": a face-up card in row k.
inline const QString &row(int k)
{
    static const QString labels[RowCount] = {
            QStringLiteral("row1"), QStringLiteral("row2"), QStringLiteral("row3"), QStringLiteral("row4"),
            QStringLiteral("row5"), QStringLiteral("row6"), QStringLiteral("row7")};
    return labels[k - 1];
}
// "row 2".."row 7", with a blank: a face-down card of the deal, which no
// row label equals, so the row operations never take it along.
inline const QString &dealtRow(int k)
{
    static const QString labels[RowCount] = {
            QStringLiteral("row 1"), QStringLiteral("row 2"), QStringLiteral("row 3"), QStringLiteral("row 4"),
            QStringLiteral("row 5"), QStringLiteral("row 6"), QStringLiteral("row 7")};
    return labels[k - 1];
}
// The row 1..7 a row label or a dealt row label names, else 0.
inline int rowNamed(const QString &caption)
{
    for (int k = 1; k <= RowCount; ++k)
        if (caption == row(k) || caption == dealtRow(k))
            return k;
    return 0;
}
} // namespace Labels

namespace Places {

// ---- A card's place ----------------------------------------------------------------

// Where a card lies, as a player sees the table.
struct Place
{
    enum Kind { Deck, Row, Slot, Loose };
    Kind kind = Loose;
    int number = 0; // the row 1..7 or the slot 0..3
    bool operator==(const Place &o) const { return kind == o.kind && number == o.number; }
    bool operator!=(const Place &o) const { return !(*this == o); }
};

// A card lies at a place when it covers it to within half a pixel of the
// table shown at 1, which is where the game puts it and where a player sees it.
inline bool liesAt(float left, float top, float placeLeft, float placeTop)
{
    constexpr float tolerance = 7.5f;
    return std::fabs(left - placeLeft) < tolerance && std::fabs(top - placeTop) < tolerance;
}

// The label says row or slot or deck; a slot or the deck also needs the card
// to lie there, since Kick Table Over scatters cards under any label. A card
// on a slot is on the slot it lies on, which need not be its suit's.
inline Place placeOf(const QString &caption, float left, float top, float scaleWidth)
{
    if (const int k = Labels::rowNamed(caption))
        return {Place::Row, k};
    if (caption == Labels::Stacked) {
        for (int j = 0; j < 4; ++j)
            if (liesAt(left, top, SlotLeft(j, scaleWidth), SlotTop))
                return {Place::Slot, j};
    }
    if ((caption == Labels::Golly || caption == Labels::PutUnder) && liesAt(left, top, DeckLeft, DeckTop))
        return {Place::Deck, 0};
    return {Place::Loose, 0};
}

} // namespace Places
