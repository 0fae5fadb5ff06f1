// SPDX-License-Identifier: MIT
// tablecontrols.cpp: the frames and the label of the table.
#include "app/tablecontrols.h"

#include "app/table.h"
#include "cardwidget/twips.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <algorithm>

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

// A control starts at the scale of the table it is made on.
CardsLib::Scale tableScale(const QWidget *table)
{
    const auto *t = qobject_cast<const Table *>(table);
    return t ? t->scale() : CardsLib::Scale();
}

} // namespace

void TwipPlace::setPlace(QWidget *w, float left, float top, float width, float height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    w->setGeometry(m_byCorners ? CardsLib::twipsToPixelCorners(left, top, width, height, m_scale)
                               : CardsLib::twipsToPixelRect(left, top, width, height, m_scale));
}

void TwipPlace::setPlace(QWidget *w, CardsLib::Scale scale)
{
    m_scale = scale;
    setPlace(w, m_left, m_top, m_width, m_height);
}

Frame::Frame(const QString &name, const QString &caption, float left, float top, float width,
             float height, QWidget *table)
    : QGroupBox(caption, table)
{
    setObjectName(name);
    setAccessibleName(caption.isEmpty() ? QStringLiteral("Row area") : caption + QStringLiteral(" slot"));
    // Mouse presses fall through to the table, as on an outline.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The row area ends a gap above the bottom edge; a slot is as large as
    // the card that lies on it.
    if (caption.isEmpty())
        placeByCorners();
    setPlace(this, left, top, width, height);
    setPlace(this, tableScale(table));
    restyle();
}

void Frame::setScale(CardsLib::Scale scale)
{
    if (scale == this->scale())
        return;
    setPlace(this, scale);
    restyle();
}

void Frame::restyle()
{
    const double grow = scale().factor();
    setStyleSheet(title().isEmpty() ? rowAreaStyle(grow) : slotStyle(grow));
    if (!title().isEmpty())
        fitCaptions();
}

// "Diamonds" in a large default font would touch the outline; the slots of
// the table share the size their longest caption fits, so that all four read
// alike. The last slot restyled at a new scale fits them all.
void Frame::fitCaptions()
{
    QWidget *table = parentWidget();
    const QList<Frame *> frames = table ? table->findChildren<Frame *>(Qt::FindDirectChildrenOnly)
                                       : QList<Frame *>{this};
    // From the table's font at the table's scale, not from an earlier fitting.
    const double grow = scale().factor();
    QFont f = grownFont(table ? table->font() : QFont(), grow);
    auto fits = [&f](const Frame *slot) {
        const double g = slot->scale().factor();
        return slot->title().isEmpty()
                || QFontMetrics(f).horizontalAdvance(slot->title()) <= slot->width() - 2 * slotInset(g) - 12 * g;
    };
    while (!std::all_of(frames.begin(), frames.end(), fits) && smaller(f, 6 * grow))
        ;
    for (Frame *slot : frames)
        if (!slot->title().isEmpty() && slot->font() != f)
            slot->setFont(f);
}

void Frame::paintEvent(QPaintEvent *event)
{
    if (title().isEmpty()) {
        // The row area: an outline as tall as the table and empty inside.
        // Drawn afresh where it is uncovered rather than kept as an image,
        // and not at all where a card uncovered only its inside.
        const int ink = rowAreaInk(scale().factor());
        if (rect().adjusted(ink, ink, -ink, -ink).contains(event->rect()))
            return;
        paintRowArea(ink, event->rect());
        return;
    }
    // A slot: drawn once per size and pixel ratio, caption and all, so that
    // a card dragged across it costs a blit.
    prepareLook();
    QPainter p(this);
    p.drawPixmap(0, 0, m_look);
}

void Frame::prepareLook()
{
    const qreal dpr = devicePixelRatioF();
    // The row area's look is its outline at the smallest size that holds
    // its corners, at a whole ratio; a slot's is the slot whole.
    const bool rowArea = title().isEmpty();
    const int side = 2 * rowAreaInk(scale().factor()) + 1;
    if (rowArea && (int(dpr) != dpr || dpr < 1 || width() < side || height() < side))
        return;
    const QSize size = rowArea ? QSize(side, side) : this->size();
    if (!m_look.isNull() && m_look.devicePixelRatio() == dpr && m_look.deviceIndependentSize() == QSizeF(size)
        && m_lookTitle == title())
        return;
    m_look = QPixmap(size * dpr);
    m_look.setDevicePixelRatio(dpr);
    m_look.fill(Qt::transparent);
    // What QGroupBox paints, with this widget's style, font and palette.
    QPainter p(&m_look);
    initPainter(&p);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    option.rect = QRect(QPoint(0, 0), size);
    style()->drawComplexControl(QStyle::CC_GroupBox, &option, &p, this);
    m_lookTitle = title();
    p.end();
    if (rowArea)
        findEdgeInk();
}

