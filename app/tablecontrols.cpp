// SPDX-License-Identifier: MIT
// tablecontrols.cpp: the outlines and the label of the table.
#include "app/tablecontrols.h"

#include "cardwidget/cardpainter.h"
#include "cardwidget/cardstandin.h"
#include "cardwidget/twips.h"

#include <QPainter>

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Light on the dark felt: a slot's caption and outline must read at a
// glance; the row area's outline only hints at its edge. A slot's outline
// keeps slotInset pixels inside its card-sized place, so that four slots side
// by side read as four places and not as one box. Corners and inset grow as
// the table is shown larger, as the cards' do.
int slotInset(double grow) { return qRound(3 * grow); }
QString slotStyle(double grow)
{
    return QStringLiteral("QGroupBox { border: 1px solid rgba(255, 255, 255, 130); border-radius: %1px;"
                          " background-color: rgba(0, 30, 10, 50); margin: %2px; padding-top: %3px; }"
                          "QGroupBox::title { subcontrol-origin: padding; subcontrol-position: top center;"
                          " color: rgb(238, 246, 238); }")
            .arg(qRound(4 * grow)).arg(slotInset(grow)).arg(qRound(3 * grow));
}
int rowAreaRadius(double grow) { return qRound(6 * grow); }
// The row area's ink keeps within its border and the rounding of its
// corners, and one pixel more where it is smoothed.
int rowAreaInk(double grow) { return 1 + rowAreaRadius(grow) + 1; }
QString rowAreaStyle(double grow)
{
    return QStringLiteral("QGroupBox { border: 1px solid rgba(255, 255, 255, 55); border-radius: %1px; margin: 0px; }")
            .arg(rowAreaRadius(grow));
}

} // namespace

// The toolkit's font, grown with the table, face and all.
QFont grownFont(QFont font, double grow)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * grow);
    else if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, qRound(font.pixelSize() * grow)));
    return font;
}

namespace {

// Half a point smaller (a pixel where the size is in pixels), while it stays
// above `least` points; false once it would not.
bool smaller(QFont &font, double least)
{
    if (font.pointSizeF() > 0) {
        if (font.pointSizeF() - 0.5 < least)
            return false;
        font.setPointSizeF(font.pointSizeF() - 0.5);
        return true;
    }
    if (font.pixelSize() - 1 < least * 4 / 3)
        return false;
    font.setPixelSize(font.pixelSize() - 1);
    return true;
}

// The first of `font` and the sizes smaller() steps it down to, no smaller
// than `least`, for which `fits` holds, else the smallest. Each size measured
// loads a font of its own, about a millisecond at start-up, so the search
// starts at the size `shrink` (at most 1) of the first and steps from there.
template<typename Fits>
QFont firstFitting(const QFont &font, double least, double shrink, Fits fits)
{
    std::vector<QFont> sizes{font};
    for (QFont f = font; sizes.size() < 64 && smaller(f, least);)
        sizes.push_back(f);
    const auto size = [](const QFont &f) { return f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize(); };
    const double guess = size(font) * std::min(shrink, 1.0);
    size_t k = 0;
    while (k + 1 < sizes.size() && size(sizes[k]) > guess)
        ++k;
    if (fits(sizes[k])) {
        while (k > 0 && fits(sizes[k - 1]))
            --k;
    } else {
        while (k + 1 < sizes.size() && !fits(sizes[++k])) {
        }
    }
    return sizes[k];
}

} // namespace

void TwipPlace::setPlace(QWidget *w, float left, float top, float width, float height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    const QRect old = w->geometry();
    w->setGeometry(m_byCorners ? CardsLib::twipsToPixelCorners(left, top, width, height, m_scale)
                               : CardsLib::twipsToPixelRect(left, top, width, height, m_scale));
    // The table paints the control: it repaints where it was and where it is.
    if (QWidget *table = w->parentWidget(); table && w->geometry() != old)
        table->update(QRegion(old) | w->geometry());
}

void TwipPlace::setPlace(QWidget *w, CardsLib::Scale scale)
{
    m_scale = scale;
    setPlace(w, m_left, m_top, m_width, m_height);
}

Outline::Outline(const QString &name, const QString &caption, const QString &accessibleName, QWidget *table)
    : QGroupBox(caption, table)
{
    setObjectName(name);
    setAccessibleName(accessibleName);
    // Mouse presses fall through to the table, as on an outline, and the
    // table paints it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setUpdatesEnabled(false);
}

