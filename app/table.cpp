// SPDX-License-Identifier: MIT
// table.cpp: the window's client area, which paints the whole table in one pass
// at the scale of its screen and takes the pointer.
#include "app/table.h"

#include "app/tablecontrols.h"
#include "app/tablescale.h"
#include "cardwidget/cardpainter.h"
#include "cardwidget/cardstandin.h"
#include "cardwidget/focusring.h"
#include "game/game.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {
// The room the table gets when its window is maximised on its screen: the
// screen's free area less the window's menu bar and its frame, once the
// window manager has drawn one. Once maximised, the table's own size.
CardsLib::Scale scaleOf(const QWidget *table)
{
    const QScreen *screen = table->screen();
    if (!screen)
        return CardsLib::Scale();
    const QWidget *window = table->window();
    if (window != table && window->isMaximized() && window->isVisible()
        && window->frameGeometry().width() >= screen->availableGeometry().width())
        return TableScale::forRoom(table->size());
    QSize room = screen->availableGeometry().size();
    if (window != table) {
        const auto *bar = window->findChild<const QMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
        const int barHeight = bar ? bar->sizeHint().height() : 0;
        room.rheight() -= barHeight;
        // Until the window manager has framed the window, its title bar is
        // taken to be as high as the menu bar, as it commonly is: a scale
        // that the first maximised size then keeps draws the cards once.
        const QSize frame = window->frameGeometry().size() - window->geometry().size();
        if (!frame.isNull() || window->testAttribute(Qt::WA_Mapped))
            room -= frame;
        else if (qApp->platformName() == QLatin1String("xcb"))
            room.rheight() -= barHeight;
    }
    return TableScale::forRoom(room);
}
} // namespace

