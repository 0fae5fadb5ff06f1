// SPDX-License-Identifier: MIT
// keyplay.h: the table played from the keyboard, through the operations the mouse uses.
#pragma once

#include "game/game.h"

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QWidget;
class Table;
class TableLabel;
namespace CardsLib { class Cards; }

// Every key gesture is the mouse gesture a pointer at that place would make:
// the same operations of the game in the same order, with the buttons and the twips a
// pointer there would give, so the rules cannot tell keys from the mouse.
// The pointer it imagines sits on whole pixels, as a real one does.
class KeyPlay : public QObject
{
    Q_OBJECT
public:
    enum class Direction { Left, Right, Up, Down };

    // What the keys play on: the game, the widgets that show it, and the
    // mouse's own gestures on a card, which run the game's operation and show
    // what it changed.
    struct View
    {
        Table *table;
        const Game *game;
        const std::array<CardsLib::Cards *, Game::CardCount> *cards;
        const TableLabel *label;
        std::function<Changes(int, Button, float, float)> press;
        std::function<Changes(int, Buttons, float, float)> move;
        std::function<Changes(int, Button, float, float)> release;
        std::function<Changes(int)> doubleClick;
    };

    KeyPlay(QObject *owner, View view);

    // Watches a card for the real mouse, which hides the ring and moves the
    // keyboard to the card it pressed.
    void watchCard(CardsLib::Cards *card);
    // Once the table is dealt: the keyboard starts on the deck's top card.
    void start();

    // -1 while no card has the focus.
    int focusedCard() const { return m_focus; }
    // The card picked up by a key and not yet let go, or -1.
    int carriedCard() const { return m_carry.index; }

    // Handles one key on the table; false when it is not one of ours.
    bool key(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat = false);

    // The gestures, as the keys and the accessible actions ask for them.
    void focusCard(int index);
    void focusDeck();
    void focusRow(int k);
    void focusTowards(Direction d);
    void pickUp(Button button);
    void doubleClick();
    void carryTowards(Direction d);
    void carryToRow(int k);
    void carryToDeck();
    void letGo();
    void putBack();
    // What a screen reader's press and double-click on a card do: the keys'
    // gestures on that card, or letting go of the card carried.
    void pressAction(int index);
    void doubleClickAction(int index);

    // Where a pointer aimed at the card would be, in the table's pixels: on
    // the middle of it, or of its largest part left uncovered. Null when
    // nothing of it can be seen.
    QPoint aimAt(const CardsLib::Cards *card) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Which place a card is carried to.
    struct Target
    {
        enum Kind { None, Deck, Slot, Row, Label };
        Kind kind = None;
        int number = 0; // the slot 0..3 or the row 1..7
        bool operator==(const Target &o) const { return kind == o.kind && number == o.number; }
        bool operator!=(const Target &o) const { return !(*this == o); }
        // What a screen reader says of it.
        QString said() const;
    };
    // A place to carry a card to, and where the pressed card is to lie there.
    struct DropPlace
    {
        Target target;
        QPointF cardAt;
        bool onTop; // on the line of the deck and the slots
    };
    struct Carry
    {
        int index = -1;
        Button button = NoButton;
        QPoint pointer; // table pixels
        QPoint origin;
        QPointF grab;   // twips inside the pressed card
        std::vector<int> cards; // those that move with it
        Target over;    // the drop place it was last carried to
    };

    std::vector<DropPlace> dropPlaces() const;
    void carryTo(const DropPlace &place);
    bool inSight(const DropPlace &place) const;
    void movePointerTo(QPoint to);
    QPointF pointerInCard(int index, QPoint pointer) const;
    int cardAt(QPoint pointer) const;
    int aimGesture(QPoint &aim);
    void refocusIfHidden();
    void bringFocusIntoSight();
    bool seen(int index) const;
    int frontMost(const std::function<bool(int, const Card &)> &test) const;
    void keyUsed();
    void tell(const QString &message);
    void tellLanded(int index, const QString &to);
    void letGo(const QString &to);
    float tableWidth() const;
    float tableHeight() const;
    void setFocus(int index);
    void showRing();
    void announceFocus();

    const Game &game() const { return *m_view.game; }
    CardsLib::Cards *card(int i) const { return (*m_view.cards)[std::size_t(i)]; }

    View m_view;
    int m_focus = -1;
    bool m_ring = false;
    Carry m_carry;
};
