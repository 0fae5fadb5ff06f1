// SPDX-License-Identifier: MIT
// game.cpp: the rules, each as the game's own operation on its cards and record.
#include "game/game.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

using namespace Places;

// Int() of the draw, in double so that a value just below 1 cannot round up
// to rank 14 or suit 4 the way single precision would.
std::int16_t intOf(double x)
{
    return std::int16_t(std::floor(x));
}

// Int(extent * r): a place from 0 up to, never reaching, the extent. Worked
// out in double and held in 32 bits, since a large screen is wider than the
// 32767 twips of a 16-bit place.
std::int32_t scatter(float extent, float r)
{
    if (!(extent > 0))
        return 0;
    return std::int32_t(std::floor(double(extent) * double(r)));
}

// The greatest Top as a whole number, halves to even, held inside 32 bits.
std::int32_t roundedTop(float top)
{
    const double r = std::nearbyint(double(top)); // the default mode rounds halves to even
    if (r >= double(INT32_MAX))
        return INT32_MAX;
    return std::int32_t(r);
}

constexpr float RestackStep = 250;

// How many of the restack thresholds RowLine, RowLine + 250, ... (those not
// above lowestTop) lie strictly below top.
long long thresholdsBelow(float top, std::int32_t lowestTop)
{
    if (lowestTop < RowLine || !(top > RowLine))
        return 0;
    const long long count = (long long)std::floor((double(lowestTop) - RowLine) / RestackStep) + 1;
    const double above = std::ceil((double(top) - RowLine) / RestackStep);
    return above < double(count) ? (long long)above : count;
}

constexpr Changes::CardSet bit(int i) { return Changes::CardSet(1) << i; }

} // namespace

const char *const Game::HomePageAddress = "https://korvane.example/";
const char *const Game::GamesPageAddress = "https://korvane.example/games/";

QString messageText(Message message)
{
    switch (message) {
    case Message::YouWon: return QStringLiteral("YouWon!");
    case Message::YouWin: return QStringLiteral("You Win!!");
    case Message::Rules: return QStringLiteral("Make your own rules!!");
    case Message::Hints: return QStringLiteral("Hint: Having Trouble? Make easier rules!");
    case Message::About: return QStringLiteral("Korvane Software ") + QLatin1String(Game::HomePageAddress);
    case Message::Instructions:
        return QStringLiteral("Left Click To turn a card face up & Drag a single card.\r\n"
                              "Right click to drag a row of cards.\r\n"
                              "Double click to put cards up.");
    case Message::AlreadySelected: return QStringLiteral("That Card has already been selected, Sorry.");
    }
    return QString();
}

QString cardName(int face, int suit)
{
    if (face == 0)
        return QStringLiteral("Face-down card");
    if (face < 1 || face > 13 || !CardIdentity::isSuit(suit))
        return QStringLiteral("Card");
    return QLatin1String(CardIdentity::rankWord(face)) + QLatin1String(" of ") + QLatin1String(CardIdentity::suitWord(suit));
}

bool Changes::won() const
{
    return std::find(messages.begin(), messages.end(), Message::YouWon) != messages.end();
}

void Changes::add(const Changes &o)
{
    moved |= o.moved;
    turned |= o.turned;
    relaid |= o.relaid;
    restacks.insert(restacks.end(), o.restacks.begin(), o.restacks.end());
    labelLit = labelLit || o.labelLit;
    grabbed = grabbed || o.grabbed;
    messages.insert(messages.end(), o.messages.begin(), o.messages.end());
}

// The cards stand as the window creates them: card 1 at the back, then 0, then the rest.
Game::Game(Outside &outside) : m_outside(&outside)
{
    m_order[0] = 1;
    m_order[1] = 0;
    for (int i = 2; i < CardCount; ++i)
        m_order[std::size_t(i)] = std::int8_t(i);
}

