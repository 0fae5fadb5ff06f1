// SPDX-License-Identifier: MIT
// keyplay.cpp: keys on the table turned into the mouse gestures they stand for.
#include "app/keyplay.h"

#include "app/cardaccessible.h"
#include "app/form1.h"
#include "app/places.h"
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

KeyPlay::KeyPlay(Form1 &form) : QObject(&form), m_form(form)
{
    m_form.table()->installEventFilter(this);
}

void KeyPlay::watchCard(CardsLib::Cards *card)
{
    card->installEventFilter(this);
}

void KeyPlay::start()
{
    m_form.table()->setFocus(Qt::OtherFocusReason);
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
            carriedCard() >= 0 ? letGo() : pickUp(shift ? 2 : 1);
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
    if (carriedCard() < 0 && index >= 0 && index < 52)
        setFocus(index);
}

// The card in front of all those that pass the test, or -1.
int KeyPlay::frontMost(const std::function<bool(const CardsLib::Cards &)> &test) const
{
    int front = -1, frontPosition = -1;
    for (int i = 0; i < 52; ++i) {
        if (!test(*m_form.Cards1[i]))
            continue;
        const int position = m_form.stackPosition(m_form.Cards1[i]);
        if (position > frontPosition) {
            front = i;
            frontPosition = position;
        }
    }
    return front;
}

void KeyPlay::focusDeck()
{
    const int top = frontMost([](const CardsLib::Cards &c) {
        return Places::liesAt(c.Left(), c.Top(), Places::DeckLeft, Places::DeckTop);
    });
    if (top >= 0)
        focusCard(top);
}

// Of the cards labelled for the row, face-down ones of the deal included.
void KeyPlay::focusRow(int k)
{
    const int front = frontMost([k](const CardsLib::Cards &c) { return Labels::rowNamed(c.Caption()) == k; });
    if (front >= 0)
        focusCard(front);
}

void KeyPlay::focusTowards(Direction d)
{
    if (m_focus < 0) {
        focusDeck();
        return;
    }
    std::vector<int> candidates;
    std::vector<QPointF> places;
    const QObjectList &children = m_form.table()->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        const auto *c = qobject_cast<const CardsLib::Cards *>(*it);
        if (!c || c->Index() == m_focus || !seen(c->Index()))
            continue;
        candidates.push_back(c->Index());
        places.emplace_back(c->Left(), c->Top());
    }
    const CardsLib::Cards *from = m_form.Cards1[m_focus];
    const int best = nearestTowards(QPointF(from->Left(), from->Top()), places, d);
    if (best >= 0)
        focusCard(candidates[best]);
}

void KeyPlay::setFocus(int index)
{
    if (index == m_focus)
        return;
    if (m_focus >= 0)
        m_form.Cards1[m_focus]->setKeyFocus(false, false);
    m_focus = index;
    showRing();
    announceFocus();
}

void KeyPlay::showRing()
{
    if (m_focus >= 0)
        m_form.Cards1[m_focus]->setKeyFocus(true, m_ring);
}

void KeyPlay::announceFocus()
{
    if (m_focus >= 0 && m_form.table()->hasFocus())
        announceCardFocus(m_form.Cards1[m_focus]);
}

// ---- where a pointer would be -------------------------------------------

