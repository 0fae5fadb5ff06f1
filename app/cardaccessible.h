// SPDX-License-Identifier: MIT
// cardaccessible.h: what a screen reader is told about the cards on the table and its places.
#pragma once

#include "app/cardplace.h"

#include <QString>

#include <cstdint>

#include <functional>

class QWidget;
namespace CardsLib { class CardStandIn; }

// What a sighted player sees of the card: "Queen of Hearts", or
// "Face-down card", which never gives away an identity the card already holds.
QString cardAccessibleName(const CardsLib::CardStandIn &card);
// The place in the player's words is Places::placeWords (app/cardplace.h).
using Places::placeWords;

// Makes the card an accessible object, described by the place that placeOf
// tells; its changes of face and place are announced to assistive
// technology as cardsChanged() tells of them.
void makeCardAccessible(CardsLib::CardStandIn *card,
                        std::function<Places::Place(const CardsLib::CardStandIn &)> placeOf);

// The card's place as its accessible object tells it, with where in the
// place it lies: "row 7, 3 of 7", "deck, 24 cards".
QString cardPlaceSaid(const CardsLib::CardStandIn &card);
// The game changed the cards: what each card reads is looked at again once
// the handler has finished, and those in `turned` (a bit a card) are told
// of even where their place reads the same, as a face turned.
void cardsChanged(QWidget *table, std::uint64_t turned);
// Tells assistive technology now of the changes of face and place it would
// otherwise hear of once the handler has finished.
void sweepCardAnnouncements(QWidget *table);

// Tells assistive technology that the keyboard is on this card.
void announceCardFocus(CardsLib::CardStandIn *card);
// While a key carries the card, the place it is told to lie in is the drop
// place it lies over, "over row 3"; empty once it is let go.
void setCardCarriedOver(CardsLib::CardStandIn *card, const QString &over);

// The card's second action, beside QAccessibleActionInterface::pressAction().
QString doubleClickAction();