bool Game::operator==(const Game &o) const
{
    return m_cards == o.m_cards && m_order == o.m_order && m_behind == o.m_behind && m_width == o.m_width
            && m_height == o.m_height && m_pickRank == o.m_pickRank && m_pickSuit == o.m_pickSuit
            && std::equal(&m_drawn[0][0], &m_drawn[0][0] + 14 * 4, &o.m_drawn[0][0])
            && m_wishGranted == o.m_wishGranted && m_wishPercent == o.m_wishPercent
            && m_slotCounts == o.m_slotCounts && m_lowestTop == o.m_lowestTop && m_drag == o.m_drag
            && m_labelLit == o.m_labelLit;
}

bool Game::sameTable(const Game &o) const
{
    return m_cards == o.m_cards && m_order == o.m_order && m_behind == o.m_behind
            && m_slotCounts == o.m_slotCounts && m_labelLit == o.m_labelLit;
}

int Game::stackPosition(int i) const
{
    for (int k = 0; k < CardCount; ++k)
        if (m_order[std::size_t(k)] == i)
            return k;
    return -1;
}

int Game::deckTop() const
{
    for (int k = CardCount - 1; k >= 0; --k) {
        const Card &c = card(m_order[std::size_t(k)]);
        if (c.left == DeckLeft && c.top == DeckTop)
            return m_order[std::size_t(k)];
    }
    return -1;
}

int Game::cardAt(float x, float y) const
{
    const auto holds = [x, y](float left, float top, float width, float height) {
        return x >= left && x < left + width && y >= top && y < top + height;
    };
    const bool onLabel = holds(labelLeft(), labelTop(), Places::LabelWidth, Places::LabelHeight);
    for (int k = CardCount - 1; k >= 0; --k) {
        if (k < m_behind && onLabel)
            return -1;
        const int i = m_order[std::size_t(k)];
        if (holds(card(i).left, card(i).top, Places::CardWidth, Places::CardHeight))
            return i;
    }
    return -1;
}

bool Game::inDraggedRow(int i) const
{
    return m_drag.row.holds(card(i).lie) && card(i).rank > 0;
}

Changes Game::finish()
{
    Changes c = std::move(m_changes);
    m_changes = Changes();
    return c;
}

// ---- the steps every rule is made of -----------------------------------

void Game::putAt(int i, float left, float top)
{
    Card &c = at(i);
    if (c.left == left && c.top == top)
        return;
    c.left = left;
    c.top = top;
    m_changes.moved |= bit(i);
}

void Game::setFace(int i, std::int16_t face)
{
    if (at(i).face == face)
        return;
    at(i).face = face;
    m_changes.turned |= bit(i);
}

void Game::setIdentity(int i, std::int16_t rank, std::int16_t suit)
{
    Card &c = at(i);
    if (c.rank == rank && c.suit == suit)
        return;
    c.rank = rank;
    c.suit = suit;
    m_changes.turned |= bit(i);
}

void Game::setLie(int i, Lie lie)
{
    if (at(i).lie == lie)
        return;
    at(i).lie = lie;
    m_changes.relaid |= bit(i);
}

// To the front of everything on the table.
void Game::toFront(int i)
{
    const int from = stackPosition(i);
    if (from < m_behind)
        --m_behind;
    std::rotate(m_order.begin() + from, m_order.begin() + from + 1, m_order.end());
    m_changes.restacks.push_back({std::int8_t(i), false});
}

// Behind everything on the table, the outlines and the label included.
void Game::toBack(int i)
{
    const int from = stackPosition(i);
    if (from >= m_behind)
        ++m_behind;
    std::rotate(m_order.begin(), m_order.begin() + from, m_order.begin() + from + 1);
    m_changes.restacks.push_back({std::int8_t(i), true});
}

// Red tells the player that a release here puts the card on the bottom of the deck.
void Game::setLabelLit(bool lit)
{
    if (m_labelLit == lit)
        return;
    m_labelLit = lit;
    m_changes.labelLit = true;
}

// Held at the ends of its range rather than wrapping round.
void Game::addToCount(int slot, int by)
{
    std::int32_t &count = m_slotCounts[std::size_t(slot)];
    const long long next = (long long)count + by;
    count = next > INT32_MAX ? INT32_MAX : next < INT32_MIN ? INT32_MIN : std::int32_t(next);
}

