// SPDX-License-Identifier: MIT
// cards.cpp: the card widget's properties, stacking and mouse events.
#include "cardwidget/cards.h"

#include "cardwidget/cardpainter.h"
#include "cardwidget/focusring.h"
#include "cardwidget/twips.h"

#include <QBackingStore>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace CardsLib {

Cards::Cards(int index, QWidget *table)
    : QWidget(table), m_index(index)
{
    setObjectName(QStringLiteral("Cards1(%1)").arg(index));
    setContextMenuPolicy(Qt::PreventContextMenu);
    setFocusPolicy(Qt::NoFocus);
    applyGeometry();
    restacked();
}

Cards::Cards(int index, const Cards &model, QWidget *table)
    : Cards(index, table)
{
    m_suit = model.m_suit;
    m_value = model.m_value;
    m_backPicture = model.m_backPicture;
    m_left = model.m_left;
    m_top = model.m_top;
    m_width = model.m_width;
    m_height = model.m_height;
    m_scale = model.m_scale;
    hide();
    applyGeometry();
    if (m_value == 0)
        CardPainter::prepareBack(size(), devicePixelRatioF(), m_backPicture);
}

namespace {
int ringCount = 0;
} // namespace

int Cards::ringsShown()
{
    return ringCount;
}

Cards::~Cards()
{
    if (showsFocusRing())
        --ringCount;
    restacked();
}

bool Cards::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
    case QEvent::ParentChange:
        restacked();
        if (showsFocusRing() && event->type() == QEvent::ZOrderChange)
            updateRing(geometry());
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void Cards::setSuit(short suit)
{
    if (m_suit == suit)
        return;
    m_suit = suit;
    restacked();
    if (m_value != 0) {
        update();
        faceAhead();
        emit faceChanged();
    }
}

void Cards::setFace(short value)
{
    if (m_value == value)
        return;
    m_value = value;
    restacked();
    update();
    if (m_value != 0)
        faceAhead();
    emit faceChanged();
}

// A card turned up gets its face drawn on another thread while the window
// does the rest of its work. Suit and value change one after the other, so
// the face is asked for once both are set, when the event loop runs next.
void Cards::faceAhead()
{
    if (m_faceAhead || isHidden())
        return;
    m_faceAhead = true;
    QMetaObject::invokeMethod(this, [this] {
        m_faceAhead = false;
        if (m_value != 0 && isVisible())
            CardPainter::prepareFace(m_value, m_suit, size(), devicePixelRatioF());
    }, Qt::QueuedConnection);
}

void Cards::setBackPicture(const QImage &picture)
{
    m_backPicture = picture;
    restacked();
    if (m_value == 0)
        update();
}

void Cards::setWidth(float width)
{
    m_width = width;
    applyGeometry();
}

void Cards::setHeight(float height)
{
    m_height = height;
    applyGeometry();
}

void Cards::place(float left, float top)
{
    m_left = left;
    m_top = top;
    applyGeometry();
}

void Cards::setScale(Scale scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    applyGeometry();
}

void Cards::setKeyFocus(bool focused, bool ring)
{
    if (m_keyFocus == focused && m_focusRing == ring)
        return;
    const bool wasShown = showsFocusRing();
    m_keyFocus = focused;
    m_focusRing = ring;
    if (showsFocusRing() != wasShown) {
        ringCount += wasShown ? -1 : 1;
        updateRing(geometry());
    }
}

// The ring lies outside the card, over what lies about it.
void Cards::updateRing(const QRect &was)
{
    if (QWidget *table = parentWidget(); table && isVisible()) {
        const qreal dpr = devicePixelRatioF();
        table->update(focusRingBounds(was, dpr) | focusRingBounds(geometry(), dpr));
    }
}