// An edge of the outline is a thin line in a band as deep as a corner:
// only the lines across the band that hold ink are drawn along it.
void Frame::findEdgeInk()
{
    const QImage look = m_look.toImage().convertToFormat(QImage::Format_ARGB32);
    // The look is a corner, one line and a corner across, the line `ratio` deep.
    const int n = look.width(), ratio = int(m_look.devicePixelRatio());
    const int k = (n - ratio) / 2, mid = k;
    auto span = [](auto inked, int from, int to) {
        std::pair<int, int> s{to, from - 1};
        for (int i = from; i < to; ++i) {
            if (inked(i)) {
                s.first = std::min(s.first, i);
                s.second = i;
            }
        }
        return s;
    };
    auto down = [&](int i) { return qAlpha(look.pixel(mid, i)) != 0; };
    auto across = [&](int i) { return qAlpha(look.pixel(i, mid)) != 0; };
    m_edgeInk = {span(down, 0, k), span(down, n - k, n), span(across, 0, k), span(across, n - k, n)};
}

// The outline is the same at any size: four corners and a line between
// each two. Drawn once as small as holds them, at the table's scale and the
// pixel ratio, it is put together from nine pieces, where the style would
// work out the whole outline again at every repaint its edge is crossed.
// At a fractional ratio an outline can start part way into a device pixel,
// and there the style draws it.
void Frame::paintRowArea(int ink, const QRect &dirty)
{
    const qreal dpr = devicePixelRatioF();
    const int n = int(dpr);
    const int side = 2 * ink + 1;
    if (n < 1 || n != dpr || width() < side || height() < side) {
        QPainter p(this);
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        style()->drawComplexControl(QStyle::CC_GroupBox, &option, &p, this);
        return;
    }
    prepareLook();
    QPainter p(this);
    p.scale(1 / dpr, 1 / dpr);
    // In device pixels: the corners are k square; the middle line and
    // column of the small outline stretch along the edges.
    const int k = ink * n, mid = ink * n, w = width() * n, h = height() * n;
    // A card dragged across the outline uncovers one edge or one corner.
    const QRect uncovered(dirty.topLeft() * n, dirty.size() * n);
    // Each piece is cut to that before it is drawn: an edge is one line of
    // the small outline stretched, the same wherever it is cut.
    auto piece = [&](const QRect &to, const QRect &from) {
        const QRect cut = to & uncovered;
        if (cut.isEmpty())
            return;
        const bool wide = from.width() == 1 && to.width() > 1, tall = from.height() == 1 && to.height() > 1;
        const QRect source(wide ? from.left() : from.left() + cut.left() - to.left(),
                           tall ? from.top() : from.top() + cut.top() - to.top(), wide ? 1 : cut.width(),
                           tall ? 1 : cut.height());
        p.drawPixmap(cut, m_look, source);
    };
    piece(QRect(0, 0, k, k), QRect(0, 0, k, k));
    piece(QRect(w - k, 0, k, k), QRect(side * n - k, 0, k, k));
    piece(QRect(0, h - k, k, k), QRect(0, side * n - k, k, k));
    piece(QRect(w - k, h - k, k, k), QRect(side * n - k, side * n - k, k, k));
    const int lookSide = side * n;
    const auto [top, bottom, left, right] = m_edgeInk;
    auto depth = [](std::pair<int, int> ink) { return ink.second - ink.first + 1; };
    piece(QRect(k, top.first, w - 2 * k, depth(top)), QRect(mid, top.first, 1, depth(top)));
    piece(QRect(k, h - lookSide + bottom.first, w - 2 * k, depth(bottom)), QRect(mid, bottom.first, 1, depth(bottom)));
    piece(QRect(left.first, k, depth(left), h - 2 * k), QRect(left.first, mid, depth(left), 1));
    piece(QRect(w - lookSide + right.first, k, depth(right), h - 2 * k), QRect(right.first, mid, depth(right), 1));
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
    placeByCorners();
    setPlace(this, left, top, width, height);
    setPlace(this, tableScale(table));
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

void TableLabel::setBackColor(QRgb color)
{
    if (color == m_backColor)
        return;
    m_backColor = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(color));
    setPalette(pal);
}