void Game::tell(Message message)
{
    m_changes.messages.push_back(message);
}

// ---- card identities and the deal ----------------------------------------

void Game::drawRandomCard()
{
    m_outside->reseedFromClock();
    // Ends: it is only called for a card without identity, and every marked
    // identity belongs to a card that has one, so at least one is free.
    for (;;) {
        m_pickRank = intOf(13.0 * double(m_outside->nextRandom()) + 1);
        m_pickSuit = intOf(double(m_outside->nextRandom()) * 4);
        if (!m_drawn[m_pickRank][m_pickSuit]) {
            m_drawn[m_pickRank][m_pickSuit] = true;
            return;
        }
    }
}

// The card takes the identity just drawn or wished and shows its face.
void Game::showPickedIdentity(int i)
{
    setIdentity(i, m_pickRank, m_pickSuit);
    setFace(i, m_pickRank);
}

void Game::clearDrawn()
{
    for (auto &rank : m_drawn)
        for (bool &d : rank)
            d = false;
}

void Game::collectCards()
{
    m_wishGranted = false;
    clearDrawn();
    for (int i = 0; i < CardCount; ++i) {
        toFront(i);
        setFace(i, 0);
        putAt(i, DeckLeft, DeckTop);
        setIdentity(i, 0, card(i).suit);
        setLie(i, Lie());
    }
}

// Layer L takes 8 - L cards downward from card 51; its m-th card goes to row
// L + m, 50 twips lower than the layer before. The first card of each layer
// is turned up and ends its row.
void Game::dealTableau()
{
    int index = 51;
    for (int layer = 1; layer <= 7; ++layer) {
        const int first = index;
        for (int m = 0; m < 8 - layer; ++m, --index) {
            toFront(index);
            putAt(index, RowLeft(layer + m), dealtTop(layer));
            if (layer != 7)
                setLie(index, Lie::dealt(layer + m));
        }
        drawRandomCard();
        showPickedIdentity(first);
        setLie(first, Lie::inRow(layer));
    }
    m_slotCounts = {};
}

Changes Game::start()
{
    clearDrawn();
    dealTableau();
    m_wishPercent = 100;
    m_drag.dragging = false;
    return finish();
}

Changes Game::deal()
{
    collectCards();
    dealTableau();
    return finish();
}

// ---- wishes ------------------------------------------------------------------

Changes Game::wish(int suit, int rank)
{
    m_pickSuit = std::int16_t(suit);
    m_pickRank = std::int16_t(rank);
    tryWish();
    return finish();
}

// The identity is not reserved: it is marked only when a press claims it.
void Game::tryWish()
{
    m_wishGranted = true;
    if (m_drawn[m_pickRank][m_pickSuit]) {
        tell(Message::AlreadySelected);
        m_wishGranted = false;
        return;
    }
    const int roll = int(std::floor(100.0 * double(m_outside->nextRandom()) + 1));
    m_wishGranted = m_wishPercent >= roll;
}

void Game::claimWishedCard()
{
    m_drawn[m_pickRank][m_pickSuit] = true;
}

void Game::setWishOdds(int tenths)
{
    m_wishPercent = std::int16_t(tenths * 10);
}

// ---- slots -------------------------------------------------------------------

void Game::stackCard(int i)
{
    setLie(i, Lie{Lie::Stacked});
    toFront(i);
    sayIfWon();
}

// Only the sum is read, so a card counted on another suit's slot and later
// taken off its own cancels out.
void Game::sayIfWon()
{
    long long sum = 0;
    for (std::int32_t count : m_slotCounts)
        sum += count;
    if (sum == 52)
        tell(Message::YouWon);
}

Changes Game::checkWin()
{
    sayIfWon();
    return finish();
}

Changes Game::doubleClick(int i)
{
    if (m_drag.rightPress || card(i).rank == 0)
        return finish();
    // The release that follows the double-click does the counting.
    const int slot = slotOfSuit(card(i).suit);
    if (slot >= 0) {
        putAt(i, slotLeft(slot), SlotTop);
        setLie(i, Lie{Lie::Stacked});
        toFront(i);
    }
    sayIfWon();
    return finish();
}

