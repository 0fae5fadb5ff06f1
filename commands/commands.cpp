// SPDX-License-Identifier: MIT
// commands.cpp: the menu commands that are not wishes.
#include "app/form1.h"

#include "app/undoplay.h"

#include "cardwidget/cards.h"

#include <QCoreApplication>

#include <cmath>

const QString Form1::HomePageAddress = QStringLiteral("https://korvane.example/");
const QString Form1::GamesPageAddress = QStringLiteral("https://korvane.example/games/");

namespace {
// Int(extent * r): a place from 0 up to, never reaching, the extent. Worked
// out in double and held in 32 bits, since a large screen is wider than the
// 32767 twips of a 16-bit place.
std::int32_t scatter(float extent, float r)
{
    if (!(extent > 0))
        return 0;
    return std::int32_t(std::floor(double(extent) * double(r)));
}
} // namespace

void Form1::MnuDeal_Click()
{
    const UndoPlay::Step step(*m_undo, UndoPlay::Command, -1, 0, MoveInfo::Deal);
    CollectCards();
    DealTableau();
}

// Every card lands somewhere else: the table is repainted whole, once,
// rather than as a region of a hundred scattered pieces.
void Form1::MnuKick_Click()
{
    const UndoPlay::Step step(*m_undo, UndoPlay::Command, -1, 0, MoveInfo::Kick);
    withRepaintHeld([this] {
        for (CardsLib::Cards *card : Cards1) {
            const std::int32_t x = scatter(ScaleWidth(), m_outside.nextRandom());
            const std::int32_t y = scatter(ScaleHeight(), m_outside.nextRandom());
            card->Move(float(x), float(y));
        }
    });
}

void Form1::MnuWin_Click()
{
    showMessage(QStringLiteral("You Win!!"));
}

void Form1::MnuRules_Click()
{
    showMessage(QStringLiteral("Make your own rules!!"));
}

void Form1::MnuHints_Click()
{
    showMessage(QStringLiteral("Hint: Having Trouble? Make easier rules!"));
}

void Form1::MnuAbt_Click()
{
    showMessage(QStringLiteral("Korvane Software ") + HomePageAddress);
}

void Form1::MnuInst_Click()
{
    showMessage(QStringLiteral("Left Click To turn a card face up & Drag a single card.\r\n"
                               "Right click to drag a row of cards.\r\n"
                               "Double click to put cards up."));
}

void Form1::MnuEnd_Click()
{
    close();
    QCoreApplication::exit(0);
}

// What the shell answers is not looked at; an address that cannot be opened
// fails quietly.
void Form1::MnuView_Click()
{
    m_outside.openAddress(GamesPageAddress);
}
