// SPDX-License-Identifier: MIT
// slots.cpp: the foundation slots, the double-click and the win check.
#include "app/form1.h"

#include "cardwidget/cards.h"

void Form1::StackCard(std::int16_t index)
{
    CardsLib::Cards *card = Cards1[index];
    card->setCaption(QStringLiteral("stacked"));
    card->ZOrder();
    CheckWin();
}

// Only the sum is read, so a card counted on another suit's slot and later
// taken off its own cancels out.
void Form1::CheckWin()
{
    const long long sum = (long long)SpadesCount + DiamondsCount + ClubsCount + HeartsCount;
    if (sum == 52)
        showMessage(QStringLiteral("YouWon!"));
}

void Form1::Cards1_DblClick(int Index)
{
    if (RightPress)
        return;
    CardsLib::Cards *card = Cards1[Index];
    if (card->Tag().toInt() == 0)
        return;
    // Suit to slot: Spades 0, Hearts 1, Clubs 2, Diamonds 3. The release that
    // follows the double-click does the counting.
    static const int slotOfSuit[4] = {3, 1, 2, 0};
    for (int suit : {3, 1, 2, 0}) {
        if (card->Suit() == suit) {
            card->Move(SlotLeft(slotOfSuit[suit]), 240);
            card->setCaption(QStringLiteral("stacked"));
            card->ZOrder();
        }
    }
    CheckWin();
}
