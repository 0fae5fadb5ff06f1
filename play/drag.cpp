// SPDX-License-Identifier: MIT
// drag.cpp: grabbed cards following the pointer.
#include "app/form1.h"

#include "app/undoplay.h"

#include "cardwidget/cards.h"

// X and Y come from the card that moves, so placing it at Left + X - GrabX
// keeps the grab point under the pointer without any error adding up.
void Form1::Cards1_MouseMove(int Index, int Button, int, float X, float Y)
{
    if (!Dragging)
        return;
    const UndoPlay::Step step(*m_undo, UndoPlay::Drag, Index);
    CardsLib::Cards *card = Cards1[Index];

    if (Button == 1) {
        DragRow = Labels::Nothing;
        card->Move(card->Left() + X - GrabX, card->Top() + Y - GrabY);
        if (card->Left() < 0)
            card->setLeft(0);
        if (card->Top() < 0)
            card->setTop(0);
        // Decided first and set once, so a move that leaves the label lit
        // does not repaint it twice.
        lightLabel(overLabel(*card));
        return;
    }

    if (Button == 2) {
        for (CardsLib::Cards *c : Cards1) {
            if (c->Caption() == DragRow && c->Tag().toInt() > 0)
                c->Move(c->Left() + X - GrabX, c->Top() + Y - GrabY);
        }
    }
}
