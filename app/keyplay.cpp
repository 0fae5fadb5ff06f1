// SPDX-License-Identifier: MIT
// keyplay.cpp: keys on the table turned into the mouse gestures they stand for.
#include "app/keyplay.h"

#include "app/cardaccessible.h"
#include "app/cardplace.h"

#include <algorithm>

using TableGeometry::Point;

KeyPlay::KeyPlay(QObject *owner, View view) : QObject(owner), m_view(std::move(view)) {}

void KeyPlay::start()
{
    focusDeck();
}

// ---- what the keys mean ------------------------------------------------

bool KeyPlay::key(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    const Qt::KeyboardModifiers other = modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (other != Qt::NoModifier)
        return false;
    const bool shift = modifiers & Qt::ShiftModifier;
    Direction d;
    switch (key) {
    case Qt::Key_Left: d = Direction::Left; break;
    case Qt::Key_Right: d = Direction::Right; break;
    case Qt::Key_Up: d = Direction::Up; break;
    case Qt::Key_Down: d = Direction::Down; break;
    case Qt::Key_Home:
        keyUsed();
        carriedCard() >= 0 ? carryToDeck() : focusDeck();
        return true;
    case Qt::Key_Space:
        if (!autoRepeat) {
            keyUsed();
            carriedCard() >= 0 ? letGo() : pickUp(shift ? RightButton : LeftButton);
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!autoRepeat) {
            keyUsed();
            carriedCard() >= 0 ? letGo() : doubleClick();
        }
        return true;
    case Qt::Key_Escape:
        if (carriedCard() < 0)
            return false;
        keyUsed();
        putBack();
        return true;
    default:
        if (key >= Qt::Key_1 && key < Qt::Key_1 + Places::RowCount) {
            keyUsed();
            carriedCard() >= 0 ? carryToRow(key - Qt::Key_0) : focusRow(key - Qt::Key_0);
            return true;
        }
        return false;
    }
    keyUsed();
    carriedCard() >= 0 ? carryTowards(d) : focusTowards(d);
    return true;
}

void KeyPlay::keyUsed()
{
    if (m_ring)
        return;
    m_ring = true;
    showRing();
}

void KeyPlay::mousePressed(int index)
{
    m_ring = false;
    showRing();
    setFocus(index);
}

// ---- focus -------------------------------------------------------------

void KeyPlay::focusCard(int index)
{
    if (carriedCard() >= 0 || index < 0 || index >= Game::CardCount)
        return;
    // The screen reader hears nothing of a focus that stays where it was;
    // one that moves reads the card, even one that looks like the last.
    if (m_ring && index == m_focus)
        tell(m_view.cardName(index) + QStringLiteral(", ") + m_view.placeSaid(index));
    setFocus(index);
}

void KeyPlay::tell(const QString &message)
{
    m_view.announce(message);
}

// Where a card let go has come to lie, as the player sees it.
void KeyPlay::tellLanded(int index, const QString &to)
{
    const Card &c = game().card(index);
    const Places::Place place = Places::placeOf(c, game().tableWidth());
    const QString where = m_view.placeSaid(index);
    const QString name = m_view.cardName(index);
    if (place.kind == Places::Place::Deck && c.face == 0)
        tell(QStringLiteral("to the bottom of the ") + where);
    else if (place.kind == Places::Place::Row)
        tell(name + QLatin1Char(' ') + to + QLatin1Char(' ') + where);
    else if (place.kind == Places::Place::Deck)
        tell(name + QLatin1Char(' ') + to + QStringLiteral(" the ") + where);
    else
        tell(name + QLatin1Char(' ') + where);
}

// The card in front of all those that pass the test, or -1.
int KeyPlay::frontMost(const std::function<bool(int, const Card &)> &test) const
{
    const Game &g = game();
    int front = -1, frontPosition = -1;
    for (int i = 0; i < Game::CardCount; ++i) {
        if (!test(i, g.card(i)))
            continue;
        const int position = g.stackPosition(i);
        if (position > frontPosition) {
            front = i;
            frontPosition = position;
        }
    }
    return front;
}

// Of the cards that can be seen: a key never takes the focus out of sight.
void KeyPlay::focusDeck()
{
    bool any = false;
    const int top = frontMost([this, &any](int i, const Card &c) {
        if (!Places::liesAt(c.left, c.top, Places::DeckLeft, Places::DeckTop))
            return false;
        any = true;
        return seen(i);
    });
    if (top >= 0) {
        focusCard(top);
        return;
    }
    tell(any ? QStringLiteral("The deck is out of sight") : QStringLiteral("The deck is empty"));
    bringFocusIntoSight();
}

// Of the cards labelled for the row, face-down ones of the deal included.
void KeyPlay::focusRow(int k)
{
    bool any = false;
    const int front = frontMost([this, k, &any](int i, const Card &c) {
        if (c.lie.rowNumber() != k)
            return false;
        any = true;
        return seen(i);
    });
    if (front >= 0) {
        focusCard(front);
        return;
    }
    tell(any ? QStringLiteral("row %1 is out of sight").arg(k) : QStringLiteral("row %1 is empty").arg(k));
    bringFocusIntoSight();
}

