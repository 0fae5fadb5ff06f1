// SPDX-License-Identifier: MIT
// tablescale.h: how large the table is shown on a screen, and the player's steps from there.
#pragma once

#include "cardwidget/twips.h"

#include <QSize>

namespace TableScale {

// What the game needs of the client area, in twips: across, the row area
// with the label beside it, the deck and the slots above it; down, the
// deal and a run of thirteen cards laid under row 7's deal, above the gap
// the row area keeps at the bottom.
constexpr int RoomWidth = 100 + 8790 + 735;
constexpr int RunCards = 13;
constexpr int RunStep = 250;
constexpr int RoomHeight = 2220 + RunCards * RunStep + 1440 + 150;

// The largest scale, in twentieths and never below 1, at which that room
// fits in `room` device-independent pixels: the client area the table gets
// when its window is maximised on its screen.
CardsLib::Scale forRoom(QSize room);

// The steps of Ctrl+Plus and Ctrl+Minus from any scale, as a browser's zoom
// goes, from a half up; at either end the scale stays. A step larger is
// taken only while every slot and every row of the deal still lies in a
// table of `table` pixels.
CardsLib::Scale larger(CardsLib::Scale scale, QSize table);
CardsLib::Scale smaller(CardsLib::Scale scale);

// Whether every slot and every row of the deal lies in a table of `table`
// pixels at `scale`.
bool showsEveryPlace(CardsLib::Scale scale, QSize table);

} // namespace TableScale
