// SPDX-License-Identifier: MIT
// tablescale.h: how large the table is shown on a screen, and the player's steps from there.
#pragma once

#include "cardwidget/twips.h"

#include <QSize>

namespace TableScale {

// The table was laid out for the maximised window of a 1024 x 768 screen.
// On a screen whose available area is `available` device-independent pixels
// it is shown as large as that table still fits, in whole steps of a
// twentieth and never smaller than at 1.
CardsLib::Scale forScreen(QSize available);

// The steps of Ctrl+Plus and Ctrl+Minus from any scale, as a browser's zoom
// goes; at either end of the steps the scale stays.
CardsLib::Scale larger(CardsLib::Scale scale);
CardsLib::Scale smaller(CardsLib::Scale scale);

} // namespace TableScale
