// SPDX-License-Identifier: MIT
// bench_paint.cpp: the first paint of a new window, the table's whole repaint and a whole drag.
//
// All of it goes through Qt's own repaint and flush of the window, at every
// screen. PaintFull is the repaint part of Kick and Deal, PaintFullCold the
// paint part of FirstPaint.
#include "benchgame.h"

#include <QDeadlineTimer>
#include <QWindow>

#include <memory>

using CardsLib::Cards;

namespace {

// Notes when the table has been painted whole at the size it has then.
class WholePaintWatch : public QObject
{
public:
    explicit WholePaintWatch(QWidget *table) : m_table(table) { table->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint
            && static_cast<QPaintEvent *>(event)->region().contains(m_table->rect()))
            m_paintedAt = m_table->size();
        return false;
    }
    bool paintedWhole() const { return m_paintedAt == m_table->size(); }

private:
    QWidget *m_table;
    QSize m_paintedAt;
};

// Notes when the window is first exposed: its first paint begins there.
class ExposeWatch : public QObject
{
public:
    explicit ExposeWatch(QWindow *window) { window->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && !m_seen) {
            m_at = std::chrono::steady_clock::now();
            m_seen = true;
        }
        return false;
    }
    bool seen() const { return m_seen; }
    std::chrono::steady_clock::time_point at() const { return m_at; }

private:
    bool m_seen = false;
    std::chrono::steady_clock::time_point m_at;
};

// Runs the event loop until the window is exposed and its table painted
// whole at the size it takes on its screen: the first table a player sees.
void waitForTable(MainWindow &form, const WholePaintWatch &watch)
{
    const QDeadlineTimer deadline(5000);
    while (!(form.windowHandle() && form.windowHandle()->isExposed() && watch.paintedWhole())) {
        if (deadline.hasExpired()) {
            qWarning("the table was not painted");
            return;
        }
        QCoreApplication::processEvents();
    }
}

// A window closed as the program's end closes it, with whatever it left for
// the event loop.
void closeWindow(std::unique_ptr<MainWindow> &form)
{
    form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
}

// From creating the window to the dealt table painted, as a fresh program
// starts: no face or back drawn yet, the felt and the outlines drawn for the
// first time by the new window. Qt's own caches (fonts, style) stay warm
// after the first iteration.
void BM_FirstPaint(benchmark::State &state, QScreen *screen)
{
    for (auto _ : state) {
        CardsLib::CardPainter::clearCache();
        BenchOutside outside;
        std::unique_ptr<MainWindow> form;
        timed(state, [&] {
            form = std::make_unique<MainWindow>(outside);
            const WholePaintWatch watch(form->table());
            form->setScreen(screen);
            form->Load();
            waitForTable(*form, watch);
        });
        closeWindow(form);
    }
}
[[maybe_unused]] const bool firstPaint = atScreens("FirstPaint", BM_FirstPaint, [](auto *b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
});

// The paint part of FirstPaint: from the new window's first exposure, when
// it is already maximised, to its dealt table painted, with nothing drawn
// before: the felt, the outlines, the seven faces and the back of a new game.
void BM_PaintFullCold(benchmark::State &state, QScreen *screen)
{
    for (auto _ : state) {
        CardsLib::CardPainter::clearCache();
        BenchOutside outside;
        auto form = std::make_unique<MainWindow>(outside);
        const WholePaintWatch watch(form->table());
        form->setScreen(screen);
        form->Load();
        const ExposeWatch exposed(form->windowHandle());
        waitForTable(*form, watch);
        const auto end = std::chrono::steady_clock::now();
        if (!exposed.seen()) {
            state.SkipWithError("the window was exposed inside Load");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - exposed.at()).count());
        closeWindow(form);
    }
}
[[maybe_unused]] const bool paintCold = atScreens("PaintFullCold", BM_PaintFullCold, [](auto *b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
});

// The whole table repainted with everything drawn already, in the middle of
// a game with every face shown.
void BM_PaintFull(benchmark::State &state, QScreen *screen)
{
    BenchGame game(screen);
    spreadCards(game);
    Table *table = game.form.table();
    PaintCounter counter(table);
    for (auto _ : state) {
        timed(state, [&] {
            table->update();
            settle();
        });
    }
    counter.report(state);
}
[[maybe_unused]] const bool paintFull = atScreens("PaintFull", BM_PaintFull, [](auto *b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
});

constexpr int quarter = 125;

// Out of line, so that a profiler can be told to count this alone.
[[gnu::noinline]] void dragDiamond(Cards *card)
{
    QPointF at = QRectF(card->geometry()).center();
    sendMouse(card, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    settle();
    for (int k = 0; k < 4; ++k) {
        const QPointF step(k < 2 ? 4 : -4, (k == 0 || k == 3) ? 2 : -2);
        for (int i = 0; i < quarter; ++i) {
            at += step;
            sendMove(card, at, Qt::LeftButton);
            settle();
        }
    }
    sendMouse(card, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    settle();
}

// The drag the peer comparison makes: the deck card pressed at its middle
// and led along 500 pointer steps of (4, 2) pixels on a diamond that ends
// where it began, each step a real mouse event followed by Qt's repaint.
// At 1920x1080 the maximised table is the 1920x1061 of the comparison.
void BM_DragDiamond(benchmark::State &state, QScreen *screen)
{
    BenchGame game(screen);
    MainWindow &form = game.form;
    Cards *card = form.cardWidget(form.game().deckTop());
    const TableSnapshot start(form);
    PaintCounter counter(form.table());
    for (auto _ : state) {
        counter.restore(start, form);
        game.outside.restart();
        timed(state, [&] { dragDiamond(card); });
    }
    state.SetItemsProcessed(state.iterations() * 4 * quarter);
    counter.report(state, 4 * quarter);
    checkPutBack(state, start, form);
}
[[maybe_unused]] const bool diamond = atScreens("DragDiamond", BM_DragDiamond, [](auto *b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
});

} // namespace
