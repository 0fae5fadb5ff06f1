// SPDX-License-Identifier: MIT
// keyplay.h: the table played from the keyboard, through the handlers the mouse uses.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QString>

#include <functional>
#include <vector>

class Form1;
namespace CardsLib { class Cards; }

// Every key gesture is the mouse gesture a pointer at that place would make:
// the same handlers in the same order, with the buttons and the twips a
// pointer there would give, so the rules cannot tell keys from the mouse.
// The pointer it imagines sits on whole pixels, as a real one does.
class KeyPlay : public QObject
{
    Q_OBJECT
public:
    enum class Direction { Left, Right, Up, Down };

    explicit KeyPlay(Form1 &form);

    // Watches a card for the real mouse, which hides the ring and moves the
    // keyboard to the card it pressed.
    void watchCard(CardsLib::Cards *card);
    // Once the table is dealt: the keyboard starts on the deck's top card.
    void start();

    // -1 while no card has the focus.
    int focusedCard() const { return m_focus; }
    // The card picked up by a key and not yet let go, or -1.
    int carriedCard() const { return m_carry.index; }
    bool ringShown() const { return m_ring; }

    // Handles one key on the table; false when it is not one of ours.
    bool key(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat = false);

    // The gestures, as the keys and the accessible actions ask for them.
    void focusCard(int index);
    void focusDeck();
    void focusRow(int k);
    void focusTowards(Direction d);
    void pickUp(int button);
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
    // A place to carry a card to: where the pressed card is to lie, and the
    // words a screen reader says of it.
    struct DropPlace
    {
        QPointF cardAt;
        QString said;
        bool onTop; // on the line of the deck and the slots
    };
    struct Carry
    {
        int index = -1;
        int button = 0;
        QPoint pointer; // table pixels
        QPoint origin;
        QPointF grab;   // twips inside the pressed card
        std::vector<int> cards; // those that move with it
        QString over;   // the drop place it was last carried to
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
    int frontMost(const std::function<bool(const CardsLib::Cards &)> &test) const;
    void keyUsed();
    void tell(const QString &message);
    void tellLanded(int index, const QString &to);
    void letGo(const QString &to);
    void setFocus(int index);
    void showRing();
    void announceFocus();

    Form1 &m_form;
    int m_focus = -1;
    bool m_ring = false;
    Carry m_carry;
};
