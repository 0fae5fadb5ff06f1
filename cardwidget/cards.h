// SPDX-License-Identifier: MIT
// cards.h: the card widget, one playing card on the table.
#pragma once

#include "cardwidget/twips.h"

#include <QImage>
#include <QString>
#include <QWidget>

class QPainter;

namespace CardsLib {

// A card knows its place in twips and its face; it paints itself from a
// cached pixmap and reports the mouse in twips. What the place or the face
// means is the game's business, not the widget's.
//
// Note that Left, Top, Width and Height are the truth: the widget's pixel
// geometry is derived from them and never read back.
class Cards : public QWidget
{
    Q_OBJECT

public:
    Cards(int index, QWidget *table);
    // A further card of the array starts as a copy of the model's current
    // properties, hidden.
    Cards(int index, const Cards &model, QWidget *table);

    int Index() const { return m_index; }

    short Suit() const { return m_suit; }
    void setSuit(short suit);
    short Value() const { return m_value; }
    void setValue(short value);
    // The game assigns Value from the Tag text; the widget takes the number.
    void setValue(const QString &text);
    const QImage &BackPicture() const { return m_backPicture; }
    void setBackPicture(const QImage &picture);
    const QString &Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    const QString &Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    float Left() const { return m_left; }
    void setLeft(float left) { Move(left, m_top); }
    float Top() const { return m_top; }
    void setTop(float top) { Move(m_left, top); }
    float Width() const { return m_width; }
    void setWidth(float width);
    float Height() const { return m_height; }
    void setHeight(float height);
    bool Visible() const { return !isHidden(); }

    void Move(float left, float top);

    // How large the table shows its twips; the card's pixels follow it.
    Scale scale() const { return m_scale; }
    void setScale(Scale scale);
    // 0 brings the card in front of every other control, 1 sends it behind all.
    void ZOrder(int position = 0);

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
    void MouseDown(int Index, int Button, int Shift, float X, float Y);
    void MouseMove(int Index, int Button, int Shift, float X, float Y);
    void MouseUp(int Index, int Button, int Shift, float X, float Y);
    void DblClick(int Index);
    // Raised when the face shown changes, for screen readers.
    void faceChanged();
    void pressRequested(int Index);
    void doubleClickRequested(int Index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void applyGeometry();
    void paintFocusRing(QPainter &p, qreal dpr);
    void faceAhead();
    void pointerInTwips(const QMouseEvent *event, float &x, float &y) const;

    int m_index;
    short m_suit = 0;
    short m_value = 0;
    QImage m_backPicture;
    QString m_caption;
    QString m_tag;
    float m_left = 0;
    float m_top = 0;
    float m_width = 1080;
    float m_height = 1440;
    Scale m_scale;
    bool m_keyFocus = false;
    bool m_focusRing = false;
    bool m_faceAhead = false;
};

// Button codes the card events carry: 1 left, 2 right, 4 middle; 0 for none.
int buttonCode(Qt::MouseButton button);
int buttonSet(Qt::MouseButtons buttons);

} // namespace CardsLib