void KeyPlay::focusTowards(Direction d)
{
    if (m_focus < 0) {
        focusDeck();
        return;
    }
    const int to = TableGeometry::cardTowards(game(), m_focus, d, grid());
    if (to >= 0) {
        focusCard(to);
        return;
    }
    if (bringFocusIntoSight())
        return;
    switch (d) {
    case Direction::Left: tell(QStringLiteral("No card to the left")); break;
    case Direction::Right: tell(QStringLiteral("No card to the right")); break;
    case Direction::Up: tell(QStringLiteral("No card above")); break;
    case Direction::Down: tell(QStringLiteral("No card below")); break;
    }
}

// A focus left on a card out of sight, by a kick or a smaller window, goes
// to the nearest card that can be seen. True when it moved.
bool KeyPlay::bringFocusIntoSight()
{
    if (m_focus < 0 || seen(m_focus))
        return false;
    const int nearest = TableGeometry::nearestInView(game(), m_focus, grid());
    if (nearest < 0)
        return false;
    focusCard(nearest);
    return true;
}

void KeyPlay::setFocus(int index)
{
    if (index == m_focus)
        return;
    if (m_focus >= 0)
        m_view.showFocus(m_focus, false, false);
    m_focus = index;
    showRing();
    announceFocus();
}

void KeyPlay::showRing()
{
    if (m_focus >= 0)
        m_view.showFocus(m_focus, true, m_ring);
}

void KeyPlay::announceFocus()
{
    if (m_focus >= 0)
        m_view.announceFocus(m_focus);
}

void KeyPlay::tableChanged()
{
    if (carriedCard() >= 0 && m_carry.over != DropPlace()) {
        const TableGeometry::CarrySpot spot = TableGeometry::carrySpot(game(), carried(), m_carry.over, pixelStep());
        // Where it was announced, if that place is still in sight; else over the deck, said.
        if (spot.inSight)
            moveCarryTo(onPixel({spot.left + m_carry.grab.x, spot.top + m_carry.grab.y}, true));
        else
            carryTo({DropPlace::Deck});
    }
    if (carriedCard() < 0 && m_focus >= 0 && !seen(m_focus)) {
        const int nearest = TableGeometry::nearestInView(game(), m_focus, grid());
        if (nearest >= 0) {
            tell(QStringLiteral("The focused card went out of sight"));
            setFocus(nearest);
        }
    }
}

// ---- where a pointer would be -------------------------------------------

bool KeyPlay::seen(int index) const
{
    return TableGeometry::inView(game(), index, grid());
}

float KeyPlay::pixelStep() const
{
    return CardsLib::pixelsToTwips(1, m_view.scale());
}

// The twips a pointer gives on the pixel that holds the place, or on the
// whole pixel nearest to it.
Point KeyPlay::onPixel(Point twips, bool nearest) const
{
    const CardsLib::Scale scale = m_view.scale();
    const double half = nearest ? CardsLib::pixelsToTwips(0.5, scale) : 0;
    const auto snap = [&](float t) {
        return CardsLib::pixelsToTwips(CardsLib::twipsToPixels(t + half, scale), scale);
    };
    return {snap(twips.x), snap(twips.y)};
}

Point KeyPlay::pointerInCard(int index, Point pointer) const
{
    const Card &c = game().card(index);
    return {pointer.x - c.left, pointer.y - c.top};
}

int KeyPlay::cardAt(Point pointer) const
{
    return TableGeometry::cardAt(game(), pointer, grid());
}

TableGeometry::Grid KeyPlay::grid() const
{
    return [scale = m_view.scale()](float twips) {
        return CardsLib::pixelsToTwips(CardsLib::twipsToPixels(twips, scale), scale);
    };
}

// ---- gestures ----------------------------------------------------------

// A card that cannot be seen is not what a pointer at its place hits: the
// gesture goes to the card in front there, as the mouse's would.
int KeyPlay::aimGesture(Point &aim)
{
    if (m_focus < 0 || carriedCard() >= 0)
        return -1;
    const auto seenAt = TableGeometry::aimPoint(game(), m_focus, grid());
    const TableGeometry::Area body = TableGeometry::cardArea(game(), m_focus, grid());
    aim = onPixel(seenAt ? *seenAt : Point{body.left + body.width / 2, body.top + body.height / 2}, false);
    const int i = cardAt(aim);
    if (i >= 0)
        setFocus(i);
    return i;
}

void KeyPlay::refocusIfHidden()
{
    if (m_focus < 0 || seen(m_focus))
        return;
    const TableGeometry::Area body = TableGeometry::cardArea(game(), m_focus, grid());
    const int front = cardAt(onPixel({body.left + body.width / 2, body.top + body.height / 2}, false));
    if (front >= 0)
        setFocus(front);
}

void KeyPlay::doubleClick()
{
    Point aim;
    const int i = aimGesture(aim);
    if (i < 0)
        return;
    Point p = pointerInCard(i, aim);
    m_view.press(i, LeftButton, p.x, p.y);
    p = pointerInCard(i, aim);
    m_view.release(i, LeftButton, p.x, p.y);
    m_view.doubleClick(i);
    p = pointerInCard(i, aim);
    m_view.release(i, LeftButton, p.x, p.y);
    tellLanded(i, QStringLiteral("to"));
    refocusIfHidden();
}

