// SPDX-License-Identifier: MIT
// drop.cpp: the release, which lands a card by where it lies.
#include "app/form1.h"

#include "app/undoplay.h"

#include "cardwidget/cards.h"

#include <cmath>

namespace {

// The greatest Top as a whole number, halves to even, held inside 32 bits.
std::int32_t roundedTop(float top)
{
    const double r = std::nearbyint(double(top)); // the default mode rounds halves to even
    if (r >= double(INT32_MAX))
        return INT32_MAX;
    return std::int32_t(r);
}

} // namespace

// Every test reads the card afresh, so each sees what the earlier ones of the
// same release did to it.
void Form1::Cards1_MouseUp(int Index, int Button, int, float, float)
{
    const UndoPlay::Step step(*m_undo, UndoPlay::Release, Index, Button);
    CardsLib::Cards *card = Cards1[Index];
    if (Button == 1) {
        landOnSlots(Index);
        if (overLabel(*card))
            putUnderDeck(card);
    }
    // A card that went onto a slot stays there as it is.
    if (!Dragging || DragRow == Labels::Stacked || card->Caption() == Labels::Stacked)
        return;
    joinRow(card, Button == 2);
    if (Places::outsideRows(card->Left(), card->Top()))
        card->setCaption(Labels::Golly);
    Dragging = False;
    measureLowestTop();
}

// Any card goes onto any slot, and is counted on the slot it lands on.
void Form1::landOnSlots(int index)
{
    CardsLib::Cards *card = Cards1[index];
    for (int j = 0; j <= 3; ++j) {
        if (inSlotZone(j, *card)) {
            card->Move(SlotLeft(j), Places::SlotTop);
            addToCount(*slotCount(j), 1);
            StackCard(std::int16_t(index));
        }
    }
}

// Face down at the bottom of the deck; the card keeps its identity.
void Form1::putUnderDeck(CardsLib::Cards *card)
{
    card->Move(Places::DeckLeft, Places::DeckTop);
    card->setValue(short(0));
    card->ZOrder(1);
    lightLabel(false);
    card->setCaption(Labels::PutUnder);
}

// Snapped to the row whose zone it lies in; a row release takes along every
// card with the dragged label, anonymous ones included.
void Form1::joinRow(CardsLib::Cards *card, bool withRow)
{
    for (int k = 1; k <= Places::RowCount; ++k) {
        if (!Places::inRowZone(k, card->Left(), card->Top()))
            continue;
        const QString &label = Labels::row(k);
        card->setCaption(label);
        card->setLeft(Places::RowLeft(k));
        if (withRow) {
            for (CardsLib::Cards *c : Cards1) {
                if (c->Caption() == DragRow) {
                    c->setCaption(label);
                    c->setLeft(Places::RowLeft(k));
                }
            }
        }
    }
}

void Form1::measureLowestTop()
{
    LowestTop = 0;
    for (CardsLib::Cards *c : Cards1) {
        if (c->Top() > LowestTop)
            LowestTop = roundedTop(c->Top());
    }
}
