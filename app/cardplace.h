// SPDX-License-Identifier: MIT
// cardplace.h: where a card lies, as a player sees the table.
#pragma once

#include "game/game.h"

#include <QLatin1String>
#include <QString>

#include <cmath>

namespace Places {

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

// The row or slot or deck it lies in; a slot or the deck also needs the card
// to lie there, since Kick Table Over scatters cards whatever they lie in. A
// card on a slot is on the slot it lies on, which need not be its suit's.
inline Place placeOf(const Card &card, float tableWidth)
{
    if (const int k = card.lie.rowNumber())
        return {Place::Row, k};
    if (card.lie.kind == Lie::Stacked) {
        for (int j = 0; j < 4; ++j)
            if (liesAt(card.left, card.top, SlotLeft(j, tableWidth), SlotTop))
                return {Place::Slot, j};
    }
    if ((card.lie.kind == Lie::Deck || card.lie.kind == Lie::PutUnder) && liesAt(card.left, card.top, DeckLeft, DeckTop))
        return {Place::Deck, 0};
    return {Place::Loose, 0};
}

// A place in the player's words, the one way every sentence says it: where a
// card lies ("row 4", "deck", "on the Spades slot", "loose on the table"), or
// where a move took it ("row 4", "the deck", "the Spades slot", "the table").
enum class Said { Lying, Reached };
inline QString placeWords(Place place, Said said = Said::Lying)
{
    const bool lying = said == Said::Lying;
    switch (place.kind) {
    case Place::Row:
        return QStringLiteral("row %1").arg(place.number);
    case Place::Slot:
        return (lying ? QStringLiteral("on the ") : QStringLiteral("the "))
                + QLatin1String(suitWord(suitOfSlot(place.number))) + QStringLiteral(" slot");
    case Place::Deck:
        return lying ? QStringLiteral("deck") : QStringLiteral("the deck");
    case Place::Loose:
        break;
    }
    return lying ? QStringLiteral("loose on the table") : QStringLiteral("the table");
}

} // namespace Places
