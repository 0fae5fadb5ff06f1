// SPDX-License-Identifier: MIT
// cards.h: the card widget, one playing card on the table.
#pragma once

#include "cardwidget/twips.h"

#include <QImage>
#include <QRegion>

#include <vector>
#include <QWidget>

class QPainter;

namespace CardsLib {

// A card knows its place in twips and its face; it paints itself from a
// cached pixmap and reports the mouse in twips. What the place or the face
// means is the game's business, not the widget's.
//
// Note that left, top and the width and height in twips are the truth: the
// widget's pixel geometry is derived from them and never read back.
class Cards : public QWidget
{
    Q_OBJECT

public:
    Cards(int index, QWidget *table);
    // A further card of the array starts as a copy of the model's current
    // properties, hidden.
    Cards(int index, const Cards &model, QWidget *table);
    ~Cards() override;

    int index() const { return m_index; }

    short suit() const { return m_suit; }
    void setSuit(short suit);
    // The rank it shows, 0 for its back.
    short face() const { return m_value; }
    void setFace(short value);
    const QImage &backPicture() const { return m_backPicture; }
    void setBackPicture(const QImage &picture);
    // Tells a screen reader that where the card lies may read differently.
    void placeChanged() { emit faceChanged(); }

    float left() const { return m_left; }
    void setLeft(float left) { place(left, m_top); }
    float top() const { return m_top; }
    void setTop(float top) { place(m_left, top); }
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
    // How many cards show their ring now, in every window.
    static int ringsShown();

    // Where the card hides what lies under it, in the table's pixels: the
    // whole pixels of its image that are opaque, once its image has been
    // drawn, as a band of lines and a band of columns. Nothing at a
    // fractional pixel ratio, where a pixel of the card is not a whole
    // number of the screen's.
    struct Body
    {
        QRect lines;
        QRect columns;
    };
    // At the window's pixel ratio `dpr`, which every card on it shares.
    Body opaqueBody(qreal dpr) const;
    // `parts` (in the table's pixels) less what the visible cards on `table`
    // above `above` (all of them for none) hide of them when they are
    // painted onto the window after whatever lies under them.
    static void removeHidden(std::vector<QRect> &parts, const QWidget *table, qreal dpr,
                             const Cards *above = nullptr);
    // Whether a paint event's device, `redirected()`, is `w`'s window's own
    // pixels, where Qt paints every widget over the region after the ones
    // under it; a grab paints the widget alone, and nothing above it covers
    // what it leaves out.
    static bool paintsOnWindow(const QPaintDevice *device, const QWidget *w);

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
    // Raised when the face shown or the place told changes, for screen readers.
    void faceChanged();
    void pressRequested(int Index);
    void doubleClickRequested(int Index);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Tells the cover worked out for painting that the cards have changed.
    static void restacked();
    void applyGeometry();
    void updateRing(const QRect &was);
    void paintImage(QPainter &p, const std::vector<QRect> &parts, qreal dpr);
    bool paintDirectly(QPaintDevice &device, QPoint at, const std::vector<QRect> &parts, qreal dpr);
    void faceAhead();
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
    bool m_faceAhead = false;
    // The opaque body last found, in the card's own pixels, and what it was
    // found for.
    struct BodyOf
    {
        short value = -1;
        short suit = -1;
        QSize size;
        int ratio = 0;
        qint64 picture = 0;
        bool operator==(const BodyOf &o) const
        {
            return value == o.value && suit == o.suit && size == o.size && ratio == o.ratio && picture == o.picture;
        }
    };
    mutable BodyOf m_bodyOf;
    mutable Body m_body;
    // Where the card stood in its table's kept stack, and as of which change.
    struct StackAt
    {
        quint64 stacking = ~quint64(0);
        size_t at = 0;
    };
    mutable StackAt m_stackAt;
};

// Button codes the card events carry: 1 left, 2 right, 4 middle; 0 for none.
int buttonCode(Qt::MouseButton button);
int buttonSet(Qt::MouseButtons buttons);

} // namespace CardsLib
