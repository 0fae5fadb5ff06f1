// SPDX-License-Identifier: MIT
// drop.cpp: the release, which lands a card by where it lies.
#include "app/form1.h"

#include "app/tablecontrols.h"
#include "cardwidget/cards.h"

#include <cmath>

namespace {

constexpr float RowAreaRight = 8280;

// The greatest Top as a whole number, halves to even, held inside 32 bits.
std::int32_t roundedTop(float top)
{
    const double r = std::nearbyint(double(top)); // the default mode rounds halves to even
    if (r >= double(INT32_MAX))
        return INT32_MAX;
    return std::int32_t(r);
}

} // namespace

void Form1::Cards1_MouseUp(int Index, int Button, int, float, float)
{
    CardsLib::Cards *card = Cards1[Index];

    // Step A: the slots, then the label. Every test reads the card afresh.
    if (Button == 1) {
        std::int32_t *counts[4] = {&SpadesCount, &HeartsCount, &ClubsCount, &DiamondsCount};
        for (int j = 0; j <= 3; ++j) {
            const float from = ScaleWidth() - 1890 - 1080 * j;
            const float to = ScaleWidth() - 1890 - 1080 * (j - 1);
            if (card->Left() > from && (j == 0 || card->Left() < to)
                && card->Top() < 240 + card->Height()) {
                card->Move(SlotLeft(j), 240);
                addToCount(*counts[j], 1);
                StackCard(std::int16_t(Index));
            }
        }
        if (card->Left() + card->Width() > ScaleWidth() - Label1->Width()
            && card->Top() + card->Height() > ScaleHeight() - Label1->Height()) {
            card->Move(DeckLeft, DeckTop);
            card->setValue(short(0));
            card->ZOrder(1);
            Label1->setBackColor(LabelBackColor);
            card->setCaption(QStringLiteral("golly"));
        }
    }

    // Step B: the rows, unless the card went onto a slot.
    if (!Dragging || DragRow == QLatin1String("stacked") || card->Caption() == QLatin1String("stacked"))
        return;
    for (int k = 1; k <= 7; ++k) {
        const float from = k == 1 ? 0 : RowLeft(k) - 600;
        const float to = k == 7 ? RowAreaRight : RowLeft(k) + 600;
        if (card->Left() > from && card->Left() < to && card->Top() > RowLine) {
            const QString label = QStringLiteral("row%1").arg(k);
            card->setCaption(label);
            card->setLeft(RowLeft(k));
            // The row release takes along every card with the dragged label,
            // anonymous ones included.
            if (Button == 2) {
                for (CardsLib::Cards *c : Cards1) {
                    if (c->Caption() == DragRow) {
                        c->setCaption(label);
                        c->setLeft(RowLeft(k));
                    }
                }
            }
        }
    }
    if (card->Left() >= RowAreaRight)
        card->setCaption(QStringLiteral("Golly"));
    if (card->Top() < RowLine)
        card->setCaption(QStringLiteral("Golly"));
    Dragging = False;

    LowestTop = 0;
    for (CardsLib::Cards *c : Cards1) {
        if (c->Top() > LowestTop)
            LowestTop = roundedTop(c->Top());
    }
}
