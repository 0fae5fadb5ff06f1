// SPDX-License-Identifier: MIT
// tablecontrols.h: the frames and the label of the table, placed in twips.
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

// An outline with an optional caption; the slots and the row area. The
// table paints it; the widget paints nothing and lets the mouse through, and
// stands where the outline lies for assistive technology.
class Frame : public QGroupBox, public TwipPlace
{
    Q_OBJECT
public:
    Frame(const QString &name, const QString &caption, float left, float top, float width,
          float height, QWidget *table);
    void place(float left, float top) { setPlace(this, left, top, widthTwips(), heightTwips()); }
    void setHeight(float height) { setPlace(this, left(), top(), widthTwips(), height); }
    void setScale(CardsLib::Scale scale);
    bool isRowArea() const { return title().isEmpty(); }

    // Paints the outline onto the table's painter, where `dirty` (the
    // table's pixels) needs it.
    void paintOn(QPainter &p, const QRect &dirty);

protected:
    void paintEvent(QPaintEvent *) override {}
    void changeEvent(QEvent *event) override;

private:
    void restyle();
    void fitCaptions();
    void drawStyled(QPainter &p, QSize size);

    // A slot's styled outline and caption, drawn once per size and ratio.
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
               float height, QWidget *table);
    void place(float left, float top) { setPlace(this, left, top, widthTwips(), heightTwips()); }
    QRgb BackColor() const { return m_backColor; }
    void setBackColor(QRgb color);
    void setScale(CardsLib::Scale scale);

    void paintOn(QPainter &p);

protected:
    void paintEvent(QPaintEvent *) override {}

private:
    void fitCaption();

    QRgb m_backColor;
};
