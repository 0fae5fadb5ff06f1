// SPDX-License-Identifier: MIT
// press.cpp: pressing a card, which takes one card or, with the right button, a row.
#include "app/form1.h"

#include "app/undoplay.h"

#include "cardwidget/cards.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float RestackStep = 250;

// How many of the restack thresholds RowLine, RowLine + 250, ... (those not
// above lowestTop) lie strictly below top.
long long thresholdsBelow(float top, std::int32_t lowestTop)
{
    using Places::RowLine;
    if (lowestTop < RowLine || !(top > RowLine))
        return 0;
    const long long count = (long long)std::floor((double(lowestTop) - RowLine) / RestackStep) + 1;
    const double above = std::ceil((double(top) - RowLine) / RestackStep);
    return above < double(count) ? (long long)above : count;
}

} // namespace

void Form1::Cards1_MouseDown(int Index, int Button, int, float X, float Y)
{
    const UndoPlay::Step step(*m_undo, UndoPlay::Press, Index, Button);
    RightPress = Button == 1 ? False : True;
    if (Button == 1)
        takeCard(Index, X, Y);
    else if (Button == 2)
        takeRow(Index, X, Y);
}

// The card comes off its row or slot, face up, and is held alone.
void Form1::takeCard(int index, float x, float y)
{
    CardsLib::Cards *card = Cards1[index];
    if (card->Caption() == Labels::Stacked) {
        // Off the count of its own suit, whichever slot it lies on.
        if (std::int32_t *count = slotCount(Places::slotOfSuit(card->Suit())))
            addToCount(*count, -1);
    }
    card->setCaption(Labels::Golly);
    if (card->Tag().toInt() == 0) {
        if (WishGranted)
            ClaimWishedCard();
        else
            DrawRandomCard();
        showPickedIdentity(card);
        WishGranted = False;
    }
    // A card put under the deck shows the face it had.
    if (card->Value() == 0)
        card->setValue(card->Tag());
    card->ZOrder();
    startDrag(x, y);
}

// Only a face-up card with an identity, lying among the rows, takes its row.
void Form1::takeRow(int index, float x, float y)
{
    const CardsLib::Cards *card = Cards1[index];
    if (card->Tag().toInt() == 0 || card->Value() == 0 || Places::outsideRows(card->Left(), card->Top()))
        return;
    m_outside.setPointer(this, Outside::Pointer::Hourglass);
    DragRow = card->Caption();
    bringRowForward();
    m_outside.setPointer(this, Outside::Pointer::Arrow);
    startDrag(x, y);
}

// The lower cards of the dragged row come forward in bands 250 twips high; a
// card is brought forward once for each threshold its Top exceeds, so it ends
// ordered by its band and, within a band, by index. Working out the order
// first and raising each card once gives the same stacking, and stays quick
// however far down LowestTop lies.
void Form1::bringRowForward()
{
    struct Raise { long long band; int index; };
    std::vector<Raise> raises;
    raises.reserve(Cards1.size());
    const std::int32_t lowest = LowestTop;
    for (int i = 0; i <= 51; ++i) {
        if (Cards1[i]->Caption() != DragRow)
            continue;
        const long long band = thresholdsBelow(Cards1[i]->Top(), lowest);
        if (band > 0)
            raises.push_back({band, i});
    }
    std::stable_sort(raises.begin(), raises.end(),
                     [](const Raise &a, const Raise &b) { return a.band < b.band; });
    for (const Raise &r : raises)
        Cards1[r.index]->ZOrder();
}

void Form1::startDrag(float x, float y)
{
    Dragging = True;
    GrabX = x;
    GrabY = y;
}