// ---- press -------------------------------------------------------------------

Changes Game::press(int i, Button button, float x, float y)
{
    m_drag.rightPress = button != LeftButton;
    if (button == LeftButton)
        takeCard(i, x, y);
    else if (button == RightButton)
        takeRow(i, x, y);
    return finish();
}

// The card comes off its row or slot, face up, and is held alone.
void Game::takeCard(int i, float x, float y)
{
    if (card(i).lie.kind == Lie::Stacked) {
        // Off the count of its own suit, whichever slot it lies on.
        const int slot = slotOfSuit(card(i).suit);
        if (slot >= 0)
            addToCount(slot, -1);
    }
    setLie(i, Lie());
    if (card(i).rank == 0) {
        if (m_wishGranted)
            claimWishedCard();
        else
            drawRandomCard();
        showPickedIdentity(i);
        m_wishGranted = false;
    }
    // A card put under the deck shows the face it had.
    if (card(i).face == 0)
        setFace(i, card(i).rank);
    toFront(i);
    startDrag(x, y);
}

// Only a face-up card with an identity, lying among the rows, takes its row.
void Game::takeRow(int i, float x, float y)
{
    const Card &c = card(i);
    if (c.rank == 0 || c.face == 0 || outsideRows(c.left, c.top))
        return;
    m_outside->setPointer(Outside::Pointer::Hourglass);
    m_drag.row = DraggedRow::lyingAs(c.lie);
    bringRowForward();
    m_outside->setPointer(Outside::Pointer::Arrow);
    startDrag(x, y);
}

// The lower cards of the dragged row come forward in bands 250 twips high; a
// card is brought forward once for each threshold its Top exceeds, so it ends
// ordered by its band and, within a band, by index. Working out the order
// first and raising each card once gives the same stacking, and stays quick
// however far down LowestTop lies.
void Game::bringRowForward()
{
    struct Raise { long long band; int index; };
    std::vector<Raise> raises;
    raises.reserve(CardCount);
    for (int i = 0; i < CardCount; ++i) {
        if (!m_drag.row.holds(card(i).lie))
            continue;
        const long long band = thresholdsBelow(card(i).top, m_lowestTop);
        if (band > 0)
            raises.push_back({band, i});
    }
    std::stable_sort(raises.begin(), raises.end(),
                     [](const Raise &a, const Raise &b) { return a.band < b.band; });
    for (const Raise &r : raises)
        toFront(r.index);
}

void Game::startDrag(float x, float y)
{
    m_drag.dragging = true;
    m_drag.grabX = x;
    m_drag.grabY = y;
    m_changes.grabbed = true;
}

// ---- move --------------------------------------------------------------------

// X and Y come from the card that moves, so placing it at Left + X - GrabX
// keeps the grab point under the pointer without any error adding up.
Changes Game::move(int i, Buttons held, float x, float y)
{
    if (!m_drag.dragging)
        return finish();
    if (held == LeftButton) {
        m_drag.row = DraggedRow::singleCard();
        putAt(i, card(i).left + x - m_drag.grabX, card(i).top + y - m_drag.grabY);
        if (card(i).left < 0)
            putLeft(i, 0);
        if (card(i).top < 0)
            putTop(i, 0);
        setLabelLit(overLabel(i));
        return finish();
    }
    if (held == RightButton) {
        for (int c = 0; c < CardCount; ++c)
            if (inDraggedRow(c))
                putAt(c, card(c).left + x - m_drag.grabX, card(c).top + y - m_drag.grabY);
    }
    return finish();
}

// ---- release -----------------------------------------------------------------

// Every test reads the card afresh, so each sees what the earlier ones of the
// same release did to it.
Changes Game::release(int i, Button button, float, float)
{
    if (button == LeftButton) {
        landOnSlots(i);
        if (overLabel(i))
            putUnderDeck(i);
    }
    // A card that went onto a slot stays there as it is.
    if (!m_drag.dragging || (m_drag.row.kind == DraggedRow::LyingAs && m_drag.row.lie.kind == Lie::Stacked)
        || card(i).lie.kind == Lie::Stacked)
        return finish();
    joinRow(i, button == RightButton);
    if (outsideRows(card(i).left, card(i).top))
        setLie(i, Lie());
    m_drag.dragging = false;
    measureLowestTop();
    return finish();
}

