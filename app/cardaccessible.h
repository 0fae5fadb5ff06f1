// SPDX-License-Identifier: MIT
// cardaccessible.h: what a screen reader is told about the cards on the table.
#pragma once

#include <QString>

namespace CardsLib { class Cards; }

// What a sighted player sees of the card: "Queen of Hearts", or
// "Face-down card", which never gives away an identity the card already holds.
QString cardAccessibleName(const CardsLib::Cards &card);
// Where the card lies, in the player's words: "row 4", "deck",
// "on the Spades slot" or "loose on the table".
QString cardAccessibleDescription(const CardsLib::Cards &card);

// Makes the card an accessible object and announces its changes of face and
// place to assistive technology.
void makeCardAccessible(CardsLib::Cards *card);
