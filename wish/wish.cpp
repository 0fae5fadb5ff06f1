// SPDX-License-Identifier: MIT
// wish.cpp: the Wish and Wish% items and the decision whether a wish is granted.
#include "app/form1.h"

#include "app/undoplay.h"

#include <QAction>

#include <cmath>

void Form1::Wish_Click(std::int16_t suit, std::int16_t rank)
{
    const UndoPlay::Step step(*m_undo, UndoPlay::Command, -1, 0, MoveInfo::Wish);
    PickSuit = suit;
    PickRank = rank;
    TryWish();
}

// The identity is not reserved: it is marked only when a press claims it.
void Form1::TryWish()
{
    WishGranted = True;
    if (Drawn[PickRank][PickSuit] == -1) {
        showMessage(QStringLiteral("That Card has already been selected, Sorry."));
        WishGranted = False;
        return;
    }
    const int roll = int(std::floor(100.0 * double(m_outside.nextRandom()) + 1));
    WishGranted = WishPercent >= roll ? True : False;
}

void Form1::ClaimWishedCard()
{
    if (Drawn[PickRank][PickSuit] != -1)
        Drawn[PickRank][PickSuit] = -1;
}

// The items form an exclusive group, so ticking one unticks the others.
void Form1::MnuFact_Click(int Index)
{
    const UndoPlay::Step step(*m_undo, UndoPlay::Command, -1, 0, MoveInfo::Odds);
    MnuFact[Index]->setChecked(true);
    WishPercent = std::int16_t(Index * 10);
}
