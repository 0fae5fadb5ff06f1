// SPDX-License-Identifier: MIT
// press.cpp: pressing a card, which takes one card or, with the right button, a row.
#include "app/form1.h"

#include "cardwidget/cards.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float RestackStep = 250;
constexpr float RowAreaRight = 8280;

// How many of the restack thresholds 1900, 2150, ... (those not above
// lowestTop) lie strictly below top.
long long thresholdsBelow(float top, std::int32_t lowestTop)
{
    if (lowestTop < 1900 || !(top > 1900))
        return 0;
    const long long count = (long long)std::floor((double(lowestTop) - 1900) / RestackStep) + 1;
    const double above = std::ceil((double(top) - 1900) / RestackStep);
    return above < double(count) ? (long long)above : count;
}

} // namespace

void Form1::Cards1_MouseDown(int Index, int Button, int, float X, float Y)
{
    CardsLib::Cards *card = Cards1[Index];
    RightPress = Button == 1 ? False : True;

    if (Button == 1) {
        if (card->Caption() == QLatin1String("stacked")) {
            switch (card->Suit()) {
            case 0: addToCount(DiamondsCount, -1); break;
            case 1: addToCount(HeartsCount, -1); break;
            case 2: addToCount(ClubsCount, -1); break;
            case 3: addToCount(SpadesCount, -1); break;
            default: break;
            }
        }
        card->setCaption(QStringLiteral("Golly"));
        if (card->Tag().toInt() == 0) {
            if (WishGranted)
                ClaimWishedCard();
            else
                DrawRandomCard();
            card->setTag(QString::number(PickRank));
            card->setValue(card->Tag());
            card->setSuit(PickSuit);
            WishGranted = False;
        }
        // A card put under the deck shows the face it had.
        if (card->Value() == 0)
            card->setValue(card->Tag());
        Dragging = True;
        card->ZOrder();
        GrabX = X;
        GrabY = Y;
        return;
    }

    if (Button != 2)
        return;
    if (card->Tag().toInt() == 0 || card->Top() < RowLine || card->Value() == 0
        || card->Left() >= RowAreaRight)
        return;
    m_outside.setPointer(this, Outside::Pointer::Hourglass);
    DragRow = card->Caption();

    // The lower cards of the group come forward in bands 250 twips high; a
    // card is brought forward once for each threshold its Top exceeds, so it
    // ends ordered by its band and, within a band, by index. Working out the
    // order first and raising each card once gives the same stacking, and
    // stays quick however far down LowestTop lies.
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

    m_outside.setPointer(this, Outside::Pointer::Arrow);
    Dragging = True;
    GrabX = X;
    GrabY = Y;
}
