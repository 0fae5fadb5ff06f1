// SPDX-License-Identifier: MIT
// twips.h: the one place where the game's twips meet Qt's pixels.
#pragma once

#include <QRect>
#include <cmath>

namespace CardsLib {

// How large the table is shown: at 1 a pixel holds 15 twips, as on the
// screens the table was laid out for; at 1.4 a card is 1.4 times as wide.
// It is counted in twentieths, so that a place in whole twips converts
// exactly. Qt's high-DPI scaling takes the pixels on to the screen.
class Scale
{
public:
    static constexpr int Steps = 20; // steps to a factor of 1

    constexpr Scale() = default;
    constexpr explicit Scale(int steps) : m_steps(steps < 1 ? 1 : steps) {}

    constexpr int steps() const { return m_steps; }
    constexpr double factor() const { return double(m_steps) / Steps; }
    constexpr bool operator==(Scale o) const { return m_steps == o.m_steps; }
    constexpr bool operator!=(Scale o) const { return m_steps != o.m_steps; }

    // The pair every other conversion goes through.
    constexpr double toPixels(double twips) const { return twips * m_steps / (15.0 * Steps); }
    constexpr double toTwips(double pixels) const { return pixels * (15.0 * Steps) / m_steps; }

private:
    int m_steps = Steps;
};

// The pixel that holds the twip, held well inside int so that a card dragged
// absurdly far away still has a place Qt can store. Rounding down keeps a
// place just inside the client area's right or bottom edge visible. A place
// that came from a pixel may lie a rounding error short of it; whole and
// half twips never lie that close to a pixel's edge.
inline int twipsToPixels(double twips, Scale scale)
{
    constexpr double limit = 1 << 24;
    constexpr double roundingError = 1.0 / 4096;
    double px = std::floor(scale.toPixels(twips) + roundingError);
    if (!(px > -limit)) // also catches NaN
        return px != px ? 0 : -int(limit);
    if (px > limit)
        return int(limit);
    return int(px);
}

// The first float at or after the pixel's edge, so that it lies in that
// pixel however far from the origin.
inline float pixelsToTwips(double pixels, Scale scale)
{
    const double exact = scale.toTwips(pixels);
    const float twips = float(exact);
    return double(twips) < exact ? std::nextafter(twips, HUGE_VALF) : twips;
}

// Where a press on the pixel that holds `pixels` is aimed, for a hit test in
// twips: a thing is drawn on every pixel its edge lies in, so the press
// looks at the pixel's last twip, and the pixel a card's edge is drawn on
// takes the press at every scale.
inline float pressedTwips(double pixels, Scale scale)
{
    return std::nextafter(pixelsToTwips(std::floor(pixels) + 1, scale), -HUGE_VALF);
}

// The corner is the pixel that holds it; the size is converted on its own,
// so that a card is as large wherever it lies and one image serves it.
inline QRect twipsToPixelRect(double left, double top, double width, double height, Scale scale)
{
    const int w = twipsToPixels(width, scale);
    const int h = twipsToPixels(height, scale);
    return QRect(twipsToPixels(left, scale), twipsToPixels(top, scale), w < 0 ? 0 : w, h < 0 ? 0 : h);
}

// Both corners are the pixels that hold them, so that a control placed
// against the client area's right or bottom edge meets it at every scale;
// its size in pixels may then differ by one from place to place.
inline QRect twipsToPixelCorners(double left, double top, double width, double height, Scale scale)
{
    const int x = twipsToPixels(left, scale), y = twipsToPixels(top, scale);
    const int right = twipsToPixels(left + width, scale), bottom = twipsToPixels(top + height, scale);
    return QRect(x, y, right > x ? right - x : 0, bottom > y ? bottom - y : 0);
}

} // namespace CardsLib