QPoint KeyPlay::aimAt(const CardsLib::Cards *card) const
{
    if (!card->isVisible())
        return QPoint();
    const QWidget *table = m_form.table();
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
        const auto *w = static_cast<const QWidget *>(o);
        if (w->isVisible() && !w->testAttribute(Qt::WA_TransparentForMouseEvents))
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

int KeyPlay::cardAt(QPoint pointer) const
{
    QWidget *hit = m_form.table()->childAt(pointer);
    while (hit && !qobject_cast<CardsLib::Cards *>(hit))
        hit = hit->parentWidget() == m_form.table() ? nullptr : hit->parentWidget();
    const auto *card = qobject_cast<CardsLib::Cards *>(hit);
    return card ? card->Index() : -1;
}

bool KeyPlay::seen(int index) const
{
    return !aimAt(m_form.Cards1[index]).isNull();
}

QPointF KeyPlay::pointerInCard(int index, QPoint pointer) const
{
    const CardsLib::Cards *c = m_form.Cards1[index];
    const QPointF at = toTwips(pointer, m_form.table()->scale());
    return QPointF(at.x() - c->Left(), at.y() - c->Top());
}

// ---- gestures ----------------------------------------------------------

// A card that cannot be seen is not what a pointer at its place hits: the
// gesture goes to the card in front there, as the mouse's would.
int KeyPlay::aimGesture(QPoint &aim)
{
    if (m_focus < 0 || carriedCard() >= 0)
        return -1;
    const CardsLib::Cards *card = m_form.Cards1[m_focus];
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
    const int front = cardAt(middle(m_form.Cards1[m_focus]->geometry()));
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
    m_form.Cards1_MouseDown(i, 1, 0, float(p.x()), float(p.y()));
    p = pointerInCard(i, aim);
    m_form.Cards1_MouseUp(i, 1, 0, float(p.x()), float(p.y()));
    m_form.Cards1_DblClick(i);
    p = pointerInCard(i, aim);
    m_form.Cards1_MouseUp(i, 1, 0, float(p.x()), float(p.y()));
    refocusIfHidden();
}

void KeyPlay::pickUp(int button)
{
    QPoint aim;
    const int i = aimGesture(aim);
    if (i < 0)
        return;
    const QPointF p = pointerInCard(i, aim);
    const float x = float(p.x()), y = float(p.y());
    m_form.Cards1_MouseDown(i, button, 0, x, y);
    CardsLib::Cards *card = m_form.Cards1[i];
    if (button == 2) {
        // A right press on a card it cannot take grabs nothing, and the
        // player lets go at once: a right click.
        const bool grabbed = m_form.Dragging && m_form.DragRow == card->Caption() && m_form.GrabX == x
                && m_form.GrabY == y;
        if (!grabbed) {
            m_form.Cards1_MouseUp(i, 2, 0, x, y);
            return;
        }
    }
    m_carry = Carry();
    m_carry.index = i;
    m_carry.button = button;
    m_carry.pointer = m_carry.origin = aim;
    m_carry.grab = p;
    if (button == 2) {
        // The cards the row drag moves.
        for (int j = 0; j < 52; ++j)
            if (m_form.Cards1[j]->Caption() == m_form.DragRow && m_form.Cards1[j]->Tag().toInt() > 0)
                m_carry.cards.push_back(j);
    } else {
        m_carry.cards.push_back(i);
    }
}

// In this order: the deck, slots 0 to 3, rows 1 to 7, the label.
std::vector<KeyPlay::DropPlace> KeyPlay::dropPlaces() const
{
    std::vector<DropPlace> places;
    const CardsLib::Cards *card = m_form.Cards1[m_carry.index];
    // A row is carried with its highest card below the row's end: the
    // pressed card lies this much lower than that one.
    float belowHighest = 0;
    for (int i : m_carry.cards)
        belowHighest = std::max(belowHighest, card->Top() - m_form.Cards1[i]->Top());
    places.push_back({QPointF(Places::DeckLeft, Places::DeckTop), QStringLiteral("over the deck"), true});
    for (int j = 0; j < 4; ++j)
        places.push_back({QPointF(m_form.SlotLeft(j), Places::SlotTop),
                          QStringLiteral("over the %1 slot")
                                  .arg(QLatin1String(Places::suitWord(Places::suitOfSlot(j)))),
                          true});
    for (int k = 1; k <= Places::RowCount; ++k) {
        float lowest = -1;
        for (int i = 0; i < 52; ++i) {
            const CardsLib::Cards *c = m_form.Cards1[i];
            if (Labels::rowNamed(c->Caption()) != k)
                continue;
            if (std::find(m_carry.cards.begin(), m_carry.cards.end(), i) != m_carry.cards.end())
                continue;
            lowest = std::max(lowest, c->Top());
        }
        // An empty row is started where the deal starts it.
        const float top = (lowest < 0 ? Places::dealtTop(1) : lowest + RowStep) + belowHighest;
        places.push_back({QPointF(Places::RowLeft(k), top), QStringLiteral("over row %1").arg(k), false});
    }
    // Over the label's top left corner, so that the label is seen to turn red.
    const TableLabel *label = m_form.Label1;
    places.push_back({QPointF(label->Left() + LabelOverlap - card->Width(),
                              label->Top() + LabelOverlap - card->Height()),
                      QStringLiteral("over Put on bottom of deck"), false});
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
    const CardsLib::Cards *card = m_form.Cards1[m_carry.index];
    double x = card->Left();
    bool top = card->Top() < Places::RowLine;
    for (const DropPlace &p : places)
        if (p.said == m_carry.over) {
            x = p.cardAt.x();
            top = p.onTop;
        }
    const bool along = d == Direction::Left || d == Direction::Right;
    if (!along && top == (d == Direction::Up))
        return;
    const DropPlace *best = nullptr;
    double bestDistance = 0;
    for (const DropPlace &p : places) {
        if (p.said == m_carry.over || p.onTop != (along ? top : !top))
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

void KeyPlay::carryToRow(int k)
{
    if (carriedCard() >= 0)
        carryTo(dropPlaces()[FirstRowPlace + k - 1]);
}

void KeyPlay::carryToDeck()
{
    if (carriedCard() >= 0)
        carryTo(dropPlaces()[0]);
}

void KeyPlay::carryTo(const DropPlace &place)
{
    movePointerTo(toPixel(place.cardAt + m_carry.grab, m_form.table()->scale()));
    if (place.said != m_carry.over) {
        m_carry.over = place.said;
        setCardCarriedOver(m_form.Cards1[m_carry.index], place.said);
    }
}

// The moves a hand on the mouse would make on the way, in short steps, so
// that the label lights up when the card comes to lie over it.
void KeyPlay::movePointerTo(QPoint to)
{
    const QPoint from = m_carry.pointer;
    const QPoint way = to - from;
    const int steps = qMax(1, (qMax(qAbs(way.x()), qAbs(way.y())) + DragStep - 1) / DragStep);
    const int held = m_carry.button;
    for (int s = 1; s <= steps; ++s) {
        const QPoint at(from.x() + qRound(double(way.x()) * s / steps),
                        from.y() + qRound(double(way.y()) * s / steps));
        const QPointF p = pointerInCard(m_carry.index, at);
        m_form.Cards1_MouseMove(m_carry.index, held, 0, float(p.x()), float(p.y()));
    }
    m_carry.pointer = to;
}

void KeyPlay::letGo()
{
    if (carriedCard() < 0)
        return;
    // Cleared first: the release may show "YouWon!", and the table loses the
    // focus to it while the handler runs.
    const Carry carry = m_carry;
    m_carry = Carry();
    CardsLib::Cards *card = m_form.Cards1[carry.index];
    setCardCarriedOver(card, QString());
    const QPointF p = pointerInCard(carry.index, carry.pointer);
    m_form.Cards1_MouseUp(carry.index, carry.button, 0, float(p.x()), float(p.y()));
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
    pickUp(1);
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
    letGo();
}

// ---- events ------------------------------------------------------------

bool KeyPlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form.table()) {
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
        setFocus(card->Index());
    }
    return false;
}
