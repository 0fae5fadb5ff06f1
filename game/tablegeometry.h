// SPDX-License-Identifier: MIT
// tablegeometry.h: what of the table a player sees, and where the keys go on it, in twips.
//
// Read from the game alone: its cards, their stacking, the label and the
// table's size. Nothing here knows a pixel; where a pointer can stand is the
// view's to say.
#pragma once

#include "game/game.h"

#include <functional>
#include <optional>
#include <vector>

namespace TableGeometry {

struct Area
{
    float left = 0, top = 0, width = 0, height = 0;
    float right() const { return left + width; }
    float bottom() const { return top + height; }
    bool empty() const { return !(width > 0 && height > 0); }
    bool holds(float x, float y) const { return x >= left && x < right() && y >= top && y < bottom(); }
    double size() const { return double(width) * double(height); }
};

struct Point
{
    float x = 0, y = 0;
};

// How the view draws the table: a place or a length in twips to the twips
// it is drawn at (for a view of pixels, the edge of the pixel that holds
// it). Things are seen as drawn, so that what is in view here is what shows
// on the screen. Empty: drawn exactly.
using Grid = std::function<float(float)>;

// The card's body on the table, as drawn.
Area cardArea(const Game &game, int i, const Grid &grid = {});

// What of card i can be seen, as areas that do not overlap: its body within
// the table, less every card in front of it and, behind the outlines, the label.
std::vector<Area> partInView(const Game &game, int i, const Grid &grid = {});
bool inView(const Game &game, int i, const Grid &grid = {});

// Where a player aims at the card: its middle while that shows, else the
// middle of its largest part in view. None when nothing of it shows.
std::optional<Point> aimPoint(const Game &game, int i, const Grid &grid = {});

// The card a pointer at the place presses, as drawn: the frontmost that
// holds it, the label standing in front of the cards behind the outlines;
// -1 for none or beyond the table's edges. Drawn exactly, Game::cardAt.
int cardAt(const Game &game, Point at, const Grid &grid = {});

enum class Direction { Left, Right, Up, Down };

// The card in view that an arrow goes to from card `from`, or -1.
//
// The table stands in columns narrower than a card, so that each row and
// each slot has one of its own, the deck sharing row 1's. Up and Down go to
// the next card of the column, and from its end to the nearest card that
// way; Left and Right go to the nearest column that way with a card on the
// same line (the deck's and the slots' above the row line, or the rows'
// below it), and there to the card nearest in height. So every card in view
// can be reached from every other. Cards are taken where they are aimed at:
// a card showing only a strip far from its corner is found by its strip.
int cardTowards(const Game &game, int from, Direction d, const Grid &grid = {});

// The card in view nearest to card `from`, or -1.
int nearestInView(const Game &game, int from, const Grid &grid = {});

// ---- carrying ---------------------------------------------------------------

// A place a carried card can be let go over.
struct DropPlace
{
    enum Kind { None, Deck, Slot, Row, Label };
    Kind kind = None;
    int number = 0; // the slot 0..3 or the row 1..7
    bool operator==(const DropPlace &o) const { return kind == o.kind && number == o.number; }
    bool operator!=(const DropPlace &o) const { return !(*this == o); }
};

// Where the pressed card comes to lie when carried over a drop place.
struct CarrySpot
{
    DropPlace place;
    float left = 0, top = 0;
    bool onTop = false; // on the line of the deck and the slots
    // Wholly beyond the table's right or bottom edge it cannot be seen.
    bool inSight = true;
};

// The carry of one card, or of a row taken by one of its cards.
struct Carried
{
    int pressed = -1;
    std::vector<int> cards; // all that move with it, the pressed one included
};

// Every drop place and its spot, in this order: the deck, slots 0 to 3,
// rows 1 to 7, the label. A card goes below a row's lowest card by enough to
// leave that card's corner readable, a row with its highest card there; a
// row's end below the table's bottom is brought up into sight as far as the
// row line allows, `step` twips below it so that the card still joins the row.
std::vector<CarrySpot> carrySpots(const Game &game, const Carried &carried, float step);
CarrySpot carrySpot(const Game &game, const Carried &carried, DropPlace place, float step);

// The drop place an arrow carries to from `over` (None: from where the card
// lies now): along the line of the deck and slots or of the rows' ends and
// the label, or up and down to the nearest place of the other line. None
// when there is no place in sight that way.
DropPlace placeTowards(const Game &game, const Carried &carried, DropPlace over, Direction d, float step);

} // namespace TableGeometry