Table::Table(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Table"));
    setAccessibleName(QStringLiteral("Card table"));
    // The felt covers every pixel, so Qt need not clear underneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The keys of play come here whenever no menu or message box has them.
    setFocusPolicy(Qt::StrongFocus);
    // The primary screen's, for the frames and the label made next; start-up
    // looks again once the window knows its screen.
    m_scale = scaleOf(this);

    // The keys a browser zooms with; Ctrl+= is Ctrl+Plus without the Shift.
    const auto keys = [this](std::initializer_list<QKeySequence> sequences, void (Table::*step)()) {
        for (const QKeySequence &sequence : sequences) {
            auto *shortcut = new QShortcut(sequence, this, this, step, Qt::WindowShortcut);
            shortcut->setAutoRepeat(false);
        }
    };
    keys({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, &Table::zoomIn);
    keys({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &Table::zoomOut);
    keys({QKeySequence(Qt::CTRL | Qt::Key_0)}, &Table::followScreen);

    m_frameEnd.setSingleShot(true);
    m_frameEnd.setTimerType(Qt::PreciseTimer);
    connect(&m_frameEnd, &QTimer::timeout, this, &Table::handOnWaitingPaint);
}

void Table::followScreen()
{
    m_playersScale = false;
    watchScreen();
    setScale(scaleOf(this));
}

void Table::startOnScreen()
{
    if (m_playersScale)
        watchScreen();
    else
        followScreen();
}

void Table::zoomIn()
{
    m_playersScale = true;
    setScale(TableScale::larger(m_scale, size()));
}

void Table::setPlayersScale(CardsLib::Scale scale)
{
    m_playersScale = true;
    setScale(scale);
}

void Table::zoomOut()
{
    m_playersScale = true;
    setScale(TableScale::smaller(m_scale));
}

// Everything on the table takes the new scale at once and is repainted
// once; the client area has changed in twips, so the game hears of it as
// of a resize. Controls made before the scale was known catch up here.
void Table::setScale(CardsLib::Scale scale)
{
    const bool changed = scale != m_scale;
    m_scale = scale;
    std::optional<RepaintHold> hold;
    if (changed) {
        hold.emplace(this);
        // Only the images the table shows now are kept.
        m_images.clear();
    }
    for (QObject *child : children()) {
        if (auto *card = qobject_cast<CardsLib::CardStandIn *>(child))
            card->setScale(scale);
        else if (auto *outline = qobject_cast<Outline *>(child))
            outline->setScale(scale);
        else if (auto *label = qobject_cast<TableLabel *>(child))
            label->setScale(scale);
    }
    if (changed && isVisible())
        emit resized();
}

// The screen the window is on, and whatever changes on it, decide the scale
// unless the player has chosen one; resizing the window does not.
void Table::watchScreen()
{
    if (QWindow *w = window()->windowHandle(); w && !m_screenChange)
        m_screenChange = connect(w, &QWindow::screenChanged, this, &Table::screenChanged);
    QScreen *s = screen();
    if (s == m_screen)
        return;
    if (m_screen)
        disconnect(m_screen, nullptr, this, nullptr);
    m_screen = s;
    if (s) {
        connect(s, &QScreen::availableGeometryChanged, this, &Table::screenChanged);
        connect(s, &QScreen::geometryChanged, this, &Table::screenChanged);
    }
}

void Table::screenChanged()
{
    startOnScreen();
}

void Table::showEvent(QShowEvent *)
{
    watchScreen();
}

namespace {
// Device pixels to a pixel of the table, as the painter Qt hands the paint
// event draws them: the backing store's, which need not be the widget's.
qreal deviceRatio(const QPainter &p)
{
    const qreal r = p.deviceTransform().m11();
    return r > 0 ? r : 1;
}
} // namespace

void Table::paintEvent(QPaintEvent *event)
{
    m_sincePaint.start();
    QPainter p(this);
    const qreal ratio = deviceRatio(p);
    m_felt.setGeometry(size(), ratio, m_scale.factor());
    const QRegion &region = event->region();
    if (!m_scene.game || !m_scene.cards) {
        m_felt.paint(p, region);
        return;
    }
    const QRect dirty = event->rect();
    // The cards the repaint meets, back to front, with what of each shows:
    // worked out from the front, each card's opaque body hiding what lies
    // under it there, as the deck's two dozen cards stacked square do. At a
    // fractional ratio a card's edge falls inside a device pixel, and every
    // card met is drawn whole.
    const bool whole = ratio >= 1 && ratio == std::floor(ratio);
    const int n = int(ratio);
    const auto &order = m_scene.game->stacking();
    const int behind = m_scene.game->cardsBehindOutlines();
    m_shown.clear();
    for (int k = 0; k < int(order.size()); ++k)
        if (std::optional<Shown> c = cardShown(order[std::size_t(k)], k, dirty, ratio))
            m_shown.push_back(*c);
    // What the cards in front hide, as rectangles within the repaint; one
    // that lies inside another already there adds nothing, as a card of the
    // deck under another does not.
    m_hidden.clear();
    QRegion hidden;
    for (auto c = m_shown.rbegin(); c != m_shown.rend(); ++c) {
        const QRect visible = c->area & dirty;
        c->parts = QRegion(visible);
        if (!whole)
            continue;
        if (std::any_of(m_hidden.begin(), m_hidden.end(), [&](const QRect &h) { return h.contains(visible); }))
            c->parts = QRegion();
        else if (std::any_of(m_hidden.begin(), m_hidden.end(), [&](const QRect &h) { return h.intersects(visible); }))
            c->parts -= hidden;
        // Device pixels to whole pixels of the table, inwards.
        auto inside = [&](const QRect &d) {
            const int left = (d.left() + n - 1) / n, top = (d.top() + n - 1) / n;
            return QRect(QPoint(left, top), QPoint((d.right() + 1) / n - 1, (d.bottom() + 1) / n - 1))
                    .translated(c->at.topLeft());
        };
        for (const QRect &body : {c->kept.lines, c->kept.columns}) {
            if (body.isEmpty())
                continue;
            const QRect h = inside(body) & dirty;
            if (h.isEmpty()
                || std::any_of(m_hidden.begin(), m_hidden.end(), [&](const QRect &o) { return o.contains(h); }))
                continue;
            m_hidden.push_back(h);
            hidden += h;
        }
    }
    // Felt only where no card hides it, unless that cuts the repaint into
    // so many pieces that drawing them costs more than the felt spared: a
    // piece costs about what a thousand pixels of felt do.
    const QRegion felt = whole ? region - hidden : region;
    auto cost = [](const QRegion &r) {
        qint64 pixels = 0;
        for (const QRect &piece : r)
            pixels += qint64(piece.width()) * piece.height() + 1024;
        return pixels;
    };
    m_felt.paint(p, cost(felt) < cost(region) ? felt : region);
    auto paint = [&](const Shown &c) {
        if (c.parts.isEmpty())
            return;
        if (!whole) {
            p.drawImage(c.at.topLeft(), c.kept.image);
        } else {
            for (const QRect &r : c.parts) {
                const QRect piece = r & c.at;
                if (!piece.isEmpty())
                    CardsLib::CardPainter::drawWholePixels(p, piece, n, c.kept.image, (piece.topLeft() - c.at.topLeft()) * n);
            }
        }
        if (c.ring)
            CardsLib::paintFocusRing(p, c.at, ratio);
    };
    size_t next = 0;
    for (; next < m_shown.size() && m_shown[next].stacked < behind; ++next)
        paint(m_shown[next]);
    if (m_scene.rowArea)
        m_scene.rowArea->paintOn(p, dirty);
    for (int j = 3; j >= 0; --j)
        if (SlotFrame *slot = m_scene.slotFrames[std::size_t(j)])
            slot->paintOn(p, dirty);
    if (m_scene.label && m_scene.label->geometry().intersects(dirty))
        m_scene.label->paintOn(p);
    for (; next < m_shown.size(); ++next)
        paint(m_shown[next]);
}

void Table::repaintPart(const QRect &area)
{
    if (m_dragStep && m_sincePaint.isValid()) {
        const qreal hz = screen() ? screen()->refreshRate() : 0;
        const qint64 frame = qint64(1e9 / (hz >= 20 && hz <= 1000 ? hz : 60));
        const qint64 left = frame - m_sincePaint.nsecsElapsed();
        if (left > 0 || !m_waiting.isEmpty()) {
            // One rectangle about the steps: they overlap, and a paint
            // clipped to a region of many pieces takes Qt's slow paths.
            m_waiting |= area;
            if (!m_frameEnd.isActive()) // nothing waited: left > 0
                m_frameEnd.start(int((left + 999999) / 1000000));
            return;
        }
    }
    // Whatever else repaints now shows the drag's last step with it.
    handOnWaitingPaint();
    update(area);
}

void Table::handOnWaitingPaint()
{
    m_frameEnd.stop();
    if (!m_waiting.isEmpty())
        update(std::exchange(m_waiting, QRect()));
}

// Where the game says the card lies, and the image kept for its face or
// back, when the repaint meets it.
std::optional<Table::Shown> Table::cardShown(int i, int stacked, const QRect &dirty, qreal ratio)
{
    const CardsLib::CardStandIn *stand = (*m_scene.cards)[std::size_t(i)];
    if (!stand || stand->isHidden())
        return std::nullopt;
    const Card &card = m_scene.game->card(i);
    const QRect at = CardsLib::twipsToPixelRect(card.left, card.top, stand->widthTwips(), stand->heightTwips(), m_scale);
    const bool ring = stand->showsFocusRing();
    const QRect area = ring ? CardsLib::focusRingBounds(at, ratio) : at;
    if (!area.intersects(dirty))
        return std::nullopt;
    const CardsLib::CardPainter::Images::Kept &kept = card.face == 0
            ? m_images.keptBack(at.size(), ratio, stand->backPicture())
            : m_images.keptFace(card.face, card.suit, at.size(), ratio);
    return Shown{stacked, at, area, ring, kept, QRegion()};
}

void Table::prepareImages()
{
    if (!m_scene.game || !m_scene.cards)
        return;
    const qreal ratio = devicePixelRatioF();
    const QRect all = rect();
    for (int i = 0; i < int(m_scene.cards->size()); ++i)
        cardShown(i, 0, all, ratio);
    QImage look(1, 1, QImage::Format_ARGB32_Premultiplied);
    look.setDevicePixelRatio(ratio);
    QPainter p(&look);
    for (SlotFrame *slot : m_scene.slotFrames)
        if (slot)
            slot->paintOn(p, slot->geometry());
}

// ---- the pointer ---------------------------------------------------------------

CardsLib::CardStandIn *Table::gestureCard(const QMouseEvent *event)
{
    const bool starts = event->buttons() == event->button()
            && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick);
    if (starts || !m_inGesture) {
        m_inGesture = true;
        m_gestureCard = -1;
        if (m_scene.game) {
            const QPointF at = event->position();
            m_gestureCard = m_scene.game->cardAt(CardsLib::pressedTwips(at.x(), m_scale),
                                                 CardsLib::pressedTwips(at.y(), m_scale));
        }
    }
    if (m_gestureCard < 0 || !m_scene.cards)
        return nullptr;
    CardsLib::CardStandIn *card = (*m_scene.cards)[std::size_t(m_gestureCard)];
    return card && !card->isHidden() ? card : nullptr;
}

// The event goes on to the card as Qt's implicit grab would send it to a
// widget pressed: at the card's own pixels, wherever the pointer is now.
void Table::handOn(QMouseEvent *event, bool ends)
{
    // A press or a release shows at once, the card where the pointer last
    // was; a drag step may wait for the frame.
    const bool step = event->type() == QEvent::MouseMove;
    if (!step)
        handOnWaitingPaint();
    CardsLib::CardStandIn *card = gestureCard(event);
    if (card) {
        const QPointF local = event->position() - QPointF(card->pos());
        QMouseEvent handed(event->type(), local, event->scenePosition(), event->globalPosition(), event->button(),
                           event->buttons(), event->modifiers(), event->pointingDevice());
        handed.setTimestamp(event->timestamp());
        m_dragStep = step;
        QCoreApplication::sendEvent(card, &handed);
        m_dragStep = false;
    }
    if (ends && event->buttons() == Qt::NoButton) {
        m_inGesture = false;
        m_gestureCard = -1;
    }
    event->accept();
}

void Table::mousePressEvent(QMouseEvent *event)
{
    handOn(event, false);
}

void Table::mouseMoveEvent(QMouseEvent *event)
{
    // A move with no button held belongs to no gesture.
    if (event->buttons() == Qt::NoButton && !m_inGesture)
        return;
    handOn(event, false);
}

void Table::mouseReleaseEvent(QMouseEvent *event)
{
    handOn(event, true);
}

void Table::mouseDoubleClickEvent(QMouseEvent *event)
{
    handOn(event, false);
}

// Maximised, the table is the room itself: the frame the window manager
// draws is known only by now.
void Table::resizeEvent(QResizeEvent *)
{
    if (!m_playersScale && window()->isMaximized() && isVisible()) {
        const CardsLib::Scale room = scaleOf(this);
        if (room != m_scale) {
            setScale(room);
            if (isVisible())
                return; // setScale told the game already
        }
    }
    emit resized();
}

// The table draws no focus of its own (the keyboard's card has its ring), so
// gaining or losing the keys repaints nothing; Qt's own handlers would
// repaint the whole table, as when the window is first activated.
void Table::focusInEvent(QFocusEvent *) {}
void Table::focusOutEvent(QFocusEvent *) {}
