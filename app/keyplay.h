// SPDX-License-Identifier: MIT
// keyplay.h: the table played from the keyboard, through the operations the mouse uses.
#pragma once

#include "cardwidget/twips.h"
#include "game/game.h"
#include "game/tablegeometry.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

// Every key gesture is the mouse gesture a pointer at that place would make:
// the same operations of the game in the same order, with the buttons and the twips a
// pointer there would give, so the rules cannot tell keys from the mouse.
// Which card a key picks and where it carries one are read from the game;
// the pointer it imagines sits on whole pixels of the view's scale, as a
// real one does, so that the keys give exactly the mouse's twips.
class KeyPlay : public QObject
{
    Q_OBJECT
public:
    using Direction = TableGeometry::Direction;
    using DropPlace = TableGeometry::DropPlace;

    // What the keys play on: the game, the scale it is shown at, the mouse's
    // own gestures on a card (which run the game's operation and show what
    // it changed), and what the view shows and says of the keys.
    struct View
    {
        const Game *game;
        std::function<CardsLib::Scale()> scale;
        std::function<Changes(int, Button, float, float)> press;
        std::function<Changes(int, Buttons, float, float)> move;
        std::function<Changes(int, Button, float, float)> release;
        std::function<Changes(int)> doubleClick;
        // Speech for the player.
        std::function<void(const QString &)> announce;
        // The keyboard leaves a card or comes to it, with or without the ring.
        std::function<void(int card, bool focused, bool ring)> showFocus;
        // Tells assistive technology that the keyboard is on the card.
        std::function<void(int card)> announceFocus;
        // The drop place the carried card is told to lie over; empty once let go.
        std::function<void(int card, const QString &over)> carriedOver;
        // What a screen reader says of a card and of where it lies in its place.
        std::function<QString(int card)> cardName;
        std::function<QString(int card)> placeSaid;
    };

    KeyPlay(QObject *owner, View view);

    // Once the table is dealt: the keyboard starts on the deck's top card.
    void start();

    // -1 while no card has the focus.
    int focusedCard() const { return m_focus; }
    // The card picked up by a key and not yet let go, or -1.
    int carriedCard() const { return m_carry.index; }
    // The drop place the carried card lies over, None when it lies where it was taken.
    DropPlace carriedOver() const { return m_carry.over; }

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

    // The real mouse pressed a card: the ring goes, the keyboard goes to it.
    void mousePressed(int index);
    // The table changed its size or its scale: a carried card goes back over
    // the place it was carried to, and a focus left out of sight moves into it.
    void tableChanged();
    // The keys' ring shows only once a key is used.
    bool showsRing() const { return m_ring; }
    // Tells assistive technology again which card the keyboard is on.
    void announceFocus();
    // The table as the view draws it, on whole pixels of its scale.
    TableGeometry::Grid grid() const;

private:
    struct Carry
    {
        int index = -1;
        Button button = NoButton;
        TableGeometry::Point pointer; // table twips, on a whole pixel
        TableGeometry::Point origin;
        TableGeometry::Point grab;    // twips inside the pressed card
        std::vector<int> cards;       // those that move with it
        DropPlace over;               // the drop place it was last carried to
    };

    TableGeometry::Carried carried() const { return {m_carry.index, m_carry.cards}; }
    float pixelStep() const;
    TableGeometry::Point onPixel(TableGeometry::Point twips, bool nearest) const;
    TableGeometry::Point pointerInCard(int index, TableGeometry::Point pointer) const;
    int cardAt(TableGeometry::Point pointer) const;
    void carryTo(DropPlace place);
    void moveCarryTo(TableGeometry::Point pointer);
    int aimGesture(TableGeometry::Point &aim);
    void refocusIfHidden();
    bool bringFocusIntoSight();
    bool seen(int index) const;
    int frontMost(const std::function<bool(int, const Card &)> &test) const;
    void keyUsed();
    void tell(const QString &message);
    void tellLanded(int index, const QString &to);
    void letGo(const QString &to);
    void setFocus(int index);
    void showRing();
    static QString said(DropPlace place);

    const Game &game() const { return *m_view.game; }

    View m_view;
    int m_focus = -1;
    bool m_ring = false;
    Carry m_carry;
};
