// SPDX-License-Identifier: MIT
// deal.cpp: card identities, gathering the cards and laying the seven rows.
#include "app/form1.h"

#include "cardwidget/cards.h"

#include <cmath>

namespace {
// Int() of the draw, in double so that a value just below 1 cannot round up
// to rank 14 or suit 4 the way single precision would.
std::int16_t intOf(double x)
{
    return std::int16_t(std::floor(x));
}
} // namespace

void Form1::DrawRandomCard()
{
    m_outside.reseedFromClock();
    // Ends: it is only called for a card without identity, and every marked
    // identity belongs to a card that has one, so at least one is free.
    for (;;) {
        PickRank = intOf(13.0 * double(m_outside.nextRandom()) + 1);
        PickSuit = intOf(double(m_outside.nextRandom()) * 4);
        if (Drawn[PickRank][PickSuit] != -1) {
            Drawn[PickRank][PickSuit] = -1;
            return;
        }
    }
}

void Form1::RevealDealtCard(std::int16_t index)
{
    DrawRandomCard();
    showPickedIdentity(Cards1[index]);
}

// The card takes the identity just drawn or wished and shows its face.
void Form1::showPickedIdentity(CardsLib::Cards *card)
{
    card->setTag(QString::number(PickRank));
    card->setValue(card->Tag());
    card->setSuit(PickSuit);
}

void Form1::CollectCards()
{
    WishGranted = False;
    for (int suit = 0; suit <= 3; ++suit)
        for (int rank = 0; rank <= 13; ++rank)
            Drawn[rank][suit] = 0;
    for (CardsLib::Cards *card : Cards1) {
        card->ZOrder();
        card->setValue(short(0));
        card->Move(Places::DeckLeft, Places::DeckTop);
        card->setTag(QStringLiteral("0"));
        card->setCaption(Labels::Golly);
    }
}

// Layer L takes 8 - L cards downward from card 51; its m-th card goes to row
// L + m, 50 twips lower than the layer before. The first card of each layer
// is turned up and ends its row.
void Form1::DealTableau()
{
    int index = 51;
    for (int layer = 1; layer <= 7; ++layer) {
        const int first = index;
        for (int m = 0; m < 8 - layer; ++m, --index) {
            CardsLib::Cards *card = Cards1[index];
            card->ZOrder();
            card->Move(Places::RowLeft(layer + m), Places::dealtTop(layer));
            if (layer != 7)
                card->setCaption(Labels::dealtRow(layer + m));
        }
        RevealDealtCard(std::int16_t(first));
        Cards1[first]->setCaption(Labels::row(layer));
    }
    SpadesCount = 0;
    DiamondsCount = 0;
    ClubsCount = 0;
    HeartsCount = 0;
}
