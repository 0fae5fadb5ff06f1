// SPDX-License-Identifier: MIT
// keyplay.cpp: keys on the table turned into the mouse gestures they stand for.
#include "app/keyplay.h"

#include "app/announcer.h"
#include "app/cardaccessible.h"
#include "game/game.h"
#include "app/table.h"
#include "app/tablecontrols.h"
#include "cardwidget/cards.h"
#include "cardwidget/twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace {

// Where a card carried to the end of a row comes to lie: below the row's
// lowest card by enough to leave that card's corner readable.
constexpr float RowStep = 300;
// A card carried to the label covers this much of it each way.
constexpr float LabelOverlap = 300;
// Where the rows' ends stand among the drop places, after the deck and the slots.
constexpr int FirstRowPlace = 5;
// No step of an imagined drag is longer than this many pixels.
constexpr int DragStep = 16;

QPointF toTwips(QPoint pixel, CardsLib::Scale scale)
{
    return QPointF(CardsLib::pixelsToTwips(pixel.x(), scale), CardsLib::pixelsToTwips(pixel.y(), scale));
}

// The whole pixel nearest to a place in twips.
QPoint toPixel(QPointF twips, CardsLib::Scale scale)
{
    const double half = CardsLib::pixelsToTwips(0.5, scale);
    return QPoint(CardsLib::twipsToPixels(twips.x() + half, scale), CardsLib::twipsToPixels(twips.y() + half, scale));
}

QPoint middle(const QRect &r)
{
    return QPoint(r.x() + r.width() / 2, r.y() + r.height() / 2);
}

// The nearest of the points that lie that way from `from`: first among those
// within 45 degrees of the direction, else among all on that side. Sideways
// distance counts three times. Ties go to the earlier point.
int nearestTowards(QPointF from, const std::vector<QPointF> &points, KeyPlay::Direction d)
{
    int best = -1;
    bool bestInCone = false;
    double bestScore = 0;
    for (int i = 0; i < int(points.size()); ++i) {
        const QPointF v = points[i] - from;
        double ahead = 0, aside = 0;
        switch (d) {
        case KeyPlay::Direction::Left: ahead = -v.x(); aside = std::fabs(v.y()); break;
        case KeyPlay::Direction::Right: ahead = v.x(); aside = std::fabs(v.y()); break;
        case KeyPlay::Direction::Up: ahead = -v.y(); aside = std::fabs(v.x()); break;
        case KeyPlay::Direction::Down: ahead = v.y(); aside = std::fabs(v.x()); break;
        }
        if (!(ahead > 0))
            continue;
        const bool inCone = aside <= ahead;
        const double score = ahead + 3 * aside;
        if (best < 0 || (inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
            best = i;
            bestInCone = inCone;
            bestScore = score;
        }
    }
    return best;
}

} // namespace

KeyPlay::KeyPlay(QObject *owner, View view) : QObject(owner), m_view(std::move(view))
{
    m_view.table->installEventFilter(this);
}

void KeyPlay::watchCard(CardsLib::Cards *card)
{
    card->installEventFilter(this);
}

void KeyPlay::start()
{
    m_view.table->setFocus(Qt::OtherFocusReason);
    focusDeck();
}

// ---- what the keys mean ------------------------------------------------

bool KeyPlay::key(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    const Qt::KeyboardModifiers other = modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (other != Qt::NoModifier)
        return false;
    // A drag with the real mouse owns the cards until its button is let go.
    if (QApplication::mouseButtons() != Qt::NoButton)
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

// ---- focus -------------------------------------------------------------

void KeyPlay::focusCard(int index)
{
    if (carriedCard() >= 0 || index < 0 || index >= Game::CardCount)
        return;
    // The screen reader hears nothing of a focus that stays where it was, nor
    // of one that moves to a card looking the same in the same place, as
    // from one card of the deck to the next: it takes them for one.
    const CardsLib::Cards *to = card(index);
    const CardsLib::Cards *was = m_focus >= 0 ? card(m_focus) : nullptr;
    if (m_ring && was && was->geometry() == to->geometry() && cardAccessibleName(*was) == cardAccessibleName(*to))
        tell(cardAccessibleName(*to) + QStringLiteral(", ") + cardPlaceSaid(*to));
    setFocus(index);
}

void KeyPlay::tell(const QString &message)
{
    if (Announcer *announcer = Announcer::of(m_view.table))
        announcer->say(message);
}

// Where a card let go has come to lie, as the player sees it.
void KeyPlay::tellLanded(int index, const QString &to)
{
    const CardsLib::Cards *c = card(index);
    const Places::Place place = Places::placeOf(game().card(index), tableWidth());
    const QString where = cardPlaceSaid(*c);
    if (place.kind == Places::Place::Deck && c->face() == 0)
        tell(QStringLiteral("to the bottom of the ") + where);
    else if (place.kind == Places::Place::Row)
        tell(cardAccessibleName(*c) + QLatin1Char(' ') + to + QLatin1Char(' ') + where);
    else if (place.kind == Places::Place::Deck)
        tell(cardAccessibleName(*c) + QLatin1Char(' ') + to + QStringLiteral(" the ") + where);
    else
        tell(cardAccessibleName(*c) + QLatin1Char(' ') + where);
}

float KeyPlay::tableWidth() const
{
    return CardsLib::pixelsToTwips(m_view.table->width(), m_view.table->scale());
}

float KeyPlay::tableHeight() const
{
    return CardsLib::pixelsToTwips(m_view.table->height(), m_view.table->scale());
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
    std::vector<int> candidates;
    std::vector<QPointF> places;
    const QObjectList &children = m_view.table->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        const auto *c = qobject_cast<const CardsLib::Cards *>(*it);
        if (!c || c->index() == m_focus || !seen(c->index()))
            continue;
        candidates.push_back(c->index());
        places.emplace_back(c->left(), c->top());
    }
    const CardsLib::Cards *from = card(m_focus);
    const int best = nearestTowards(QPointF(from->left(), from->top()), places, d);
    if (best >= 0)
        focusCard(candidates[best]);
    else
        bringFocusIntoSight();
}

