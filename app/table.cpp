// SPDX-License-Identifier: MIT
// table.cpp: the window's client area, which paints the felt where it is uncovered
// and shows everything on it at the scale of its screen.
#include "app/table.h"

#include "app/tablecontrols.h"
#include "app/tablescale.h"
#include "cardwidget/cardpainter.h"
#include "cardwidget/cards.h"
#include "cardwidget/focusring.h"

#include <QPainter>
#include <QPaintEvent>
#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

#include <optional>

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
        CardsLib::CardPainter::clearCache();
    }
    for (QObject *child : children()) {
        if (auto *card = qobject_cast<CardsLib::Cards *>(child))
            card->setScale(scale);
        else if (auto *frame = qobject_cast<Frame *>(child))
            frame->setScale(scale);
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

void Table::paintEvent(QPaintEvent *event)
{
    const qreal dpr = devicePixelRatioF();
    m_felt.setGeometry(size(), dpr, m_scale.factor());
    // Kept from one paint to the next, as a drag step paints the table.
    static std::vector<QRect> parts;
    parts.assign(event->region().begin(), event->region().end());
    // On the window the cards are painted next, over the felt; a grab of
    // the table alone still gets the felt under them. There the felt is
    // written without a painter, whose set-up costs more than a drag
    // step's felt.
    QPoint redirect;
    QPaintDevice *const device = redirected(&redirect);
    if (CardsLib::Cards::paintsOnWindow(device, this)) {
        CardsLib::Cards::removeHidden(parts, this, dpr);
        if (m_felt.paintInto(*device, -redirect * dpr, parts)) {
            if (CardsLib::focusRingOver(this, event->rect())) {
                QPainter p(this);
                CardsLib::paintFocusRingOver(p, this, event->rect());
            }
            return;
        }
    }
    QPainter p(this);
    m_felt.paint(p, parts);
    CardsLib::paintFocusRingOver(p, this, event->rect());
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