void Outline::setScale(CardsLib::Scale scale)
{
    if (scale == this->scale())
        return;
    setPlace(this, scale);
    restyle();
}

void Outline::drawStyled(QPainter &p, QSize size)
{
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    option.rect = QRect(QPoint(0, 0), size);
    style()->drawComplexControl(QStyle::CC_GroupBox, &option, &p, this);
}

RowArea::RowArea(const QString &name, float left, float top, float width, float height, CardsLib::Scale scale,
                 QWidget *table)
    : Outline(name, QString(), QStringLiteral("Row area"), table)
{
    placeByCorners();
    setPlace(this, left, top, width, height);
    setPlace(this, scale);
    restyle();
}

void RowArea::restyle()
{
    setStyleSheet(rowAreaStyle(scale().factor()));
}

// An outline as tall as the table and empty inside: a card moved only
// within its inside uncovers nothing of it.
void RowArea::paintOn(QPainter &p, const QRect &dirty)
{
    const QRect at = geometry();
    if (!dirty.intersects(at))
        return;
    const int ink = rowAreaInk(scale().factor());
    if (at.adjusted(ink, ink, -ink, -ink).contains(dirty))
        return;
    const qreal dpr = p.deviceTransform().m11() > 0 ? p.deviceTransform().m11() : 1;
    if (dpr != std::floor(dpr)) {
        // At a fractional ratio the outline's place falls inside device
        // pixels, where a kept edge would not meet the style's drawing.
        p.save();
        p.translate(at.topLeft());
        drawStyled(p, at.size());
        p.restore();
        return;
    }
    if (m_edgesSize != at.size() || m_edgesRatio != dpr)
        keepEdges(at.size(), dpr);
    const int n = int(dpr);
    for (const Edge &edge : m_edges) {
        const QRect piece = edge.at.translated(at.topLeft()) & dirty;
        if (!piece.isEmpty())
            CardsLib::CardPainter::drawWholePixels(p, piece, n, edge.look, (piece.topLeft() - at.topLeft() - edge.at.topLeft()) * n);
    }
}

// The style draws the whole outline into each edge's image, moved so that
// the edge lies on it: whole device pixels, so each is what it draws there.
void RowArea::keepEdges(QSize size, qreal dpr)
{
    const int ink = rowAreaInk(scale().factor());
    const int w = size.width(), h = size.height();
    const int top = std::min(ink, h), bottom = std::min(ink, h - top);
    const int left = std::min(ink, w), right = std::min(ink, w - left);
    const int side = h - top - bottom;
    m_edges[0].at = QRect(0, 0, w, top);
    m_edges[1].at = QRect(0, h - bottom, w, bottom);
    m_edges[2].at = QRect(0, top, left, side);
    m_edges[3].at = QRect(w - right, top, right, side);
    for (Edge &edge : m_edges) {
        edge.look = QImage();
        if (edge.at.isEmpty())
            continue;
        edge.look = QImage(edge.at.size() * dpr, QImage::Format_ARGB32_Premultiplied);
        edge.look.setDevicePixelRatio(dpr);
        edge.look.fill(Qt::transparent);
        QPainter look(&edge.look);
        look.translate(-edge.at.topLeft());
        drawStyled(look, size);
    }
    m_edgesSize = size;
    m_edgesRatio = dpr;
}

void RowArea::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::EnabledChange:
        m_edgesSize = QSize();
        break;
    default:
        break;
    }
    QGroupBox::changeEvent(event);
}

SlotFrame::SlotFrame(const QString &name, const QString &suit, float left, float top, float width, float height,
                     CardsLib::Scale scale, QWidget *table)
    : Outline(name, suit, suit + QStringLiteral(" slot"), table)
{
    setPlace(this, left, top, width, height);
    setPlace(this, scale);
    restyle();
}

void SlotFrame::restyle()
{
    setStyleSheet(slotStyle(scale().factor()));
    fitCaptions();
}

