// SPDX-License-Identifier: MIT
// tablekeys.cpp: key and mouse events of the table's widgets passed on to the keys.
#include "app/tablekeys.h"

#include "app/keyplay.h"
#include "app/table.h"
#include "cardwidget/cardstandin.h"

#include <QApplication>
#include <QKeyEvent>

TableKeys::TableKeys(KeyPlay *keys, Table *table) : QObject(keys), m_keys(keys), m_table(table)
{
    table->installEventFilter(this);
    // After the window has laid the game out at the new size.
    connect(table, &Table::resized, keys, &KeyPlay::tableChanged);
}

void TableKeys::watchCard(CardsLib::CardStandIn *card)
{
    card->installEventFilter(this);
}

bool TableKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            // A drag with the real mouse owns the cards until its button is let go.
            if (QApplication::mouseButtons() != Qt::NoButton)
                return false;
            const auto *k = static_cast<QKeyEvent *>(event);
            return m_keys->key(k->key(), k->modifiers(), k->isAutoRepeat());
        }
        case QEvent::FocusIn:
            // After Qt has told of the table's own focus, the card's.
            QMetaObject::invokeMethod(m_keys, &KeyPlay::announceFocus, Qt::QueuedConnection);
            return false;
        case QEvent::FocusOut:
            // A menu or a message box takes the keys: a card still carried
            // goes back where it was picked up.
            if (m_keys->carriedCard() >= 0)
                QMetaObject::invokeMethod(m_keys, &KeyPlay::putBack, Qt::QueuedConnection);
            return false;
        default:
            return false;
        }
    }
    // Every event of every card passes here, paints included: only the
    // mouse is looked at, before anything else is.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        break;
    default:
        return false;
    }
    auto *card = qobject_cast<CardsLib::CardStandIn *>(watched);
    if (!card)
        return false;
    // While a key carries a card, the mouse must not start a second gesture,
    // nor drag a card it pressed.
    if (m_keys->carriedCard() >= 0)
        return true;
    if (event->type() == QEvent::MouseButtonPress)
        m_keys->mousePressed(card->index());
    return false;
}
