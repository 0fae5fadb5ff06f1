// SPDX-License-Identifier: MIT
// tablegeometry.cpp: the parts of cards in view, the arrows' ways between them, and the carry's spots.
#include "game/tablegeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace TableGeometry {

namespace {

// A card carried to the end of a row lies this much below the row's lowest card.
constexpr float RowStep = 300;
// A card carried to the label covers this much of it each way.
constexpr float LabelOverlap = 300;
// The table stands in columns this wide, by where its cards are aimed at:
// each row and each slot in one of its own, the deck in row 1's.
constexpr float ColumnWidth = 1000;

Area intersection(const Area &a, const Area &b)
{
    const float left = std::max(a.left, b.left), top = std::max(a.top, b.top);
    const float right = std::min(a.right(), b.right()), bottom = std::min(a.bottom(), b.bottom());
    return {left, top, right - left, bottom - top};
}

// What of each area lies outside `cut`, as bands above and below it and
// pieces left and right of it between them.
void subtract(std::vector<Area> &areas, const Area &cut)
{
    if (std::none_of(areas.begin(), areas.end(), [&cut](const Area &a) { return !intersection(a, cut).empty(); }))
        return;
    std::vector<Area> left;
    left.reserve(areas.size() + 4);
    for (const Area &a : areas) {
        const Area common = intersection(a, cut);
        if (common.empty()) {
            left.push_back(a);
            continue;
        }
        const Area pieces[4] = {
            {a.left, a.top, a.width, common.top - a.top},
            {a.left, common.bottom(), a.width, a.bottom() - common.bottom()},
            {a.left, common.top, common.left - a.left, common.height},
            {common.right(), common.top, a.right() - common.right(), common.height},
        };
        for (const Area &p : pieces)
            if (!p.empty())
                left.push_back(p);
    }
    areas.swap(left);
}

Point middle(const Area &a)
{
    return {a.left + a.width / 2, a.top + a.height / 2};
}

int columnOf(Point p)
{
    return int(std::floor(p.x / ColumnWidth));
}

bool onTopLine(Point p)
{
    return p.y < Places::RowLine;
}

struct Seen
{
    int card;
    Point at;
};


float drawn(const Grid &grid, float twips)
{
    return grid ? grid(twips) : twips;
}

Area drawnArea(const Grid &grid, float left, float top, float width, float height)
{
    return {drawn(grid, left), drawn(grid, top), drawn(grid, width), drawn(grid, height)};
}

Area labelArea(const Game &game, const Grid &grid)
{
    return drawnArea(grid, game.labelLeft(), game.labelTop(), Places::LabelWidth, Places::LabelHeight);
}

// The table as drawn, worked out once for every card a question reads.
struct Drawn
{
    Drawn(const Game &g, const Grid &grid) : game(g), label(labelArea(g, grid))
    {
        for (int i = 0; i < Game::CardCount; ++i)
            cards[std::size_t(i)] = drawnArea(grid, g.card(i).left, g.card(i).top, Places::CardWidth, Places::CardHeight);
    }
    const Area &card(int i) const { return cards[std::size_t(i)]; }

    const Game &game;
    Area label;
    std::array<Area, Game::CardCount> cards;
};

std::vector<Area> partInView(const Drawn &d, int i)
{
    std::vector<Area> part;
    const Game &game = d.game;
    const Area body = intersection(d.card(i), {0, 0, game.tableWidth(), game.tableHeight()});
    if (body.empty())
        return part;
    part.push_back(body);
    const auto &order = game.stacking();
    const int position = game.stackPosition(i);
    if (position < game.cardsBehindOutlines())
        subtract(part, d.label);
    for (int k = position + 1; k < Game::CardCount && !part.empty(); ++k)
        subtract(part, d.card(order[std::size_t(k)]));
    return part;
}

std::optional<Point> aimPoint(const Drawn &d, int i)
{
    const std::vector<Area> part = partInView(d, i);
    if (part.empty())
        return std::nullopt;
    const Point centre = middle(d.card(i));
    for (const Area &a : part)
        if (a.holds(centre.x, centre.y))
            return centre;
    const Area *largest = &part.front();
    for (const Area &a : part)
        if (a.size() > largest->size())
            largest = &a;
    return middle(*largest);
}

std::vector<Seen> cardsInView(const Drawn &d, int except)
{
    std::vector<Seen> seen;
    for (int i = 0; i < Game::CardCount; ++i)
        if (i != except)
            if (const auto at = aimPoint(d, i))
                seen.push_back({i, *at});
    return seen;
}

Point whereFrom(const Drawn &d, int i)
{
    if (const auto at = aimPoint(d, i))
        return *at;
    return middle(d.card(i));
}

// How far ahead the way goes, and how far aside.
void measure(Point from, Point to, Direction d, double &ahead, double &aside)
{
    const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
    ahead = aside = 0;
    switch (d) {
    case Direction::Left: ahead = -dx; aside = std::fabs(dy); break;
    case Direction::Right: ahead = dx; aside = std::fabs(dy); break;
    case Direction::Up: ahead = -dy; aside = std::fabs(dx); break;
    case Direction::Down: ahead = dy; aside = std::fabs(dx); break;
    }
}

} // namespace

