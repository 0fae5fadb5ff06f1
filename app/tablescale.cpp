// SPDX-License-Identifier: MIT
// tablescale.cpp: how large the table is shown on a screen, and the player's steps from there.
#include "app/tablescale.h"

#include "game/places.h"

#include <algorithm>
#include <iterator>

namespace {

using CardsLib::Scale;

// In twentieths: 0.5 .. 0.9, 1, 1.1, 1.2, 1.35, 1.5, 1.7, 2, 2.4, 3, 4, 5.
constexpr int Steps[] = {10, 12, 14, 16, 18, 20, 22, 24, 27, 30, 34, 40, 48, 60, 80, 100};

// The most twentieths at which `twips` still fit in `pixels`.
long long fitting(int pixels, int twips)
{
    return (long long)pixels * 15 * Scale::Steps / twips;
}

} // namespace

namespace TableScale {

Scale forRoom(QSize room)
{
    const long long steps = std::min(fitting(room.width(), RoomWidth), fitting(room.height(), RoomHeight));
    return Scale(int(std::clamp<long long>(steps, Scale::Steps, 100000)));
}

bool showsEveryPlace(Scale scale, QSize table)
{
    using namespace Places;
    const float width = CardsLib::pixelsToTwips(table.width(), scale);
    const float height = CardsLib::pixelsToTwips(table.height(), scale);
    const float rowsRight = RowLeft(RowCount) + CardWidth;
    const float dealBottom = dealtTop(RowCount) + CardHeight;
    return SlotLeft(3, width) >= 0 && rowsRight <= width && SlotTop + CardHeight <= height
            && dealBottom <= height;
}

Scale larger(Scale scale, QSize table)
{
    const int *next = std::upper_bound(std::begin(Steps), std::end(Steps), scale.steps());
    if (next == std::end(Steps) || !showsEveryPlace(Scale(*next), table))
        return scale;
    return Scale(*next);
}

Scale smaller(Scale scale)
{
    const int *at = std::lower_bound(std::begin(Steps), std::end(Steps), scale.steps());
    return at == std::begin(Steps) ? scale : Scale(*(at - 1));
}

} // namespace TableScale
