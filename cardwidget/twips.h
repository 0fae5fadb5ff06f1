// SPDX-License-Identifier: MIT
// twips.h: the one place where the game's twips meet Qt's pixels.
#pragma once

#include <QRect>
#include <cmath>

namespace CardsLib {

// The game measures everything in twips; Qt's high-DPI scaling takes it from
// device-independent pixels to the screen.
constexpr float TwipsPerPixel = 15.0f;

// The pixel that holds the twip, held well inside int so that a card dragged
// absurdly far away still has a place Qt can store. Rounding down keeps a
// place just inside the client area's right or bottom edge visible.
inline int twipsToPixels(double twips)
{
    constexpr double limit = 1 << 24;
    double px = std::floor(twips / TwipsPerPixel);
    if (!(px > -limit)) // also catches NaN
        return px != px ? 0 : -int(limit);
    if (px > limit)
        return int(limit);
    return int(px);
}

inline float pixelsToTwips(double pixels)
{
    return float(pixels * TwipsPerPixel);
}

// Edges are rounded on their own so that neighbouring places tile without gaps.
inline QRect twipsToPixelRect(double left, double top, double width, double height)
{
    const int x = twipsToPixels(left);
    const int y = twipsToPixels(top);
    const int w = twipsToPixels(left + width) - x;
    const int h = twipsToPixels(top + height) - y;
    return QRect(x, y, w < 0 ? 0 : w, h < 0 ? 0 : h);
}

} // namespace CardsLib
