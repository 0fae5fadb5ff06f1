// SPDX-License-Identifier: MIT
// drag.cpp: grabbed cards following the pointer.
#include "app/form1.h"

#include "app/tablecontrols.h"
#include "cardwidget/cards.h"

namespace {
constexpr QRgb LitLabel = 0xffff0000;
}

// X and Y come from the card that moves, so placing it at Left + X - GrabX
// keeps the grab point under the pointer without any error adding up.
void Form1::Cards1_MouseMove(int Index, int Button, int, float X, float Y)
{
    if (!Dragging)
        return;
    CardsLib::Cards *card = Cards1[Index];

    if (Button == 1) {
        DragRow = QStringLiteral("nothing");
        card->Move(card->Left() + X - GrabX, card->Top() + Y - GrabY);
        if (card->Left() < 0)
            card->setLeft(0);
        if (card->Top() < 0)
            card->setTop(0);
        // Decide the colour first and set it once, so a move that leaves the
        // label lit does not repaint it twice.
        const bool overLabel = card->Left() + card->Width() > ScaleWidth() - Label1->Width()
                && card->Top() + card->Height() > ScaleHeight() - Label1->Height();
        Label1->setBackColor(overLabel ? LitLabel : LabelBackColor);
        return;
    }

    if (Button == 2) {
        for (CardsLib::Cards *c : Cards1) {
            if (c->Caption() == DragRow && c->Tag().toInt() > 0)
                c->Move(c->Left() + X - GrabX, c->Top() + Y - GrabY);
        }
    }
}