Area cardArea(const Game &game, int i, const Grid &grid)
{
    // The size is drawn on its own, so that a card is as large wherever it lies.
    return drawnArea(grid, game.card(i).left, game.card(i).top, Places::CardWidth, Places::CardHeight);
}

std::vector<Area> partInView(const Game &game, int i, const Grid &grid)
{
    return partInView(Drawn(game, grid), i);
}

bool inView(const Game &game, int i, const Grid &grid)
{
    return !partInView(game, i, grid).empty();
}

std::optional<Point> aimPoint(const Game &game, int i, const Grid &grid)
{
    return aimPoint(Drawn(game, grid), i);
}

int cardAt(const Game &game, Point at, const Grid &grid)
{
    if (!Area{0, 0, game.tableWidth(), game.tableHeight()}.holds(at.x, at.y))
        return -1;
    const Drawn d(game, grid);
    const bool onLabel = d.label.holds(at.x, at.y);
    const auto &order = game.stacking();
    for (int k = Game::CardCount - 1; k >= 0; --k) {
        if (k < game.cardsBehindOutlines() && onLabel)
            return -1;
        const int i = order[std::size_t(k)];
        if (d.card(i).holds(at.x, at.y))
            return i;
    }
    return -1;
}

int cardTowards(const Game &game, int from, Direction d, const Grid &grid)
{
    const Drawn drawn(game, grid);
    const Point start = whereFrom(drawn, from);
    const std::vector<Seen> seen = cardsInView(drawn, from);
    const int column = columnOf(start);
    int best = -1;
    if (d == Direction::Left || d == Direction::Right) {
        // The nearest column that way on the same line, and in it the card
        // nearest in height.
        const int way = d == Direction::Right ? 1 : -1;
        int bestColumns = 0;
        double bestAside = 0, bestAhead = 0;
        for (const Seen &s : seen) {
            const int columns = (columnOf(s.at) - column) * way;
            if (columns <= 0 || onTopLine(s.at) != onTopLine(start))
                continue;
            double ahead, aside;
            measure(start, s.at, d, ahead, aside);
            if (best < 0 || columns < bestColumns || (columns == bestColumns && (aside < bestAside || (aside == bestAside && ahead < bestAhead)))) {
                best = s.card;
                bestColumns = columns;
                bestAside = aside;
                bestAhead = ahead;
            }
        }
        return best;
    }
    // Along the column: the next card in it, from the top down (and, at one
    // height, from the left).
    const auto before = [](Point a, int i, Point b, int j) {
        return a.y != b.y ? a.y < b.y : a.x != b.x ? a.x < b.x : i < j;
    };
    const bool down = d == Direction::Down;
    Point bestAt;
    for (const Seen &s : seen) {
        if (columnOf(s.at) != column)
            continue;
        const bool ahead = down ? before(start, from, s.at, s.card) : before(s.at, s.card, start, from);
        if (!ahead)
            continue;
        if (best < 0 || (down ? before(s.at, s.card, bestAt, best) : before(bestAt, best, s.at, s.card))) {
            best = s.card;
            bestAt = s.at;
        }
    }
    if (best >= 0)
        return best;
    // From the column's end, the nearest card that way: first among those
    // within 45 degrees, sideways distance counting three times. Each such
    // step goes higher (or lower), so going on reaches the other line.
    bool bestInCone = false;
    double bestScore = 0;
    for (const Seen &s : seen) {
        double ahead, aside;
        measure(start, s.at, d, ahead, aside);
        if (!(ahead > 0))
            continue;
        const bool inCone = aside <= ahead;
        const double score = ahead + 3 * aside;
        if (best < 0 || (inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
            best = s.card;
            bestInCone = inCone;
            bestScore = score;
        }
    }
    return best;
}

int nearestInView(const Game &game, int from, const Grid &grid)
{
    const Drawn drawn(game, grid);
    const Point start = whereFrom(drawn, from);
    int nearest = -1;
    double nearestDistance = 0;
    for (const Seen &s : cardsInView(drawn, from)) {
        const double distance = std::hypot(double(s.at.x) - start.x, double(s.at.y) - start.y);
        if (nearest < 0 || distance < nearestDistance) {
            nearest = s.card;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// ---- carrying ---------------------------------------------------------------

std::vector<CarrySpot> carrySpots(const Game &game, const Carried &carried, float step)
{
    std::vector<CarrySpot> spots;
    spots.push_back(carrySpot(game, carried, {DropPlace::Deck}, step));
    for (int j = 0; j < 4; ++j)
        spots.push_back(carrySpot(game, carried, {DropPlace::Slot, j}, step));
    for (int k = 1; k <= Places::RowCount; ++k)
        spots.push_back(carrySpot(game, carried, {DropPlace::Row, k}, step));
    spots.push_back(carrySpot(game, carried, {DropPlace::Label}, step));
    return spots;
}

CarrySpot carrySpot(const Game &game, const Carried &carried, DropPlace place, float step)
{
    CarrySpot spot;
    spot.place = place;
    const Card &pressed = game.card(carried.pressed);
    switch (place.kind) {
    case DropPlace::None:
        spot.left = pressed.left;
        spot.top = pressed.top;
        spot.onTop = pressed.top < Places::RowLine;
        break;
    case DropPlace::Deck:
        spot.left = Places::DeckLeft;
        spot.top = Places::DeckTop;
        spot.onTop = true;
        break;
    case DropPlace::Slot:
        spot.left = game.slotLeft(place.number);
        spot.top = Places::SlotTop;
        spot.onTop = true;
        break;
    case DropPlace::Row: {
        // A row is carried with its highest card below the row's end: the
        // pressed card lies this much lower than that one.
        float belowHighest = 0, aboveLowest = 0;
        for (int i : carried.cards) {
            belowHighest = std::max(belowHighest, pressed.top - game.card(i).top);
            aboveLowest = std::max(aboveLowest, game.card(i).top - pressed.top);
        }
        float lowest = -1;
        for (int i = 0; i < Game::CardCount; ++i) {
            const Card &c = game.card(i);
            if (c.lie.rowNumber() != place.number)
                continue;
            if (std::find(carried.cards.begin(), carried.cards.end(), i) != carried.cards.end())
                continue;
            lowest = std::max(lowest, c.top);
        }
        // An empty row is started where the deal starts it.
        const float lowestInSight = game.tableHeight() - Places::CardHeight - aboveLowest;
        const float top = (lowest < 0 ? Places::dealtTop(1) : lowest + RowStep) + belowHighest;
        spot.left = Places::RowLeft(place.number);
        spot.top = std::max(std::min(top, lowestInSight), Places::RowLine + step);
        break;
    }
    case DropPlace::Label:
        // Over the label's top left corner, so that the label is seen to turn red.
        spot.left = game.labelLeft() + LabelOverlap - Places::CardWidth;
        spot.top = game.labelTop() + LabelOverlap - Places::CardHeight;
        break;
    }
    spot.inSight = spot.left < game.tableWidth() && spot.top < game.tableHeight();
    return spot;
}

DropPlace placeTowards(const Game &game, const Carried &carried, DropPlace over, Direction d, float step)
{
    const std::vector<CarrySpot> spots = carrySpots(game, carried, step);
    const CarrySpot from = carrySpot(game, carried, over, step);
    const bool along = d == Direction::Left || d == Direction::Right;
    if (!along && from.onTop == (d == Direction::Up))
        return {};
    const CarrySpot *best = nullptr;
    double bestDistance = 0;
    for (const CarrySpot &s : spots) {
        if (s.place == over || s.onTop != (along ? from.onTop : !from.onTop) || !s.inSight)
            continue;
        const double dx = double(s.left) - from.left;
        if ((d == Direction::Left && !(dx < 0)) || (d == Direction::Right && !(dx > 0)))
            continue;
        if (!best || std::fabs(dx) < bestDistance) {
            best = &s;
            bestDistance = std::fabs(dx);
        }
    }
    return best ? best->place : DropPlace();
}

} // namespace TableGeometry