// Any card goes onto any slot, and is counted on the slot it lands on.
void Game::landOnSlots(int i)
{
    for (int j = 0; j <= 3; ++j) {
        if (inSlotZone(j, i)) {
            putAt(i, slotLeft(j), SlotTop);
            addToCount(j, 1);
            stackCard(i);
        }
    }
}

// Face down at the bottom of the deck; the card keeps its identity.
void Game::putUnderDeck(int i)
{
    putAt(i, DeckLeft, DeckTop);
    setFace(i, 0);
    toBack(i);
    setLabelLit(false);
    setLie(i, Lie{Lie::PutUnder});
}

// Snapped to the row whose zone it lies in; a row release takes along every
// card with the dragged label, anonymous ones included.
void Game::joinRow(int i, bool withRow)
{
    for (int k = 1; k <= RowCount; ++k) {
        if (!inRowZone(k, card(i).left, card(i).top))
            continue;
        setLie(i, Lie::inRow(k));
        putLeft(i, RowLeft(k));
        if (withRow) {
            for (int c = 0; c < CardCount; ++c) {
                if (m_drag.row.holds(card(c).lie)) {
                    setLie(c, Lie::inRow(k));
                    putLeft(c, RowLeft(k));
                }
            }
        }
    }
}

void Game::measureLowestTop()
{
    m_lowestTop = 0;
    for (const Card &c : m_cards) {
        if (c.top > m_lowestTop)
            m_lowestTop = roundedTop(c.top);
    }
}

bool Game::inSlotZone(int j, int i) const
{
    return Places::inSlotZone(j, m_width, card(i).left, card(i).top, CardHeight);
}

bool Game::overLabel(int i) const
{
    return Places::overLabel(card(i).left + CardWidth, card(i).top + CardHeight, labelLeft(), labelTop());
}

// ---- undo and redo -------------------------------------------------------------

void Game::keepIdentitiesOf(const Game &live)
{
    for (int i = 0; i < CardCount; ++i) {
        const Card &now = live.card(i);
        Card &then = at(i);
        if (now.rank == 0 || then.rank != 0)
            continue;
        then.rank = now.rank;
        then.suit = now.suit;
        then.face = 0;
        m_drawn[now.rank][now.suit] = true;
    }
    // A wish waiting for an identity that a card keeps was spent on that
    // card: granted again, it would give a second card the same face.
    if (m_wishGranted && m_drawn[m_pickRank][m_pickSuit])
        m_wishGranted = false;
}

// ---- the other commands --------------------------------------------------------

Changes Game::kick()
{
    for (int i = 0; i < CardCount; ++i) {
        const std::int32_t x = scatter(m_width, m_outside->nextRandom());
        const std::int32_t y = scatter(m_height, m_outside->nextRandom());
        putAt(i, float(x), float(y));
    }
    return finish();
}

// A stacked card goes to its own suit's slot, whichever it was dropped on.
Changes Game::resize(float width, float height)
{
    setTableSize(width, height);
    for (int i = 0; i < CardCount; ++i) {
        if (card(i).lie.kind != Lie::Stacked)
            continue;
        const int slot = slotOfSuit(card(i).suit);
        if (slot >= 0)
            putAt(i, slotLeft(slot), SlotTop);
    }
    return finish();
}

Changes Game::manualWin()
{
    tell(Message::YouWin);
    return finish();
}

Changes Game::rules()
{
    tell(Message::Rules);
    return finish();
}

Changes Game::hints()
{
    tell(Message::Hints);
    return finish();
}

Changes Game::about()
{
    tell(Message::About);
    return finish();
}

Changes Game::instructions()
{
    tell(Message::Instructions);
    return finish();
}

// What the shell answers is not looked at; an address that cannot be opened
// fails quietly.
void Game::viewWebPage()
{
    m_outside->openAddress(QLatin1String(GamesPageAddress));
}
