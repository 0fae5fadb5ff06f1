// SPDX-License-Identifier: MIT
// cardpainter.cpp: faces and backs drawn by hand, cached per size and pixel ratio.
#include "cardwidget/cardpainter.h"

#include "game/cardidentity.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QThreadPool>

#include <array>
#include <future>
#include <memory>
#include <vector>

namespace CardsLib::CardPainter {

namespace {

// Everything is drawn in a 72 x 96 design space, the card's own size at
// 15 twips a pixel, and scaled to whatever the widget really is.
constexpr qreal DesignW = 72;
constexpr qreal DesignH = 96;

const QColor Red(204, 28, 44);
const QColor Black(22, 22, 28);
const QColor Edge(96, 96, 104);
const QColor Paper(255, 255, 255);

bool isRed(int suit)
{
    return suit == CardIdentity::Diamonds || suit == CardIdentity::Hearts;
}

QColor suitColor(int suit)
{
    return isRed(suit) ? Red : Black;
}

/* ---- suit symbols ------------------------------------------------------
 * Each fits a box about 1 wide and 1 high centred on the origin, so a pip
 * of size s is the path scaled by s. */

QPainterPath heartPath()
{
    QPainterPath p;
    p.moveTo(0, 0.48);
    p.cubicTo(-0.16, 0.30, -0.5, 0.08, -0.5, -0.18);
    p.cubicTo(-0.5, -0.38, -0.37, -0.5, -0.25, -0.5);
    p.cubicTo(-0.12, -0.5, -0.03, -0.42, 0, -0.30);
    p.cubicTo(0.03, -0.42, 0.12, -0.5, 0.25, -0.5);
    p.cubicTo(0.37, -0.5, 0.5, -0.38, 0.5, -0.18);
    p.cubicTo(0.5, 0.08, 0.16, 0.30, 0, 0.48);
    p.closeSubpath();
    return p;
}

QPainterPath diamondPath()
{
    // Gently hollow sides read as a playing-card diamond rather than a rhombus.
    QPainterPath p;
    p.moveTo(0, -0.54);
    p.quadTo(0.18, -0.24, 0.43, 0);
    p.quadTo(0.18, 0.24, 0, 0.54);
    p.quadTo(-0.18, 0.24, -0.43, 0);
    p.quadTo(-0.18, -0.24, 0, -0.54);
    p.closeSubpath();
    return p;
}

// The flared foot shared by spade and club, from the body down to the base.
void addStem(QPainterPath &p, qreal topY)
{
    QPainterPath stem;
    stem.moveTo(-0.05, topY);
    stem.lineTo(0.05, topY);
    stem.quadTo(0.07, 0.40, 0.19, 0.5);
    stem.lineTo(-0.19, 0.5);
    stem.quadTo(-0.07, 0.40, -0.05, topY);
    stem.closeSubpath();
    p = p.united(stem);
}

QPainterPath spadePath()
{
    QPainterPath p;
    p.moveTo(0, -0.5);
    p.cubicTo(0.16, -0.30, 0.5, -0.10, 0.5, 0.13);
    p.cubicTo(0.5, 0.30, 0.38, 0.38, 0.26, 0.38);
    p.cubicTo(0.14, 0.38, 0.05, 0.32, 0, 0.22);
    p.cubicTo(-0.05, 0.32, -0.14, 0.38, -0.26, 0.38);
    p.cubicTo(-0.38, 0.38, -0.5, 0.30, -0.5, 0.13);
    p.cubicTo(-0.5, -0.10, -0.16, -0.30, 0, -0.5);
    p.closeSubpath();
    addStem(p, 0.2);
    return p;
}

QPainterPath clubPath()
{
    QPainterPath p;
    const qreal r = 0.225;
    p.addEllipse(QPointF(0, -0.265), r, r);
    p = p.united([&] { QPainterPath e; e.addEllipse(QPointF(-0.265, 0.085), r, r); return e; }());
    p = p.united([&] { QPainterPath e; e.addEllipse(QPointF(0.265, 0.085), r, r); return e; }());
    // Fill the hollow between the three leaves.
    QPainterPath core;
    core.addEllipse(QPointF(0, 0.0), 0.13, 0.13);
    p = p.united(core);
    addStem(p, 0.05);
    return p;
}

// A path of its own for every use of one built once: faces are drawn on
// several threads, and a path keeps what painting it works out.
QPainterPath ownCopy(const QPainterPath &shared)
{
    QPainterPath p;
    p.addPath(shared);
    p.setFillRule(shared.fillRule());
    return p;
}

// Built once: a pip is blitted many times over while the faces render.
QPainterPath suitPath(int suit)
{
    static const std::array<QPainterPath, 4> paths{diamondPath(), heartPath(), clubPath(), spadePath()};
    return ownCopy(paths[size_t(suit)]);
}

void drawPip(QPainter &p, int suit, QPointF at, qreal size, bool upsideDown, const QColor &color)
{
    p.save();
    p.translate(at);
    if (upsideDown)
        p.rotate(180);
    p.scale(size, size);
    p.fillPath(suitPath(suit), color);
    p.restore();
}

/* ---- lettering ---------------------------------------------------------
 * Ranks are drawn as outlines of a bold font scaled to a fixed cap height,
 * so that "10" can be narrowed to the width of one letter and every rank
 * stands on the same line whatever the font's own metrics are. */

struct Lettering
{
    QPainterPath path; // at 100 px, baseline at y 0
    qreal capHeight;
    QRectF ink;
};

Lettering makeLettering(const QString &text)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(100);
    Lettering l;
    l.path.addText(0, 0, font, text);
    l.capHeight = QFontMetricsF(font).capHeight();
    if (l.capHeight <= 0)
        l.capHeight = 72;
    l.ink = l.path.boundingRect();
    return l;
}

const QString &rankText(int rank)
{
    static const std::array<QString, 13> texts{
            QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
            QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
            QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("J"), QStringLiteral("Q"),
            QStringLiteral("K")};
    return texts[size_t(rank - 1)];
}

const Lettering &lettering(int rank)
{
    // All thirteen at once, by whichever thread asks first.
    static const std::array<Lettering, 13> all = [] {
        std::array<Lettering, 13> a;
        for (int r = 1; r <= 13; ++r)
            a[size_t(r - 1)] = makeLettering(rankText(r));
        return a;
    }();
    return all[size_t(rank - 1)];
}

// Cap height `height` with the baseline at `baseline`, centred on `centreX`,
// narrowed when wider than `maxWidth`.
void drawLettering(QPainter &p, const Lettering &l, qreal centreX, qreal baseline, qreal height,
                   qreal maxWidth, const QColor &color)
{
    if (l.ink.isEmpty())
        return; // a font without these glyphs
    const qreal sy = height / l.capHeight;
    const qreal sx = qMin(sy, maxWidth / l.ink.width());
    p.save();
    p.translate(centreX, baseline);
    p.scale(sx, sy);
    p.translate(-l.ink.center().x(), 0);
    p.fillPath(ownCopy(l.path), color);
    p.restore();
}

// The same, but the ink itself is fitted: a J's hook stays above `bottom`.
void drawLetteringInk(QPainter &p, const Lettering &l, qreal centreX, qreal bottom, qreal height,
                      qreal maxWidth, const QColor &color)
{
    if (l.ink.isEmpty())
        return; // a font without these glyphs
    const qreal sy = height / l.ink.height();
    const qreal sx = qMin(sy, maxWidth / l.ink.width());
    p.save();
    p.translate(centreX, bottom);
    p.scale(sx, sy);
    p.translate(-l.ink.center().x(), -l.ink.bottom());
    p.fillPath(ownCopy(l.path), color);
    p.restore();
}

/* ---- the face ---------------------------------------------------------- */

QRectF cardRect()
{
    // Half-pixel inset so that the 1 px edge falls on whole pixels.
    return QRectF(0.5, 0.5, DesignW - 1, DesignH - 1);
}

void drawBlank(QPainter &p)
{
    p.setPen(QPen(Edge, 1));
    p.setBrush(Paper);
    p.drawRoundedRect(cardRect(), 4.5, 4.5);
}

// The corner index, drawn again turned about the card's centre.
void drawIndex(QPainter &p, int rank, int suit)
{
    const QColor c = suitColor(suit);
    for (int turn = 0; turn < 2; ++turn) {
        p.save();
        if (turn == 1) {
            p.translate(DesignW / 2, DesignH / 2);
            p.rotate(180);
            p.translate(-DesignW / 2, -DesignH / 2);
        }
        drawLettering(p, lettering(rank), 8, 14.5, 10.5, 11, c);
        drawPip(p, suit, QPointF(8, 22.5), 8.5, false, c);
        p.restore();
    }
}

// Pip places in a unit box: x 0 left column, 0.5 middle, 1 right; y 0 top
// row, 1 bottom row. Pips below the middle stand on their heads.
struct Spot
{
    qreal x, y;
};

const std::vector<Spot> &layout(int rank)
{
    static const std::array<std::vector<Spot>, 11> layouts{{
            {},
            {{0.5, 0.5}},
            {{0.5, 0}, {0.5, 1}},
            {{0.5, 0}, {0.5, 0.5}, {0.5, 1}},
            {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
            {{0, 0}, {1, 0}, {0.5, 0.5}, {0, 1}, {1, 1}},
            {{0, 0}, {1, 0}, {0, 0.5}, {1, 0.5}, {0, 1}, {1, 1}},
            {{0, 0}, {1, 0}, {0.5, 0.25}, {0, 0.5}, {1, 0.5}, {0, 1}, {1, 1}},
            {{0, 0}, {1, 0}, {0.5, 0.25}, {0, 0.5}, {1, 0.5}, {0.5, 0.75}, {0, 1}, {1, 1}},
            {{0, 0}, {1, 0}, {0, 1.0 / 3}, {1, 1.0 / 3}, {0.5, 0.5}, {0, 2.0 / 3}, {1, 2.0 / 3},
             {0, 1}, {1, 1}},
            {{0, 0}, {1, 0}, {0.5, 1.0 / 6}, {0, 1.0 / 3}, {1, 1.0 / 3}, {0, 2.0 / 3},
             {1, 2.0 / 3}, {0.5, 5.0 / 6}, {0, 1}, {1, 1}},
    }};
    return layouts[size_t(rank)];
}

void drawPips(QPainter &p, int rank, int suit)
{
    const QColor c = suitColor(suit);
    if (rank == 1) {
        // The Ace of Spades carries the larger, ringed pip by tradition.
        if (suit == CardIdentity::Spades) {
            drawPip(p, suit, QPointF(36, 48), 36, false, c);
            p.save();
            p.setBrush(Qt::NoBrush);
            p.translate(36, 48);
            p.scale(26, 26);
            p.setPen(QPen(Paper, 1.1 / 26));
            p.drawPath(suitPath(suit));
            p.restore();
        } else {
            drawPip(p, suit, QPointF(36, 48), 30, false, c);
        }
        return;
    }
    const qreal left = 22.5, right = 49.5, top = 17.5, bottom = 78.5;
    const qreal pip = rank >= 9 ? 12.5 : 13;
    for (const Spot &s : layout(rank)) {
        const QPointF at(left + s.x * (right - left), top + s.y * (bottom - top));
        drawPip(p, suit, at, pip, s.y > 0.5, c);
    }
}

/* ---- court cards --------------------------------------------------------
 * A framed, double-headed centre: each half carries a crown of the rank's
 * own shape over a large letter flanked by two suit symbols. */

struct Court
{
    QColor frame;  // the outer band of the frame
    QColor ground; // inside the frame
    QColor crown;
    QColor jewel;
};

Court courtStyle(int rank)
{
    switch (rank) {
    case 11: return {QColor(34, 118, 84), QColor(238, 248, 240), QColor(232, 178, 48), QColor(198, 40, 52)};
    case 12: return {QColor(150, 44, 112), QColor(250, 240, 246), QColor(232, 178, 48), QColor(38, 96, 190)};
    default: return {QColor(36, 72, 160), QColor(240, 244, 252), QColor(232, 178, 48), QColor(198, 40, 52)};
    }
}

const QRectF CourtFrame(14.5, 5.5, 43, 85);

QPainterPath kingCrown()
{
    // Three spikes over a band, each spike tipped with a ball.
    QPainterPath p;
    p.moveTo(-10, 6);
    p.lineTo(-11.5, -5);
    p.lineTo(-5.5, 0.5);
    p.lineTo(0, -7.5);
    p.lineTo(5.5, 0.5);
    p.lineTo(11.5, -5);
    p.lineTo(10, 6);
    p.closeSubpath();
    return p;
}

QPainterPath queenCrown()
{
    // Rounded arches under an orb: softer than the King's.
    QPainterPath p;
    p.moveTo(-10, 6);
    p.cubicTo(-12, 1, -11, -3, -9, -4);
    p.cubicTo(-7, -1, -5, 0, -4.5, -4);
    p.cubicTo(-3, -6.5, 3, -6.5, 4.5, -4);
    p.cubicTo(5, 0, 7, -1, 9, -4);
    p.cubicTo(11, -3, 12, 1, 10, 6);
    p.closeSubpath();
    return p;
}

QPainterPath jackCap()
{
    // A soft beret, cocked to one side.
    QPainterPath p;
    p.moveTo(-10, 6);
    p.cubicTo(-13.5, 0, -6, -4.5, 1, -4);
    p.cubicTo(8, -3.5, 13.5, 0, 10, 6);
    p.closeSubpath();
    return p;
}

QPainterPath jackFeather()
{
    QPainterPath p;
    p.moveTo(2, -3.5);
    p.cubicTo(5, -9, 10, -10, 14, -8);
    p.cubicTo(10, -7, 7, -5, 5, -2);
    p.closeSubpath();
    return p;
}

void drawHeadgear(QPainter &p, int rank, const Court &st, QPointF at)
{
    p.save();
    p.translate(at);
    const QColor outline = st.crown.darker(220);
    p.setPen(QPen(outline, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (rank == 13) {
        p.setBrush(st.crown);
        p.drawPath(kingCrown());
        p.setBrush(st.jewel);
        for (const QPointF &tip : {QPointF(-11.5, -5), QPointF(0, -7.5), QPointF(11.5, -5)})
            p.drawEllipse(tip, 1.6, 1.6);
    } else if (rank == 12) {
        p.setBrush(st.crown);
        p.drawPath(queenCrown());
        p.setBrush(st.jewel);
        p.drawEllipse(QPointF(0, -8), 1.9, 1.9);
        p.drawEllipse(QPointF(-9, -4.5), 1.2, 1.2);
        p.drawEllipse(QPointF(9, -4.5), 1.2, 1.2);
    } else {
        p.setBrush(st.jewel);
        p.drawPath(jackFeather());
        p.setBrush(st.frame);
        p.drawPath(jackCap());
    }
    // The band, with a row of stones across it.
    p.setBrush(st.crown);
    p.drawRoundedRect(QRectF(-10.5, 3.5, 21, 4.5), 1, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(rank == 11 ? st.crown.darker(150) : st.jewel);
    for (qreal x : {-6.0, 0.0, 6.0})
        p.drawEllipse(QPointF(x, 5.75), 1.1, 1.1);
    p.restore();
}

void drawCourtHalf(QPainter &p, int rank, int suit, const Court &st)
{
    const QRectF f = CourtFrame;
    const qreal cx = f.center().x();
    const qreal mid = f.center().y();
    const QColor c = suitColor(suit);

    // The figure's mantle: shoulders below the crown, in a pale tint of the
    // frame so that the letter on it stays clear, with a gilt collar.
    const qreal neck = f.top() + 22.5, shoulder = f.top() + 27.5;
    QPainterPath mantle;
    mantle.moveTo(cx - 5, neck);
    mantle.lineTo(cx - 13, shoulder);
    mantle.quadTo(cx - 17.5, shoulder + 1.5, cx - 17.5, shoulder + 6);
    mantle.lineTo(cx - 17.5, mid);
    mantle.lineTo(cx + 17.5, mid);
    mantle.lineTo(cx + 17.5, shoulder + 6);
    mantle.quadTo(cx + 17.5, shoulder + 1.5, cx + 13, shoulder);
    mantle.lineTo(cx + 5, neck);
    mantle.closeSubpath();
    QColor tint = st.frame;
    tint.setAlphaF(0.18);
    p.setPen(QPen(st.frame, 0.8));
    p.setBrush(tint);
    p.drawPath(mantle);
    QPainterPath collar;
    collar.moveTo(cx - 5, neck);
    collar.lineTo(cx, neck + 3);
    collar.lineTo(cx + 5, neck);
    p.setPen(QPen(st.crown, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(collar);

    drawHeadgear(p, rank, st, QPointF(cx, f.top() + 14.5));
    drawLetteringInk(p, lettering(rank), cx, mid - 2.5, 14.5, 20, c);
    drawPip(p, suit, QPointF(f.left() + 6.5, f.top() + 21), 7, false, c);
    drawPip(p, suit, QPointF(f.right() - 6.5, f.top() + 21), 7, false, c);
}

void drawCourt(QPainter &p, int rank, int suit)
{
    const Court st = courtStyle(rank);
    const QRectF f = CourtFrame;
    p.setPen(Qt::NoPen);
    p.setBrush(st.frame);
    p.drawRoundedRect(f, 2.5, 2.5);
    const QRectF inner = f.adjusted(2.5, 2.5, -2.5, -2.5);
    p.setBrush(st.ground);
    p.drawRect(inner);

    p.save();
    p.setClipRect(inner);
    for (int turn = 0; turn < 2; ++turn) {
        p.save();
        if (turn == 1) {
            p.translate(f.center());
            p.rotate(180);
            p.translate(-f.center());
        }
        drawCourtHalf(p, rank, suit, st);
        p.restore();
    }
    p.restore();

    // A thin gilt line inside the band.
    p.setPen(QPen(st.crown, 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(inner.adjusted(0.9, 0.9, -0.9, -0.9));

    // The two heads meet on a band across the middle, jewelled at its centre.
    const QPointF m = f.center();
    p.setPen(Qt::NoPen);
    p.setBrush(st.frame);
    p.drawRect(QRectF(inner.left(), m.y() - 0.9, inner.width(), 1.8));
    QPainterPath lozenge;
    lozenge.moveTo(m + QPointF(0, -3));
    lozenge.lineTo(m + QPointF(4, 0));
    lozenge.lineTo(m + QPointF(0, 3));
    lozenge.lineTo(m + QPointF(-4, 0));
    lozenge.closeSubpath();
    p.setPen(QPen(st.crown, 0.8));
    p.drawPath(lozenge);
}

/* ---- the back ---------------------------------------------------------- */

void drawDefaultBack(QPainter &p)
{
    drawBlank(p);
    // A narrow margin, so the 50-twip strip of a face-down card in a row
    // still shows the pattern.
    const QRectF field(2, 2, DesignW - 4, DesignH - 4);
    const QColor deep(28, 64, 148);
    const QColor light(92, 136, 222);
    const QColor bead(220, 230, 250);
    p.setPen(Qt::NoPen);
    p.setBrush(deep);
    p.drawRoundedRect(field, 2.5, 2.5);

    p.save();
    p.setClipRect(field.adjusted(1.5, 1.5, -1.5, -1.5));
    // A lattice of diagonals through the centre, with a light bead at every
    // crossing.
    const qreal step = 8;
    const QPointF c(DesignW / 2, DesignH / 2);
    p.setPen(QPen(light, 1.0));
    for (int k = -12; k <= 12; ++k) {
        const qreal x = c.x() + k * step;
        p.drawLine(QPointF(x - DesignH, c.y() - DesignH), QPointF(x + DesignH, c.y() + DesignH));
        p.drawLine(QPointF(x + DesignH, c.y() - DesignH), QPointF(x - DesignH, c.y() + DesignH));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(bead);
    for (int j = -12; j <= 12; ++j)
        for (int i = -6; i <= 6; ++i)
            p.drawEllipse(QPointF(c.x() + i * step + ((j & 1) ? step / 2 : 0), c.y() + j * step / 2),
                          1.15, 1.15);
    p.restore();

    // A rosette at the centre, ringed in white.
    p.setBrush(deep);
    p.setPen(QPen(bead, 1.2));
    p.drawEllipse(c, 12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(c);
        p.rotate(i * 45);
        p.drawEllipse(QPointF(0, -6), 2.4, 5);
        p.restore();
    }
    p.setBrush(bead);
    p.drawEllipse(c, 2.6, 2.6);

    // A white line inside the blue, as a printed border.
    p.setPen(QPen(bead, 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(field.adjusted(2, 2, -2, -2), 1.5, 1.5);
}

/* ---- the cache --------------------------------------------------------- */

struct Key
{
    int face; // 0 the back, 1..52 a face, -1 no face we know
    QSize size;
    qint64 picture;
    qreal dpr;
    bool operator==(const Key &o) const
    {
        return face == o.face && size == o.size && picture == o.picture && dpr == o.dpr;
    }
};

size_t qHash(const Key &k, size_t seed = 0)
{
    return qHashMulti(seed, k.face, k.size.width(), k.size.height(), k.picture, k.dpr);
}

QHash<Key, QPixmap> &cache()
{
    static QHash<Key, QPixmap> c;
    return c;
}

// Images being drawn on other threads, taken by the first paint that asks.
QHash<Key, std::shared_future<QImage>> &pending()
{
    static QHash<Key, std::shared_future<QImage>> p;
    return p;
}

template<typename Render>
void drawAhead(const Key &key, Render render)
{
    if (cache().contains(key) || pending().contains(key))
        return;
    auto task = std::make_shared<std::packaged_task<QImage()>>(render);
    pending().insert(key, task->get_future().share());
    QThreadPool::globalInstance()->start([task] { (*task)(); });
}

QImage takePending(const Key &key)
{
    auto it = pending().find(key);
    if (it == pending().end())
        return QImage();
    const QImage img = it->get();
    pending().erase(it);
    return img;
}

// Only the ratio of the screen the table is on is kept: images for another
// one go when the window moves.
void keep(const Key &key, const QPixmap &pm)
{
    static qreal ratio = 0;
    if (key.dpr != ratio) {
        cache().clear();
        ratio = key.dpr;
    }
    cache().insert(key, pm);
}

bool knownFace(int rank, int suit)
{
    return rank >= 1 && rank <= 13 && CardIdentity::isSuit(suit);
}

QImage canvas(QSize size, qreal dpr)
{
    QImage img(size * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    return img;
}

void toDesignSpace(QPainter &p, QSize size)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(size.width() / DesignW, size.height() / DesignH);
}

} // namespace

QImage renderFace(int rank, int suit, QSize size, qreal dpr)
{
    QImage img = canvas(size, dpr);
    if (img.isNull())
        return img;
    QPainter p(&img);
    toDesignSpace(p, size);
    drawBlank(p);
    if (!knownFace(rank, suit))
        return img; // a plain card rather than a guess
    if (rank >= 11)
        drawCourt(p, rank, suit);
    else
        drawPips(p, rank, suit);
    drawIndex(p, rank, suit);
    return img;
}

QImage renderBack(QSize size, qreal dpr, const QImage &picture)
{
    QImage img = canvas(size, dpr);
    if (img.isNull())
        return img;
    QPainter p(&img);
    if (picture.isNull()) {
        toDesignSpace(p, size);
        drawDefaultBack(p);
        return img;
    }
    // Scaled once in device pixels with filtering, then clipped to the
    // card's rounded corners.
    const QImage scaled = picture.scaled(img.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    toDesignSpace(p, size);
    QPainterPath outline;
    outline.addRoundedRect(cardRect(), 4.5, 4.5);
    p.save();
    p.setClipPath(outline);
    p.drawImage(QRectF(0, 0, DesignW, DesignH), scaled);
    p.restore();
    p.setPen(QPen(Edge, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    return img;
}

namespace {

Key faceKey(int rank, int suit, QSize size, qreal dpr)
{
    return Key{knownFace(rank, suit) ? 1 + suit * 13 + rank - 1 : -1, size, 0, dpr};
}

Key backKey(QSize size, qreal dpr, const QImage &picture)
{
    return Key{0, size, picture.isNull() ? 0 : picture.cacheKey(), dpr};
}

} // namespace

QPixmap face(int rank, int suit, QSize size, qreal dpr)
{
    const Key key = faceKey(rank, suit, size, dpr);
    auto it = cache().constFind(key);
    if (it != cache().constEnd())
        return *it;
    QImage img = takePending(key);
    if (img.isNull())
        img = renderFace(rank, suit, size, dpr);
    QPixmap pm = QPixmap::fromImage(std::move(img));
    keep(key, pm);
    return pm;
}

QPixmap back(QSize size, qreal dpr, const QImage &picture)
{
    const Key key = backKey(size, dpr, picture);
    auto it = cache().constFind(key);
    if (it != cache().constEnd())
        return *it;
    QImage img = takePending(key);
    if (img.isNull())
        img = renderBack(size, dpr, picture);
    QPixmap pm = QPixmap::fromImage(std::move(img));
    keep(key, pm);
    return pm;
}

void prepareFace(int rank, int suit, QSize size, qreal dpr)
{
    if (size.isEmpty())
        return;
    drawAhead(faceKey(rank, suit, size, dpr), [=] { return renderFace(rank, suit, size, dpr); });
}

void prepareBack(QSize size, qreal dpr, const QImage &picture)
{
    if (size.isEmpty())
        return;
    drawAhead(backKey(size, dpr, picture), [=] { return renderBack(size, dpr, picture); });
}

void clearCache()
{
    for (const auto &p : std::as_const(pending()))
        p.wait();
    pending().clear();
    cache().clear();
}

} // namespace CardsLib::CardPainter