void KeyPlay::pickUp(Button button)
{
    Point aim;
    const int i = aimGesture(aim);
    if (i < 0)
        return;
    const Point p = pointerInCard(i, aim);
    // A card turning up tells of itself.
    const bool faceUp = game().card(i).face != 0;
    const Changes pressed = m_view.press(i, button, p.x, p.y);
    // A right press on a card it cannot take grabs nothing, and the player
    // lets go at once: a right click.
    if (button == RightButton && !pressed.grabbed) {
        m_view.release(i, RightButton, p.x, p.y);
        return;
    }
    m_carry = Carry();
    m_carry.index = i;
    m_carry.button = button;
    m_carry.pointer = m_carry.origin = aim;
    m_carry.grab = p;
    if (button == RightButton) {
        // The cards the row drag moves.
        for (int j = 0; j < Game::CardCount; ++j)
            if (game().inDraggedRow(j))
                m_carry.cards.push_back(j);
    } else {
        m_carry.cards.push_back(i);
    }
    if (m_carry.cards.size() > 1)
        tell(QStringLiteral("Picked up %1 cards of %2")
                     .arg(m_carry.cards.size())
                     .arg(placeWords(Places::placeOf(game().card(i), game().tableWidth()))));
    else if (faceUp)
        tell(QStringLiteral("Picked up the ") + m_view.cardName(i));
}

QString KeyPlay::said(DropPlace place)
{
    switch (place.kind) {
    case DropPlace::Deck: return QStringLiteral("over the deck");
    case DropPlace::Slot:
        return QStringLiteral("over the %1 slot").arg(QLatin1String(Places::suitWord(Places::suitOfSlot(place.number))));
    case DropPlace::Row: return QStringLiteral("over row %1").arg(place.number);
    case DropPlace::Label: return QStringLiteral("over Put on bottom of deck");
    case DropPlace::None: break;
    }
    return QString();
}

// The drop places lie on two lines: the deck and the slots along the top,
// the ends of the rows and then the label below.
void KeyPlay::carryTowards(Direction d)
{
    if (carriedCard() < 0)
        return;
    const DropPlace to = TableGeometry::placeTowards(game(), carried(), m_carry.over, d, pixelStep());
    if (to != DropPlace())
        carryTo(to);
}

void KeyPlay::carryToRow(int k)
{
    if (carriedCard() < 0)
        return;
    const DropPlace row{DropPlace::Row, k};
    if (TableGeometry::carrySpot(game(), carried(), row, pixelStep()).inSight)
        carryTo(row);
    else
        tell(QStringLiteral("row %1 is out of sight").arg(k));
}

void KeyPlay::carryToDeck()
{
    if (carriedCard() >= 0)
        carryTo({DropPlace::Deck});
}

// The pressed card is put with its grab point where the pointer goes, on
// the whole pixel nearest to the place's spot.
void KeyPlay::carryTo(DropPlace place)
{
    const TableGeometry::CarrySpot spot = TableGeometry::carrySpot(game(), carried(), place, pixelStep());
    moveCarryTo(onPixel({spot.left + m_carry.grab.x, spot.top + m_carry.grab.y}, true));
    if (place != m_carry.over) {
        m_carry.over = place;
        m_view.carriedOver(m_carry.index, said(place));
    }
    tell(said(place));
}

// One move of the hand: the card comes to lie there, the label lit if it lies over it.
void KeyPlay::moveCarryTo(Point pointer)
{
    const Point p = pointerInCard(m_carry.index, pointer);
    m_view.move(m_carry.index, m_carry.button, p.x, p.y);
    m_carry.pointer = pointer;
}

void KeyPlay::letGo()
{
    letGo(QStringLiteral("to"));
}

void KeyPlay::letGo(const QString &to)
{
    if (carriedCard() < 0)
        return;
    // Cleared first: the release may show "YouWon!", and the table loses the
    // focus to it while the release runs.
    const Carry carry = m_carry;
    m_carry = Carry();
    m_view.carriedOver(carry.index, QString());
    const Point p = pointerInCard(carry.index, carry.pointer);
    m_view.release(carry.index, carry.button, p.x, p.y);
    tellLanded(carry.index, to);
    // Let go over the label it lies under the deck; the deck's top is what
    // a player then sees there.
    refocusIfHidden();
}

void KeyPlay::pressAction(int index)
{
    keyUsed();
    if (carriedCard() >= 0) {
        letGo();
        return;
    }
    focusCard(index);
    pickUp(LeftButton);
}

void KeyPlay::doubleClickAction(int index)
{
    keyUsed();
    if (carriedCard() >= 0) {
        letGo();
        return;
    }
    focusCard(index);
    doubleClick();
}

void KeyPlay::putBack()
{
    if (carriedCard() < 0)
        return;
    moveCarryTo(m_carry.origin);
    letGo(QStringLiteral("back to"));
}