// A focus left on a card out of sight, by a kick or a smaller window, goes
// to the nearest card that can be seen when a key finds none better.
void KeyPlay::bringFocusIntoSight()
{
    if (m_focus < 0 || seen(m_focus))
        return;
    const CardsLib::Cards *from = card(m_focus);
    int nearest = -1;
    double nearestDistance = 0;
    for (int i = 0; i < Game::CardCount; ++i) {
        if (i == m_focus || !seen(i))
            continue;
        const CardsLib::Cards *c = card(i);
        const double distance = std::hypot(c->left() - from->left(), c->top() - from->top());
        if (nearest < 0 || distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    if (nearest >= 0)
        focusCard(nearest);
}

void KeyPlay::setFocus(int index)
{
    if (index == m_focus)
        return;
    if (m_focus >= 0)
        card(m_focus)->setKeyFocus(false, false);
    m_focus = index;
    showRing();
    announceFocus();
}

void KeyPlay::showRing()
{
    if (m_focus >= 0)
        card(m_focus)->setKeyFocus(true, m_ring);
}

void KeyPlay::announceFocus()
{
    if (m_focus >= 0 && m_view.table->hasFocus())
        announceCardFocus(card(m_focus));
}

// ---- where a pointer would be -------------------------------------------

QPoint KeyPlay::aimAt(const CardsLib::Cards *card) const
{
    if (!card->isVisible())
        return QPoint();
    const QWidget *table = m_view.table;
    QRegion seenPart = QRegion(card->geometry()) & QRegion(table->rect());
    const QObjectList &children = table->children();
    bool inFront = false;
    for (const QObject *o : children) {
        if (o == card) {
            inFront = true;
            continue;
        }
        if (!inFront || !o->isWidgetType())
            continue;
        // The outlines let the pointer through; the cards and the label do not.
        const auto *w = static_cast<const QWidget *>(o);
        if (w->isVisible() && (qobject_cast<const CardsLib::Cards *>(w) || w == m_view.label))
            seenPart -= QRegion(w->geometry());
    }
    if (seenPart.isEmpty())
        return QPoint();
    const QPoint centre = middle(card->geometry());
    if (seenPart.contains(centre))
        return centre;
    QRect largest;
    for (const QRect &r : seenPart)
        if (r.width() * r.height() > largest.width() * largest.height())
            largest = r;
    return middle(largest);
}

// The card the table would hand a press there, by the game's hit test.
int KeyPlay::cardAt(QPoint pointer) const
{
    const CardsLib::Scale scale = m_view.table->scale();
    return game().cardAt(CardsLib::pressedTwips(pointer.x(), scale), CardsLib::pressedTwips(pointer.y(), scale));
}

bool KeyPlay::seen(int index) const
{
    return !aimAt(card(index)).isNull();
}

QPointF KeyPlay::pointerInCard(int index, QPoint pointer) const
{
    const CardsLib::Cards *c = card(index);
    const QPointF at = toTwips(pointer, m_view.table->scale());
    return QPointF(at.x() - c->left(), at.y() - c->top());
}

// ---- gestures ----------------------------------------------------------

// A card that cannot be seen is not what a pointer at its place hits: the
// gesture goes to the card in front there, as the mouse's would.
int KeyPlay::aimGesture(QPoint &aim)
{
    if (m_focus < 0 || carriedCard() >= 0)
        return -1;
    const CardsLib::Cards *card = this->card(m_focus);
    aim = aimAt(card);
    if (aim.isNull())
        aim = middle(card->geometry());
    const int i = cardAt(aim);
    if (i >= 0)
        setFocus(i);
    return i;
}

void KeyPlay::refocusIfHidden()
{
    if (m_focus < 0 || seen(m_focus))
        return;
    const int front = cardAt(middle(card(m_focus)->geometry()));
    if (front >= 0)
        setFocus(front);
}

void KeyPlay::doubleClick()
{
    QPoint aim;
    const int i = aimGesture(aim);
    if (i < 0)
        return;
    QPointF p = pointerInCard(i, aim);
    m_view.press(i, LeftButton, float(p.x()), float(p.y()));
    p = pointerInCard(i, aim);
    m_view.release(i, LeftButton, float(p.x()), float(p.y()));
    m_view.doubleClick(i);
    p = pointerInCard(i, aim);
    m_view.release(i, LeftButton, float(p.x()), float(p.y()));
    tellLanded(i, QStringLiteral("to"));
    refocusIfHidden();
}

void KeyPlay::pickUp(Button button)
{
    QPoint aim;
    const int i = aimGesture(aim);
    if (i < 0)
        return;
    const QPointF p = pointerInCard(i, aim);
    const float x = float(p.x()), y = float(p.y());
    // A card turning up tells of itself.
    const bool faceUp = game().card(i).face != 0;
    const Changes pressed = m_view.press(i, button, x, y);
    // A right press on a card it cannot take grabs nothing, and the player
    // lets go at once: a right click.
    if (button == RightButton && !pressed.grabbed) {
        m_view.release(i, RightButton, x, y);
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
                     .arg(placeWords(Places::placeOf(game().card(i), tableWidth()))));
    else if (faceUp)
        tell(QStringLiteral("Picked up the ") + cardAccessibleName(*card(i)));
}

QString KeyPlay::Target::said() const
{
    switch (kind) {
    case Deck: return QStringLiteral("over the deck");
    case Slot: return QStringLiteral("over the %1 slot").arg(QLatin1String(Places::suitWord(Places::suitOfSlot(number))));
    case Row: return QStringLiteral("over row %1").arg(number);
    case Label: return QStringLiteral("over Put on bottom of deck");
    case None: break;
    }
    return QString();
}

// In this order: the deck, slots 0 to 3, rows 1 to 7, the label.
std::vector<KeyPlay::DropPlace> KeyPlay::dropPlaces() const
{
    std::vector<DropPlace> places;
    const CardsLib::Cards *card = this->card(m_carry.index);
    // A row is carried with its highest card below the row's end: the
    // pressed card lies this much lower than that one.
    float belowHighest = 0, aboveLowest = 0;
    for (int i : m_carry.cards) {
        belowHighest = std::max(belowHighest, card->top() - this->card(i)->top());
        aboveLowest = std::max(aboveLowest, this->card(i)->top() - card->top());
    }
    // A row's end below the window's bottom is brought up into sight, as far
    // as the row line allows: below it the card still joins the row.
    const float lowestInSight = tableHeight() - card->heightTwips() - aboveLowest;
    const float highestInRow = Places::RowLine + CardsLib::pixelsToTwips(1, m_view.table->scale());
    places.push_back({{Target::Deck}, QPointF(Places::DeckLeft, Places::DeckTop), true});
    for (int j = 0; j < 4; ++j)
        places.push_back({{Target::Slot, j}, QPointF(Places::SlotLeft(j, tableWidth()), Places::SlotTop), true});
    for (int k = 1; k <= Places::RowCount; ++k) {
        float lowest = -1;
        for (int i = 0; i < 52; ++i) {
            const Card &c = game().card(i);
            if (c.lie.rowNumber() != k)
                continue;
            if (std::find(m_carry.cards.begin(), m_carry.cards.end(), i) != m_carry.cards.end())
                continue;
            lowest = std::max(lowest, c.top);
        }
        // An empty row is started where the deal starts it.
        float top = (lowest < 0 ? Places::dealtTop(1) : lowest + RowStep) + belowHighest;
        top = std::max(std::min(top, lowestInSight), highestInRow);
        places.push_back({{Target::Row, k}, QPointF(Places::RowLeft(k), top), false});
    }
    // Over the label's top left corner, so that the label is seen to turn red.
    const TableLabel *label = m_view.label;
    places.push_back({{Target::Label},
                      QPointF(label->left() + LabelOverlap - card->widthTwips(), label->top() + LabelOverlap - card->heightTwips()),
                      false});
    return places;
}

// The drop places lie on two lines: the deck and the slots along the top,
// the ends of the rows and then the label below. Left and right go along a
// line to the next place, up and down to the nearest place of the other line.
void KeyPlay::carryTowards(Direction d)
{
    if (carriedCard() < 0)
        return;
    const std::vector<DropPlace> places = dropPlaces();
    const CardsLib::Cards *card = this->card(m_carry.index);
    double x = card->left();
    bool top = card->top() < Places::RowLine;
    for (const DropPlace &p : places)
        if (p.target == m_carry.over) {
            x = p.cardAt.x();
            top = p.onTop;
        }
    const bool along = d == Direction::Left || d == Direction::Right;
    if (!along && top == (d == Direction::Up))
        return;
    const DropPlace *best = nullptr;
    double bestDistance = 0;
    for (const DropPlace &p : places) {
        if (p.target == m_carry.over || p.onTop != (along ? top : !top) || !inSight(p))
            continue;
        const double dx = p.cardAt.x() - x;
        if ((d == Direction::Left && !(dx < 0)) || (d == Direction::Right && !(dx > 0)))
            continue;
        if (!best || std::fabs(dx) < bestDistance) {
            best = &p;
            bestDistance = std::fabs(dx);
        }
    }
    if (best)
        carryTo(*best);
}

// A place where the carried card would lie wholly beyond the window's right
// or bottom edge cannot be seen, and the keys do not go there.
bool KeyPlay::inSight(const DropPlace &place) const
{
    return place.cardAt.x() < tableWidth() && place.cardAt.y() < tableHeight();
}

void KeyPlay::carryToRow(int k)
{
    if (carriedCard() < 0)
        return;
    const DropPlace place = dropPlaces()[FirstRowPlace + k - 1];
    if (inSight(place))
        carryTo(place);
    else
        tell(QStringLiteral("row %1 is out of sight").arg(k));
}

void KeyPlay::carryToDeck()
{
    if (carriedCard() >= 0)
        carryTo(dropPlaces()[0]);
}

void KeyPlay::carryTo(const DropPlace &place)
{
    movePointerTo(toPixel(place.cardAt + m_carry.grab, m_view.table->scale()));
    if (place.target != m_carry.over) {
        m_carry.over = place.target;
        setCardCarriedOver(card(m_carry.index), place.target.said());
    }
    tell(place.target.said());
}

// The moves a hand on the mouse would make on the way, in short steps, so
// that the label lights up when the card comes to lie over it.
void KeyPlay::movePointerTo(QPoint to)
{
    const QPoint from = m_carry.pointer;
    const QPoint way = to - from;
    const int steps = qMax(1, (qMax(qAbs(way.x()), qAbs(way.y())) + DragStep - 1) / DragStep);
    const Buttons held = m_carry.button;
    for (int s = 1; s <= steps; ++s) {
        const QPoint at(from.x() + qRound(double(way.x()) * s / steps),
                        from.y() + qRound(double(way.y()) * s / steps));
        const QPointF p = pointerInCard(m_carry.index, at);
        m_view.move(m_carry.index, held, float(p.x()), float(p.y()));
    }
    m_carry.pointer = to;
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
    CardsLib::Cards *card = this->card(carry.index);
    setCardCarriedOver(card, QString());
    const QPointF p = pointerInCard(carry.index, carry.pointer);
    m_view.release(carry.index, carry.button, float(p.x()), float(p.y()));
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
    movePointerTo(m_carry.origin);
    letGo(QStringLiteral("back to"));
}

// ---- events ------------------------------------------------------------

bool KeyPlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view.table) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto *k = static_cast<QKeyEvent *>(event);
            return key(k->key(), k->modifiers(), k->isAutoRepeat());
        }
        case QEvent::FocusIn:
            // After Qt has told of the table's own focus, the card's.
            QMetaObject::invokeMethod(this, &KeyPlay::announceFocus, Qt::QueuedConnection);
            return false;
        case QEvent::FocusOut:
            // A menu or a message box takes the keys: a card still carried
            // goes back where it was picked up.
            if (carriedCard() >= 0)
                QMetaObject::invokeMethod(this, &KeyPlay::putBack, Qt::QueuedConnection);
            return false;
        default:
            return false;
        }
    }
    // Every event of every card passes here, paints and moves included:
    // only the buttons are looked at, before anything else is.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return false;
    }
    auto *card = qobject_cast<CardsLib::Cards *>(watched);
    if (!card)
        return false;
    // While a key carries a card, the mouse must not start a second gesture.
    if (carriedCard() >= 0)
        return true;
    if (event->type() == QEvent::MouseButtonPress) {
        m_ring = false;
        showRing();
        setFocus(card->index());
    }
    return false;
}
