// SPDX-License-Identifier: MIT
// cardstandin.h: one playing card on the table, as assistive technology and the keys know it.
#pragma once

#include "cardwidget/twips.h"

#include <QImage>
#include <QWidget>

namespace CardsLib {

// The widget the cards lie on, which paints them: a card asks it to repaint
// what a change of the card covers or uncovers, and it decides when.
class CardTable
{
public:
    virtual void repaintPart(const QRect &area) = 0;

protected:
    ~CardTable() = default;
};

// Asks `table` to repaint `area`: through CardTable where it is one, else
// as any widget.
void repaintOn(QWidget *table, const QRect &area);

// A card knows its place in twips, its face and its back; the table paints
// it, and the table takes the mouse on it. The widget itself paints nothing
// and Qt gives it no pointer: it stands where the card lies for assistive
// technology, which asks a widget for a card's name and extents, and for
// the keys. The table finds the card a press is on by the game's hit test
// and hands the gesture's events to it here, where they become the card's. What the place or the face means is the game's business.
//
// Note that left, top and the width and height in twips are the truth: the
// widget's pixel geometry is derived from them and never read back.
class CardStandIn : public QWidget
{
    Q_OBJECT

public:
    CardStandIn(int index, QWidget *table);
    // A further card of the array starts as a copy of the model's current
    // properties, hidden.
    CardStandIn(int index, const CardStandIn &model, QWidget *table);

    int index() const { return m_index; }

    short suit() const { return m_suit; }
    void setSuit(short suit);
    // The rank it shows, 0 for its back.
    short face() const { return m_value; }
    void setFace(short value);
    const QImage &backPicture() const { return m_backPicture; }
    void setBackPicture(const QImage &picture);

    float left() const { return m_left; }
    float top() const { return m_top; }
    float widthTwips() const { return m_width; }
    void setWidth(float width);
    float heightTwips() const { return m_height; }
    void setHeight(float height);
    bool shown() const { return !isHidden(); }

    void place(float left, float top);

    // How large the table shows its twips; the card's pixels follow it.
    Scale scale() const { return m_scale; }
    void setScale(Scale scale);

    // The card the keyboard is on. The ring around it is drawn only when
    // asked for, so that a player who has not touched a key never sees it.
    void setKeyFocus(bool focused, bool ring);
    bool hasKeyFocus() const { return m_keyFocus; }
    bool showsFocusRing() const { return m_keyFocus && m_focusRing; }

    // Assistive technology asks for the gestures a player's press or
    // double-click would make on this card; the game decides what they do.
    void requestPress() { emit pressRequested(m_index); }
    void requestDoubleClick() { emit doubleClickRequested(m_index); }

signals:
    // x and y: the pointer in twips from the card's Left and Top.
    void pressed(int index, int button, float x, float y);
    void moved(int index, int buttons, float x, float y);
    void released(int index, int button, float x, float y);
    void doubleClicked(int index);
    void pressRequested(int index);
    void doubleClickRequested(int index);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *) override {}
    // The table hands on the pointer's events of the card's gesture.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void applyGeometry();
    // The table repaints what the card covers, its ring included, or the
    // area given.
    void repaintOnTable() const;
    void repaintOnTable(const QRect &area) const;
    QRect areaOf(const QRect &r) const;
    void pointerInTwips(const QMouseEvent *event, float &x, float &y) const;

    int m_index;
    short m_suit = 0;
    short m_value = 0;
    QImage m_backPicture;
    float m_left = 0;
    float m_top = 0;
    float m_width = 1080;
    float m_height = 1440;
    Scale m_scale;
    bool m_keyFocus = false;
    bool m_focusRing = false;
};

// Button codes the card events carry: 1 left, 2 right, 4 middle; 0 for none.
int buttonCode(Qt::MouseButton button);
int buttonSet(Qt::MouseButtons buttons);

} // namespace CardsLib
