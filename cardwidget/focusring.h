// SPDX-License-Identifier: MIT
// focusring.h: the ring about the card the keys are on, drawn outside the card's edge.
#pragma once

#include <QRect>

class QPainter;

namespace CardsLib {

// The ring's bands, in device pixels, from the card's edge outward: a thin
// yellow line, a black band and a yellow band. They grow with the card.
struct FocusRingBands
{
    int line;
    int band;
    int total() const { return line + 2 * band; }
};
FocusRingBands focusRingBands(int cardWidthInDevicePixels);

// Everything the ring of a card at `card` (logical pixels) may touch,
// the card itself among them.
QRect focusRingBounds(const QRect &card, qreal dpr);

// Paints the ring of a card that lies at `card` in the painter's logical
// pixels, wholly outside the card's rounded edge: nothing of the card, its
// index least of all, is covered. Laid out in whole device pixels at every
// ratio, on the device's pixel grid.
void paintFocusRing(QPainter &p, const QRect &card, qreal dpr);

} // namespace CardsLib