// "Diamonds" in a large default font would touch the outline; the all of
// the table share the size their longest caption fits, so that all four read
// alike. The last slot restyled at a new scale fits them all.
void SlotFrame::fitCaptions()
{
    QWidget *table = parentWidget();
    const QList<SlotFrame *> all = table ? table->findChildren<SlotFrame *>(Qt::FindDirectChildrenOnly)
                                         : QList<SlotFrame *>{this};
    // From the table's font at the table's scale, not from an earlier fitting.
    const double grow = scale().factor();
    const QFont grown = grownFont(table ? table->font() : QFont(), grow);
    auto room = [](const SlotFrame *slot) {
        const double g = slot->scale().factor();
        return slot->width() - 2 * slotInset(g) - 12 * g;
    };
    // Captions narrow about as the size does.
    double shrink = 1;
    const QFontMetrics grownMetrics(grown);
    for (const SlotFrame *slot : all)
        if (const int advance = grownMetrics.horizontalAdvance(slot->title()); advance > 0)
            shrink = std::min(shrink, room(slot) / advance);
    const QFont f = firstFitting(grown, 6 * grow, shrink, [&](const QFont &font) {
        const QFontMetrics metrics(font);
        return std::all_of(all.begin(), all.end(),
                           [&](const SlotFrame *slot) { return metrics.horizontalAdvance(slot->title()) <= room(slot); });
    });
    for (SlotFrame *slot : all)
        if (slot->font() != f)
            slot->setFont(f);
}

// Drawn once per size and ratio, caption and all, so that a card dragged
// across it costs one image drawn.
void SlotFrame::paintOn(QPainter &p, const QRect &dirty)
{
    const QRect at = geometry();
    if (!dirty.intersects(at))
        return;
    const qreal dpr = p.deviceTransform().m11() > 0 ? p.deviceTransform().m11() : 1;
    if (m_look.isNull() || m_look.devicePixelRatio() != dpr || m_look.deviceIndependentSize() != QSizeF(at.size())
        || m_lookTitle != title()) {
        m_look = QImage(at.size() * dpr, QImage::Format_ARGB32_Premultiplied);
        m_look.setDevicePixelRatio(dpr);
        m_look.fill(Qt::transparent);
        QPainter look(&m_look);
        drawStyled(look, at.size());
        m_lookTitle = title();
    }
    p.drawImage(at.topLeft(), m_look);
}

void SlotFrame::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::EnabledChange:
        m_look = QImage();
        break;
    default:
        break;
    }
    QGroupBox::changeEvent(event);
}

TableLabel::TableLabel(const QString &name, const QString &caption, float left, float top,
                       float width, float height, CardsLib::Scale scale, QWidget *table)
    : QLabel(caption, table)
{
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setUpdatesEnabled(false);
    m_backColour = palette().color(QPalette::Window).rgba();
    placeByCorners();
    setPlace(this, left, top, width, height);
    setPlace(this, scale);
    fitCaption();
}

void TableLabel::setScale(CardsLib::Scale scale)
{
    if (scale == this->scale())
        return;
    setPlace(this, scale);
    fitCaption();
}

// The caption is drawn in the toolkit's font grown with the table, and must
// show whole on its lines inside the label's small box; a default font too
// large for that gives way to a slightly smaller one, so that the label
// reads at every scale as it does at 1.
void TableLabel::fitCaption()
{
    setFont(QFont());
    const double grow = scale().factor();
    QFont f = grownFont(font(), grow);
    const QRect box = contentsRect();
    const int flags = int(alignment()) | Qt::TextWordWrap;
    for (int step = 0; step < 64; ++step) {
        const QRect need = QFontMetrics(f).boundingRect(box, flags, text());
        if ((need.width() <= box.width() && need.height() <= box.height()) || !smaller(f, 5 * grow))
            break;
    }
    if (f != font())
        setFont(f);
}

void TableLabel::setBackColour(QRgb colour)
{
    if (colour == m_backColour)
        return;
    m_backColour = colour;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(colour));
    setPalette(pal);
    // Lit by a drag step, it shows with the card's step.
    CardsLib::repaintOn(parentWidget(), geometry());
}

void TableLabel::paintOn(QPainter &p)
{
    const QRect at = geometry();
    p.fillRect(at, palette().color(QPalette::Window));
    p.setFont(font());
    style()->drawItemText(&p, contentsRect().translated(at.topLeft()), int(alignment()) | Qt::TextWordWrap,
                          palette(), isEnabled(), text(), foregroundRole());
}
