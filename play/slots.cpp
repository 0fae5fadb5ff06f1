// SPDX-License-Identifier: MIT
// slots.cpp: the foundation slots, the double-click and the win check.
#include "app/form1.h"

#include "app/undoplay.h"
#include "cardwidget/cards.h"

void Form1::StackCard(std::int16_t index)
{
    CardsLib::Cards *card = Cards1[index];
    card->setCaption(Labels::Stacked);
    card->ZOrder();
    CheckWin();
}

// Only the sum is read, so a card counted on another suit's slot and later
// taken off its own cancels out.
void Form1::CheckWin()
{
    const long long sum = (long long)SpadesCount + DiamondsCount + ClubsCount + HeartsCount;
    if (sum == 52) {
        ++m_winsShown;
        showMessage(QStringLiteral("YouWon!"));
    }
}

void Form1::Cards1_DblClick(int Index)
{
    const UndoPlay::Step step(*m_undo, UndoPlay::DoubleClick, Index);
    if (RightPress)
        return;
    CardsLib::Cards *card = Cards1[Index];
    if (card->Tag().toInt() == 0)
        return;
    // The release that follows the double-click does the counting.
    const int slot = Places::slotOfSuit(card->Suit());
    if (slot >= 0) {
        card->Move(SlotLeft(slot), Places::SlotTop);
        card->setCaption(Labels::Stacked);
        card->ZOrder();
    }
    CheckWin();
}
