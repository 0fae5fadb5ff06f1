// SPDX-License-Identifier: MIT
// tablescale.cpp: how large the table is shown on a screen, and the player's steps from there.
#include "app/tablescale.h"

#include <algorithm>
#include <iterator>

namespace {

using CardsLib::Scale;

constexpr int LaidOutWidth = 1024;
constexpr int LaidOutHeight = 768;

// In twentieths: 1, 1.1, 1.2, 1.35, 1.5, 1.7, 2, 2.4, 3, 4, 5.
constexpr int Steps[] = {20, 22, 24, 27, 30, 34, 40, 48, 60, 80, 100};

} // namespace

namespace TableScale {

Scale forScreen(QSize available)
{
    const long long across = (long long)available.width() * Scale::Steps / LaidOutWidth;
    const long long down = (long long)available.height() * Scale::Steps / LaidOutHeight;
    return Scale(int(std::clamp<long long>(std::min(across, down), Scale::Steps, 100000)));
}

Scale larger(Scale scale)
{
    const int *next = std::upper_bound(std::begin(Steps), std::end(Steps), scale.steps());
    return next == std::end(Steps) ? scale : Scale(*next);
}

Scale smaller(Scale scale)
{
    const int *at = std::lower_bound(std::begin(Steps), std::end(Steps), scale.steps());
    return at == std::begin(Steps) ? scale : Scale(*(at - 1));
}

} // namespace TableScale
