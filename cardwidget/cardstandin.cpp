// SPDX-License-Identifier: MIT
// cardstandin.cpp: a card's properties, kept for the table that paints it and for assistive technology.
#include "cardwidget/cardstandin.h"

#include "cardwidget/focusring.h"
#include "cardwidget/twips.h"

#include <QMouseEvent>

#include <cmath>

namespace CardsLib {

CardStandIn::CardStandIn(int index, QWidget *table)
    : QWidget(table), m_index(index)
{
    setObjectName(QStringLiteral("Cards1(%1)").arg(index));
    setContextMenuPolicy(Qt::PreventContextMenu);
    setFocusPolicy(Qt::NoFocus);
    // The table takes the pointer and paints the card: Qt neither delivers
    // the mouse here nor spends a paint on the widget.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setUpdatesEnabled(false);
    // Nor does Qt repaint the table where the card moves from: the card asks
    // the table for what it covers and uncovers, and the table may let a
    // drag step's repaint wait for the screen's frame.
    setAttribute(Qt::WA_DontShowOnScreen);
    applyGeometry();
}

CardStandIn::CardStandIn(int index, const CardStandIn &model, QWidget *table)
    : CardStandIn(index, table)
{
    m_suit = model.m_suit;
    m_value = model.m_value;
    m_backPicture = model.m_backPicture;
    m_left = model.m_left;
    m_top = model.m_top;
    m_width = model.m_width;
    m_height = model.m_height;
    m_scale = model.m_scale;
    hide();
    applyGeometry();
}

// What the card at `r` covers, its ring included; at a fractional pixel
// ratio a device pixel further, as its edges fall inside device pixels.
QRect CardStandIn::areaOf(const QRect &r) const
{
    const qreal dpr = devicePixelRatioF();
    const int margin = dpr == std::floor(dpr) ? 0 : 1;
    const QRect area = m_keyFocus && m_focusRing ? focusRingBounds(r, dpr) : r;
    return area.adjusted(-margin, -margin, margin, margin);
}

void CardStandIn::repaintOnTable() const
{
    if (!isHidden())
        repaintOnTable(areaOf(geometry()));
}

void repaintOn(QWidget *table, const QRect &area)
{
    if (auto *cards = dynamic_cast<CardTable *>(table))
        cards->repaintPart(area);
    else if (table)
        table->update(area);
}

void CardStandIn::repaintOnTable(const QRect &area) const
{
    repaintOn(parentWidget(), area);
}

void CardStandIn::setSuit(short suit)
{
    if (m_suit == suit)
        return;
    m_suit = suit;
    if (m_value != 0)
        repaintOnTable();
}

void CardStandIn::setFace(short value)
{
    if (m_value == value)
        return;
    m_value = value;
    repaintOnTable();
}

void CardStandIn::setBackPicture(const QImage &picture)
{
    m_backPicture = picture;
    if (m_value == 0)
        repaintOnTable();
}

void CardStandIn::setWidth(float width)
{
    m_width = width;
    applyGeometry();
}

void CardStandIn::setHeight(float height)
{
    m_height = height;
    applyGeometry();
}

void CardStandIn::place(float left, float top)
{
    m_left = left;
    m_top = top;
    applyGeometry();
}

void CardStandIn::setScale(Scale scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    applyGeometry();
}

void CardStandIn::setKeyFocus(bool focused, bool ring)
{
    if (m_keyFocus == focused && m_focusRing == ring)
        return;
    const bool wasShown = showsFocusRing();
    m_keyFocus = focused;
    m_focusRing = ring;
    // The ring lies outside the card, over what lies about it.
    if (!isHidden() && showsFocusRing() != wasShown)
        repaintOnTable(focusRingBounds(geometry(), devicePixelRatioF()));
}

// The uncovered strip and the new place: for a step of a drag one rectangle
// about both, hardly larger than the two, reaches the screen in one piece.
void CardStandIn::applyGeometry()
{
    const QRect r = twipsToPixelRect(m_left, m_top, m_width, m_height, m_scale);
    const QRect old = geometry();
    if (r == old)
        return;
    if (!old.intersects(r))
        repaintOnTable();
    setGeometry(r);
    if (!isHidden())
        repaintOnTable(areaOf(old) | areaOf(r));
}

bool CardStandIn::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::ZOrderChange:
        repaintOnTable();
        break;
    case QEvent::Hide:
        repaintOnTable(areaOf(geometry()));
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// X and Y are measured from the card's Left and Top in twips, not from its
// rounded pixel corner, so that Left + X is exactly the pointer's place.
void CardStandIn::pointerInTwips(const QMouseEvent *event, float &x, float &y) const
{
    const QPointF inTable = pos() + event->position();
    x = pixelsToTwips(inTable.x(), m_scale) - m_left;
    y = pixelsToTwips(inTable.y(), m_scale) - m_top;
}

void CardStandIn::mousePressEvent(QMouseEvent *event)
{
    const int button = buttonCode(event->button());
    if (button == 0)
        return;
    float x, y;
    pointerInTwips(event, x, y);
    emit pressed(m_index, button, x, y);
}

void CardStandIn::mouseMoveEvent(QMouseEvent *event)
{
    float x, y;
    pointerInTwips(event, x, y);
    emit moved(m_index, buttonSet(event->buttons()), x, y);
}

void CardStandIn::mouseReleaseEvent(QMouseEvent *event)
{
    const int button = buttonCode(event->button());
    if (button == 0)
        return;
    float x, y;
    pointerInTwips(event, x, y);
    emit released(m_index, button, x, y);
}

// Qt delivers the second press of a double-click as this event alone, which
// is the order the game expects: down, up, double-click, up.
void CardStandIn::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (buttonCode(event->button()) != 0)
        emit doubleClicked(m_index);
}

int buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int buttonSet(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
            | (buttons & Qt::MiddleButton ? 4 : 0);
}

} // namespace CardsLib
