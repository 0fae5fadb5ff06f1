// SPDX-License-Identifier: MIT
// tablecontrols.cpp: the frames and the label of the table.
#include "app/tablecontrols.h"

#include "cardwidget/twips.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <cmath>

namespace {

// Light on the dark felt: a slot's caption and outline must read at a
// glance; the row area's outline only hints at its edge.
const char SlotStyle[] =
        "QGroupBox { border: 1px solid rgba(255, 255, 255, 130); border-radius: 5px;"
        " background-color: rgba(0, 30, 10, 50); margin: 0px; padding-top: 3px; }"
        "QGroupBox::title { subcontrol-origin: padding; subcontrol-position: top center;"
        " color: rgb(238, 246, 238); }";
const char RowAreaStyle[] =
        "QGroupBox { border: 1px solid rgba(255, 255, 255, 55); border-radius: 6px; margin: 0px; }";

} // namespace

void TwipPlace::setPlace(QWidget *w, float left, float top, float width, float height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    w->setGeometry(CardsLib::twipsToPixelRect(left, top, width, height));
}

Frame::Frame(const QString &name, const QString &caption, float left, float top, float width,
             float height, QWidget *table)
    : QGroupBox(caption, table)
{
    setObjectName(name);
    setAccessibleName(caption.isEmpty() ? QStringLiteral("Row area") : caption + QStringLiteral(" slot"));
    // Mouse presses fall through to the table, as on an outline.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QString::fromLatin1(caption.isEmpty() ? RowAreaStyle : SlotStyle));
    setPlace(this, left, top, width, height);
    // "Diamonds" in a large default font would touch the outline.
    QFont f = font();
    while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(caption) > this->width() - 14)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    if (f != font())
        setFont(f);
}

namespace {

// A rectangle about the middle of an image in which every pixel is fully
// transparent, in logical pixels wholly inside it; empty if there is none.
QRect clearMiddle(const QPixmap &look)
{
    const QImage img = look.toImage().convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    auto line = [&img](int y) { return reinterpret_cast<const QRgb *>(img.constScanLine(y)); };
    const int cx = w / 2, cy = h / 2;
    if (w == 0 || h == 0 || qAlpha(line(cy)[cx]) != 0)
        return QRect();
    int x0 = cx, x1 = cx + 1, y0 = cy, y1 = cy + 1;
    const QRgb *middle = line(cy);
    while (x0 > 0 && qAlpha(middle[x0 - 1]) == 0)
        --x0;
    while (x1 < w && qAlpha(middle[x1]) == 0)
        ++x1;
    while (y0 > 0 && qAlpha(line(y0 - 1)[cx]) == 0)
        --y0;
    while (y1 < h && qAlpha(line(y1)[cx]) == 0)
        ++y1;
    // Ink inside that cross lies near its edges, as a round corner's does:
    // shrink the rectangle on every side until none is left inside.
    int inset = 0;
    for (int y = y0; y < y1; ++y) {
        const QRgb *l = line(y);
        for (int x = x0; x < x1; ++x)
            if (qAlpha(l[x]) != 0)
                inset = std::max(inset, 1 + std::min({x - x0, x1 - 1 - x, y - y0, y1 - 1 - y}));
    }
    x0 += inset, y0 += inset, x1 -= inset, y1 -= inset;
    const qreal dpr = look.devicePixelRatio();
    const int l = int(std::ceil(x0 / dpr)), t = int(std::ceil(y0 / dpr));
    const int r = int(std::floor(x1 / dpr)), b = int(std::floor(y1 / dpr));
    return r > l && b > t ? QRect(l, t, r - l, b - t) : QRect();
}

} // namespace

void Frame::paintEvent(QPaintEvent *event)
{
    const qreal dpr = devicePixelRatioF();
    if (m_look.isNull() || m_look.devicePixelRatio() != dpr
        || m_look.deviceIndependentSize() != QSizeF(size()) || m_lookTitle != title()) {
        m_look = QPixmap(size() * dpr);
        m_look.setDevicePixelRatio(dpr);
        m_look.fill(Qt::transparent);
        // What QGroupBox paints, with this widget's style, font and palette.
        QPainter p(&m_look);
        initPainter(&p);
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        style()->drawComplexControl(QStyle::CC_GroupBox, &option, &p, this);
        m_lookTitle = title();
        m_clearKnown = false;
    }
    // A card dragged across the inside of the row area uncovers nothing of
    // it. Worked out at the first repaint of a part, not at start-up.
    if (event->rect() != rect()) {
        if (!m_clearKnown) {
            m_clear = clearMiddle(m_look);
            m_clearKnown = true;
        }
        if (m_clear.contains(event->rect()))
            return;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_look);
}

void Frame::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::EnabledChange:
        m_look = QPixmap();
        break;
    default:
        break;
    }
    QGroupBox::changeEvent(event);
}

TableLabel::TableLabel(const QString &name, const QString &caption, float left, float top,
                       float width, float height, QWidget *table)
    : QLabel(caption, table)
{
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setAutoFillBackground(true);
    m_backColor = palette().color(QPalette::Window).rgba();
    setPlace(this, left, top, width, height);
    fitCaption();
}

// The caption must show whole on its lines inside the label's small box; a
// default font too large for that gives way to a slightly smaller one.
void TableLabel::fitCaption()
{
    QFont f = font();
    const QRect box = contentsRect();
    const int flags = int(alignment()) | Qt::TextWordWrap;
    for (int step = 0; step < 16; ++step) {
        const QRect need = QFontMetrics(f).boundingRect(box, flags, text());
        if (need.width() <= box.width() && need.height() <= box.height())
            break;
        if (f.pointSizeF() > 0) {
            if (f.pointSizeF() <= 5)
                break;
            f.setPointSizeF(f.pointSizeF() - 0.5);
        } else {
            if (f.pixelSize() <= 7)
                break;
            f.setPixelSize(f.pixelSize() - 1);
        }
    }
    if (f != font())
        setFont(f);
}

void TableLabel::setBackColor(QRgb color)
{
    if (color == m_backColor)
        return;
    m_backColor = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(color));
    setPalette(pal);
}
