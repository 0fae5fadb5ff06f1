// SPDX-License-Identifier: MIT
// tablecontrols.h: the outlines and the label of the table, placed in twips.
#pragma once

#include "cardwidget/twips.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QImage>
#include <QRgb>

#include <array>
#include <utility>

// The toolkit's font, `font`, at the table's scale `grow`: a caption on the
// table grows with it as the cards do.
QFont grownFont(QFont font, double grow);

// Place and size in twips, held by the control and applied to its widget.
class TwipPlace
{
public:
    float left() const { return m_left; }
    float top() const { return m_top; }
    float widthTwips() const { return m_width; }
    float heightTwips() const { return m_height; }
    CardsLib::Scale scale() const { return m_scale; }

protected:
    // Placed by both corners rather than by a corner and a size: for what
    // lies against the client area's edge rather than under a card.
    void placeByCorners() { m_byCorners = true; }
    void setPlace(QWidget *w, float left, float top, float width, float height);
    void setPlace(QWidget *w, CardsLib::Scale scale);

private:
    float m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    CardsLib::Scale m_scale;
    bool m_byCorners = false;
};

// An outline on the table: the row area or a slot. The table paints it; the
// widget paints nothing and lets the mouse through, and stands where the
// outline lies for assistive technology.
class Outline : public QGroupBox, public TwipPlace
{
    Q_OBJECT
public:
    void place(float left, float top) { setPlace(this, left, top, widthTwips(), heightTwips()); }
    void setScale(CardsLib::Scale scale);

    // Paints the outline onto the table's painter, where `dirty` (the
    // table's pixels) needs it.
    virtual void paintOn(QPainter &p, const QRect &dirty) = 0;

protected:
    Outline(const QString &name, const QString &caption, const QString &accessibleName, QWidget *table);
    void paintEvent(QPaintEvent *) override {}
    // The style sheet for the table's scale.
    virtual void restyle() = 0;
    // What QGroupBox paints, with this widget's style, font and palette, at
    // `size` from the painter's origin.
    void drawStyled(QPainter &p, QSize size);
};

// The row area's outline, with no caption; it ends a gap above the bottom
// edge, so its height follows the table's.
class RowArea : public Outline
{
    Q_OBJECT
public:
    // Made at the scale `scale` of the table it is made on.
    RowArea(const QString &name, float left, float top, float width, float height, CardsLib::Scale scale,
            QWidget *table);
    void setHeight(float height) { setPlace(this, left(), top(), widthTwips(), height); }
    void paintOn(QPainter &p, const QRect &dirty) override;

protected:
    void changeEvent(QEvent *event) override;
    void restyle() override;

private:
    void keepEdges(QSize size, qreal dpr);

    // The styled outline's four edges, top, bottom, left and right, each
    // drawn once per size and whole ratio: the outline is as large as the
    // table, and a card dragged across it would otherwise have the style
    // draw all of it at every step. Where each lies in the outline.
    struct Edge
    {
        QRect at;
        QImage look;
    };
    std::array<Edge, 4> m_edges;
    QSize m_edgesSize;
    qreal m_edgesRatio = 0;
};

// A slot's outline, as large as the card that lies on it, with its suit's
// word as the caption.
class SlotFrame : public Outline
{
    Q_OBJECT
public:
    SlotFrame(const QString &name, const QString &suit, float left, float top, float width, float height,
              CardsLib::Scale scale, QWidget *table);
    void paintOn(QPainter &p, const QRect &dirty) override;

protected:
    void changeEvent(QEvent *event) override;
    void restyle() override;

private:
    void fitCaptions();

    // The styled outline and caption, drawn once per size and ratio.
    QImage m_look;
    QString m_lookTitle;
};

// "Put on bottom of deck": a centred, word-wrapped label whose back colour
// the game reads and sets. The table paints it, as it paints the frames.
class TableLabel : public QLabel, public TwipPlace
{
    Q_OBJECT
public:
    TableLabel(const QString &name, const QString &caption, float left, float top, float width,
               float height, CardsLib::Scale scale, QWidget *table);
    void place(float left, float top) { setPlace(this, left, top, widthTwips(), heightTwips()); }
    QRgb backColour() const { return m_backColour; }
    void setBackColour(QRgb colour);
    void setScale(CardsLib::Scale scale);

    void paintOn(QPainter &p);

protected:
    void paintEvent(QPaintEvent *) override {}

private:
    void fitCaption();

    QRgb m_backColour;
};
