// SPDX-License-Identifier: MIT
// tablekeys.h: the table's keys, focus and mouse handed to KeyPlay, which knows no widget.
#pragma once

#include <QObject>

#include <array>

class KeyPlay;
class Table;
namespace CardsLib { class CardStandIn; }

// Watches the table for keys and for its keyboard focus, and the cards for
// the real mouse: a press moves the keyboard to the card it pressed, and
// while a key carries a card the mouse plays nothing.
class TableKeys : public QObject
{
    Q_OBJECT
public:
    // A child of the keys, gone with them.
    TableKeys(KeyPlay *keys, Table *table);

    void watchCard(CardsLib::CardStandIn *card);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyPlay *m_keys;
    Table *m_table;
};