void Cards::applyGeometry()
{
    const QRect r = twipsToPixelRect(m_left, m_top, m_width, m_height, m_scale);
    const QRect old = geometry();
    if (r == old)
        return;
    setGeometry(r);
    if (showsFocusRing())
        updateRing(old);
    // Qt marks the uncovered strip and the new place dirty: for a step of a
    // drag, two or three bands. One rectangle around both is hardly larger,
    // and lets the felt and the cards be filled without clipping to bands and
    // reach the screen in one piece.
    if (old.intersects(r) && isVisible())
        parentWidget()->update(old | r);
}

namespace {

// The pixel ratio as a whole number, or 0 when it is not one.
int wholeRatio(qreal dpr)
{
    const int n = int(dpr);
    return n >= 1 && n == dpr ? n : 0;
}

// The whole logical pixels within a rectangle of device pixels.
QRect logicalWithin(const QRect &device, int ratio)
{
    if (device.isEmpty())
        return QRect();
    const int left = (device.left() + ratio - 1) / ratio, top = (device.top() + ratio - 1) / ratio;
    const int right = (device.right() + 1) / ratio, bottom = (device.bottom() + 1) / ratio;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

bool Cards::paintsOnWindow(const QPaintDevice *device, const QWidget *w)
{
    QBackingStore *store = w->backingStore();
    return store && device && device == store->paintDevice();
}

Cards::Body Cards::opaqueBody(qreal dpr) const
{
    const int ratio = wholeRatio(dpr);
    if (!ratio)
        return Body();
    // Asked for at every paint of every card under it, and known once the
    // image is drawn.
    const BodyOf of{m_value, m_suit, size(), ratio, m_backPicture.cacheKey()};
    if (!(of == m_bodyOf)) {
        const CardPainter::Opaque o = m_value == 0 ? CardPainter::keptBackOpaque(size(), dpr, m_backPicture)
                                                   : CardPainter::keptFaceOpaque(m_value, m_suit, size(), dpr);
        m_body = Body{logicalWithin(o.lines, ratio), logicalWithin(o.columns, ratio)};
        m_bodyOf = m_body.lines.isEmpty() && m_body.columns.isEmpty() ? BodyOf() : of;
    }
    return Body{m_body.lines.translated(pos()), m_body.columns.translated(pos())};
}

namespace {

// QRect's own tests are calls into Qt Core; these run for every card above
// every card painted at every step of a drag.
Q_ALWAYS_INLINE bool meets(const QRect &a, const QRect &b)
{
    return std::max(a.left(), b.left()) <= std::min(a.right(), b.right())
            && std::max(a.top(), b.top()) <= std::min(a.bottom(), b.bottom());
}

Q_ALWAYS_INLINE bool inside(const QRect &a, const QRect &b)
{
    return !b.isEmpty() && a.left() >= b.left() && a.right() <= b.right() && a.top() >= b.top()
            && a.bottom() <= b.bottom();
}

// The rectangles less one rectangle: each one it cuts leaves up to four.
void cut(std::vector<QRect> &parts, const QRect &hole)
{
    if (hole.isEmpty())
        return;
    bool emptied = false;
    for (size_t i = 0, n = parts.size(); i < n; ++i) {
        const QRect r = parts[i];
        if (!meets(r, hole))
            continue;
        const int top = std::max(r.top(), hole.top()), bottom = std::min(r.bottom(), hole.bottom());
        const int left = std::max(r.left(), hole.left()), right = std::min(r.right(), hole.right());
        parts[i] = QRect();
        emptied = true;
        if (r.top() < top)
            parts.emplace_back(QPoint(r.left(), r.top()), QPoint(r.right(), top - 1));
        if (bottom < r.bottom())
            parts.emplace_back(QPoint(r.left(), bottom + 1), QPoint(r.right(), r.bottom()));
        if (r.left() < left)
            parts.emplace_back(QPoint(r.left(), top), QPoint(left - 1, bottom));
        if (right < r.right())
            parts.emplace_back(QPoint(right + 1, top), QPoint(r.right(), bottom));
    }
    if (emptied)
        parts.erase(std::remove_if(parts.begin(), parts.end(), [](const QRect &r) { return r.isEmpty(); }),
                    parts.end());
}

// The parts are never empty rectangles.
QRect boundsOf(const std::vector<QRect> &parts)
{
    if (parts.empty())
        return QRect();
    int left = parts[0].left(), top = parts[0].top(), right = parts[0].right(), bottom = parts[0].bottom();
    for (const QRect &r : parts) {
        left = std::min(left, r.left());
        top = std::min(top, r.top());
        right = std::max(right, r.right());
        bottom = std::max(bottom, r.bottom());
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

namespace {

// Counts every change to which cards lie where, what they show and in what
// order: a card made, destroyed, moved, resized, shown, hidden, restacked,
// turned or given another back.
quint64 stackings = 0;

// The visible cards of one table back to front, with their places, as they
// were at the last change: a drag step paints a dozen cards, and each asks
// what lies above it.
struct Stack
{
    const QWidget *table = nullptr;
    quint64 stacking = ~quint64(0);
    qreal dpr = 0;
    struct Card
    {
        const Cards *card;
        QRect geometry;
        // Its opaque body once its image has been drawn, when known is set.
        Cards::Body body;
        bool known = false;
    };
    std::vector<Card> cards;
    // The places in `cards` of those that meet `nearBounds`: the cards
    // one repaint paints ask about the same few.
    QRect nearBounds;
    std::vector<size_t> near;
};

Stack &stackOf(const QWidget *table, qreal dpr, bool &rebuilt)
{
    static Stack stack;
    rebuilt = !(stack.table == table && stack.stacking == stackings && stack.dpr == dpr);
    if (!rebuilt)
        return stack;
    stack.table = table;
    stack.stacking = stackings;
    stack.dpr = dpr;
    stack.cards.clear();
    stack.nearBounds = QRect();
    for (const QObject *child : table->children()) {
        // Cards has no subclasses: a look at the class is enough.
        if (child->metaObject() != &Cards::staticMetaObject)
            continue;
        const auto *card = static_cast<const Cards *>(child);
        if (card->isVisible())
            stack.cards.push_back({card, card->geometry(), {}, false});
    }
    return stack;
}

} // namespace

void Cards::restacked()
{
    ++stackings;
}

void Cards::removeHidden(std::vector<QRect> &parts, const QWidget *table, qreal dpr, const Cards *above)
{
    bool rebuilt;
    Stack &stack = stackOf(table, dpr, rebuilt);
    std::vector<Stack::Card> &cards = stack.cards;
    if (rebuilt)
        for (size_t i = 0; i < cards.size(); ++i)
            cards[i].card->m_stackAt = {stackings, i};
    size_t from = 0;
    if (above) {
        if (above->m_stackAt.stacking != stackings || above->m_stackAt.at >= cards.size()
            || cards[above->m_stackAt.at].card != above)
            return;
        from = above->m_stackAt.at + 1;
    }
    QRect bounds = boundsOf(parts);
    if (bounds.isEmpty())
        return;
    if (!inside(bounds, stack.nearBounds)) {
        stack.nearBounds = bounds;
        stack.near.clear();
        for (size_t i = 0; i < cards.size(); ++i)
            if (meets(cards[i].geometry, bounds))
                stack.near.push_back(i);
    }
    // From the top down: the carried card leaves only thin strips for the
    // rest to cut. Cards stacked square on one another, as in the deck, cut
    // the same.
    const Body *last = nullptr;
    const auto lowest = std::lower_bound(stack.near.begin(), stack.near.end(), from);
    for (auto n = stack.near.end(); n != lowest && !parts.empty();) {
        Stack::Card &c = cards[*--n];
        if (!meets(c.geometry, bounds))
            continue;
        if (!c.known) {
            c.body = c.card->opaqueBody(dpr);
            c.known = !c.body.lines.isEmpty() || !c.body.columns.isEmpty();
        }
        const Body &body = c.body;
        if (last && body.lines == last->lines && body.columns == last->columns)
            continue;
        const bool lines = meets(body.lines, bounds), columns = meets(body.columns, bounds);
        if (!lines && !columns)
            continue;
        last = &body;
        if (lines)
            cut(parts, body.lines);
        if (columns)
            cut(parts, body.columns);
        bounds = boundsOf(parts);
    }
}

void Cards::paintEvent(QPaintEvent *event)
{
    const qreal dpr = devicePixelRatioF();
    // Kept from one paint to the next: a drag step paints a dozen cards.
    static std::vector<QRect> parts;
    parts.clear();
    for (const QRect &r : event->region())
        parts.push_back(r.translated(pos()));
    // On the window the cards above this one are painted after it. A card
    // they hide wholly, as in a stacked deck, is not even given a painter.
    QPoint redirect;
    QPaintDevice *const device = redirected(&redirect);
    const bool onWindow = paintsOnWindow(device, this);
    if (onWindow)
        removeHidden(parts, parentWidget(), dpr, this);
    if (parts.empty())
        return;
    for (QRect &r : parts)
        r.translate(-pos());
    // A ring about a card above this one lies partly on it.
    const bool ring = focusRingOver(this, event->rect());
    if (onWindow && !ring && paintDirectly(*device, -redirect, parts, dpr))
        return;
    QPainter p(this);
    paintImage(p, parts, dpr);
    if (ring)
        paintFocusRingOver(p, this, event->rect());
}

// Where the image is opaque across whole lines it is copied, which costs
// less than blending it in; the rest, its rounded corners, is blended.
void Cards::paintImage(QPainter &p, const std::vector<QRect> &parts, qreal dpr)
{
    CardPainter::Opaque opaque;
    const QPixmap pm = m_value == 0 ? CardPainter::back(size(), dpr, m_backPicture, &opaque)
                                    : CardPainter::face(m_value, m_suit, size(), dpr, &opaque);
    const int ratio = wholeRatio(dpr);
    if (!ratio) {
        p.drawPixmap(0, 0, pm);
        return;
    }
    // A copy is only a copy into pixels of the image's own format.
    const QPaintDevice *device = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
    const bool copy = pm.hasAlphaChannel() && device && device->devType() == QInternal::Image
            && static_cast<const QImage *>(device)->format() == QImage::Format_ARGB32_Premultiplied;
    // Set and undone by hand: a saved state is an allocation at every paint.
    p.setTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
    const QRect whole = pm.rect();
    auto draw = [&](const QRect &part, QPainter::CompositionMode mode) {
        if (part.isEmpty())
            return;
        p.setCompositionMode(mode);
        p.drawPixmap(part, pm, part);
    };
    for (const QRect &r : parts) {
        const QRect d = QRect(r.topLeft() * ratio, r.size() * ratio).intersected(whole);
        const QRect lines = copy ? d.intersected(opaque.lines) : QRect();
        if (lines.isEmpty()) {
            draw(d, QPainter::CompositionMode_SourceOver);
            continue;
        }
        draw(QRect(QPoint(d.left(), d.top()), QPoint(d.right(), lines.top() - 1)), QPainter::CompositionMode_SourceOver);
        draw(lines, QPainter::CompositionMode_Source);
        draw(QRect(QPoint(d.left(), lines.bottom() + 1), QPoint(d.right(), d.bottom())),
             QPainter::CompositionMode_SourceOver);
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.resetTransform();
}

namespace {

// Premultiplied x scaled by a/255, rounded as the toolkit's own blending
// rounds, so that a card drawn either way gives the same pixels.
Q_ALWAYS_INLINE quint32 scaled(quint32 x, quint32 a)
{
    quint32 t = (x & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return x | t;
}

void blend(quint32 *out, const quint32 *in, int n)
{
    for (int i = 0; i < n; ++i) {
        const quint32 s = in[i];
        if (s >= 0xff000000u)
            out[i] = s;
        else if (s)
            out[i] = s + scaled(out[i], 255 - (s >> 24));
    }
}

} // namespace

// A drag step repaints a few cards in a few pieces each, and a painter's
// set-up and a call for each piece cost more than copying the pixels: on
// the window's own pixels at a whole ratio the image is written directly,
// copied where it is opaque and blended at its rounded corners.
bool Cards::paintDirectly(QPaintDevice &device, QPoint at, const std::vector<QRect> &parts, qreal dpr)
{
    const int ratio = wholeRatio(dpr);
    if (!ratio || device.devType() != QInternal::Image)
        return false;
    auto &window = static_cast<QImage &>(device);
    if (window.format() != QImage::Format_ARGB32_Premultiplied && window.format() != QImage::Format_RGB32)
        return false;
    CardPainter::Opaque opaque;
    const QPixmap pm = m_value == 0 ? CardPainter::back(size(), dpr, m_backPicture, &opaque)
                                    : CardPainter::face(m_value, m_suit, size(), dpr, &opaque);
    const QImage image = pm.toImage();
    if (image.format() != QImage::Format_ARGB32_Premultiplied || image.size() != size() * ratio)
        return false;
    // The card's place in the window's pixels, and the window's pixels in the card's.
    const QPoint origin = at * ratio;
    const QRect shown = window.rect().translated(-origin) & image.rect();
    uchar *const bits = const_cast<uchar *>(window.constBits());
    const qsizetype stride = window.bytesPerLine();
    const uchar *const from = image.constBits();
    const qsizetype fromStride = image.bytesPerLine();
    for (const QRect &r : parts) {
        const QRect d = QRect(r.topLeft() * ratio, r.size() * ratio) & shown;
        if (d.isEmpty())
            continue;
        const int copyFrom = std::max(d.left(), opaque.columns.left());
        const int copyTo = std::min(d.right(), opaque.columns.right());
        for (int y = d.top(); y <= d.bottom(); ++y) {
            const auto *in = reinterpret_cast<const quint32 *>(from + y * fromStride);
            auto *out = reinterpret_cast<quint32 *>(bits + qsizetype(y + origin.y()) * stride) + origin.x();
            if (y >= opaque.lines.top() && y <= opaque.lines.bottom()) {
                std::memcpy(out + d.left(), in + d.left(), size_t(d.width()) * 4);
                continue;
            }
            if (copyFrom > copyTo) {
                blend(out + d.left(), in + d.left(), d.width());
                continue;
            }
            blend(out + d.left(), in + d.left(), copyFrom - d.left());
            std::memcpy(out + copyFrom, in + copyFrom, size_t(copyTo + 1 - copyFrom) * 4);
            blend(out + copyTo + 1, in + copyTo + 1, d.right() - copyTo);
        }
    }
    return true;
}

// X and Y are measured from the card's Left and Top in twips, not from its
// rounded pixel corner, so that Left + X is exactly the pointer's place.
void Cards::pointerInTwips(const QMouseEvent *event, float &x, float &y) const
{
    const QPointF inTable = pos() + event->position();
    x = pixelsToTwips(inTable.x(), m_scale) - m_left;
    y = pixelsToTwips(inTable.y(), m_scale) - m_top;
}

int buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int buttonSet(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
            | (buttons & Qt::MiddleButton ? 4 : 0);
}

void Cards::mousePressEvent(QMouseEvent *event)
{
    const int button = buttonCode(event->button());
    if (button == 0)
        return;
    float x, y;
    pointerInTwips(event, x, y);
    emit pressed(m_index, button, x, y);
}

void Cards::mouseMoveEvent(QMouseEvent *event)
{
    float x, y;
    pointerInTwips(event, x, y);
    emit moved(m_index, buttonSet(event->buttons()), x, y);
}

void Cards::mouseReleaseEvent(QMouseEvent *event)
{
    const int button = buttonCode(event->button());
    if (button == 0)
        return;
    float x, y;
    pointerInTwips(event, x, y);
    emit released(m_index, button, x, y);
}

// Qt delivers the second press of a double-click as this event alone, which
// is the order the game expects: down, up, double-click, up.
void Cards::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (buttonCode(event->button()) != 0)
        emit doubleClicked(m_index);
}

} // namespace CardsLib
