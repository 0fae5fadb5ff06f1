// SPDX-License-Identifier: MIT
// mouse.h: real mouse events on the card widgets, aimed at table positions in twips.
//
// The tests, the monkey and the benchmarks all build their events here.
#pragma once

#include "cardwidget/cardstandin.h"
#include "cardwidget/twips.h"

#include <QApplication>
#include <QMouseEvent>

// Every event goes to the card itself, as Qt's implicit grab sends a gesture
// to the pressed widget, and takes Qt's path through the card's handlers.
// Positions are table twips; the event carries them as fractional pixels at
// the table's scale, so that at 1 halves and whole twips arrive exactly.
namespace mouse {

using CardsLib::CardStandIn;

// A mouse event at local, in the widget's own pixels, delivered to the widget;
// its places in the window and on the screen follow from that.
inline void sendEvent(QWidget *widget, QEvent::Type type, QPointF local, Qt::MouseButton button,
                      Qt::MouseButtons held)
{
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent event(type, local, widget->window()->mapFromGlobal(global), global, button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline QPointF inCard(const CardStandIn *card, double x, double y)
{
    const CardsLib::Scale scale = card->scale();
    return QPointF(scale.toPixels(x), scale.toPixels(y)) - QPointF(card->pos());
}

inline void send(CardStandIn *card, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                 double x, double y)
{
    sendEvent(card, type, inCard(card, x, y), button, held);
}

inline void press(CardStandIn *card, Qt::MouseButton button, double x, double y)
{
    send(card, QEvent::MouseButtonPress, button, button, x, y);
}

// held is the set of buttons down during the move.
inline void move(CardStandIn *card, Qt::MouseButtons held, double x, double y)
{
    send(card, QEvent::MouseMove, Qt::NoButton, held, x, y);
}

inline void release(CardStandIn *card, Qt::MouseButton button, double x, double y)
{
    send(card, QEvent::MouseButtonRelease, button, Qt::NoButton, x, y);
}

// What a player's double-click delivers: press, release, double-click, release.
inline void doubleClick(CardStandIn *card, double x, double y)
{
    press(card, Qt::LeftButton, x, y);
    release(card, Qt::LeftButton, x, y);
    send(card, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, x, y);
    release(card, Qt::LeftButton, x, y);
}

// A point well inside the card, as a player would aim at it.
constexpr double GrabX = 300, GrabY = 400;

inline void doubleClick(CardStandIn *card)
{
    doubleClick(card, card->left() + GrabX, card->top() + GrabY);
}

// Grabs the card at (GrabX, GrabY), moves it in one step so that it would lie
// at (left, top), and lets go there.
inline void drag(CardStandIn *card, Qt::MouseButton button, double left, double top)
{
    press(card, button, card->left() + GrabX, card->top() + GrabY);
    move(card, button, left + GrabX, top + GrabY);
    release(card, button, left + GrabX, top + GrabY);
}

} // namespace mouse
