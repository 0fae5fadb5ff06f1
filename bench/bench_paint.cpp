// SPDX-License-Identifier: MIT
// bench_paint.cpp: the first paint of a new window, the table's whole repaint and a whole drag.
//
// All of it goes through Qt's own repaint and flush of the window, at every
// screen. PaintFull is the repaint part of Kick and Deal, PaintFullCold the
// paint part of FirstPaint.
#include "benchgame.h"
#include "cardwidget/cardpainter.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QWindow>

#include <memory>

using CardsLib::CardStandIn;

namespace {

// Counts the paint events of the window's widgets, and notes when the
// table has been painted whole at the size it has then.
class WholePaintWatch : public QObject
{
public:
    explicit WholePaintWatch(QWidget *table) : m_table(table) { qApp->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType()
            || static_cast<QWidget *>(watched)->window() != m_table->window())
            return false;
        ++m_paints;
        if (watched == m_table) {
            ++m_tablePaints;
            if (static_cast<QPaintEvent *>(event)->region().contains(m_table->rect())) {
                m_paintedAt = m_table->size();
                ++m_wholePaints;
            }
        }
        return false;
    }
    bool paintedWhole() const { return m_paintedAt == m_table->size(); }
    long long paints() const { return m_paints; }
    long long tablePaints() const { return m_tablePaints; }
    long long wholePaints() const { return m_wholePaints; }

private:
    QWidget *m_table;
    QSize m_paintedAt;
    long long m_paints = 0, m_tablePaints = 0, m_wholePaints = 0;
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

// Runs the event loop until the window is exposed, active and its table
// painted whole at the size it takes on its screen, and then until rounds
// of the event loop paint nothing more: the table a player sees once it has
// settled. Returns when the last paint was over.
std::chrono::steady_clock::time_point waitForTable(MainWindow &form, const WholePaintWatch &watch)
{
    auto lastPaint = std::chrono::steady_clock::now();
    long long seen = watch.paints();
    const auto round = [&] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (watch.paints() == seen)
            return false;
        seen = watch.paints();
        lastPaint = std::chrono::steady_clock::now();
        return true;
    };
    const QDeadlineTimer deadline(5000);
    while (!(form.windowHandle() && form.windowHandle()->isExposed() && form.isActiveWindow()
             && watch.paintedWhole())) {
        if (deadline.hasExpired()) {
            qWarning("the table was not painted");
            return lastPaint;
        }
        round();
    }
    for (int quiet = 0; quiet < 3 && !deadline.hasExpired();)
        quiet = round() ? 0 : quiet + 1;
    return lastPaint;
}

// The paints a first paint took, per iteration.
void reportPaints(benchmark::State &state, const std::vector<long long> &counts)
{
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["paints"] = benchmark::Counter(double(counts[0]), avg);
    state.counters["table_paints"] = benchmark::Counter(double(counts[1]), avg);
    state.counters["whole_paints"] = benchmark::Counter(double(counts[2]), avg);
}

// A window closed as the program's end closes it, with whatever it left for
// the event loop.
void closeWindow(std::unique_ptr<MainWindow> &form)
{
    form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
}

// From creating the window to the dealt table painted, as a program that has
// just started does it: the deck not parsed yet, no face or back drawn, the
// felt and the outlines drawn for the first time by the new window. What a
// process does before it (loading the libraries, Qt's platform, its font
// database and style, all kept warm here after the first iteration) is
// timed by scripts/peerbench.sh, from the exec on.
void BM_FirstPaint(benchmark::State &state, QScreen *screen)
{
    std::vector<long long> counts(3);
    for (auto _ : state) {
        CardsLib::CardPainter::forgetDeck();
        BenchOutside outside;
        const auto start = std::chrono::steady_clock::now();
        auto form = std::make_unique<MainWindow>(outside);
        const WholePaintWatch watch(form->table());
        form->setScreen(screen);
        form->start();
        const auto end = waitForTable(*form, watch);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        counts[0] += watch.paints();
        counts[1] += watch.tablePaints();
        counts[2] += watch.wholePaints();
        closeWindow(form);
    }
    reportPaints(state, counts);
}
[[maybe_unused]] const bool firstPaint = atScreens("FirstPaint", BM_FirstPaint, [](auto *b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
});

// The paint part of FirstPaint: from the new window's first exposure, when
// it is already maximised, to its dealt table painted, with nothing drawn
// before and the deck not parsed: the felt, the outlines, the seven faces and
// the back of a new game, each card's part of the deck parsed for it. The
// images are drawn while the window is mapped, so part of their drawing may
// fall before the exposure.
void BM_PaintFullCold(benchmark::State &state, QScreen *screen)
{
    std::vector<long long> counts(3);
    for (auto _ : state) {
        CardsLib::CardPainter::forgetDeck();
        BenchOutside outside;
        auto form = std::make_unique<MainWindow>(outside);
        const WholePaintWatch watch(form->table());
        form->setScreen(screen);
        form->start();
        const ExposeWatch exposed(form->windowHandle());
        const auto end = waitForTable(*form, watch);
        if (!exposed.seen()) {
            state.SkipWithError("the window was exposed inside start()");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - exposed.at()).count());
        counts[0] += watch.paints();
        counts[1] += watch.tablePaints();
        counts[2] += watch.wholePaints();
        closeWindow(form);
    }
    reportPaints(state, counts);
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
[[gnu::noinline]] void dragAlongV(CardStandIn *card)
{
    QPointF at = QRectF(card->geometry()).center();
    sendMouse(card, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    settle();
    for (int k = 0; k < 4; ++k) {
        const QPointF step(k < 2 ? 4 : -4, (k == 0 || k == 2) ? 2 : -2);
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
// and led along 500 pointer steps of (4, 2) pixels down a V and back along
// it, each step a real mouse event followed by Qt's repaint.
// At 1920x1080 the maximised table is the 1920x1061 of the comparison.
void BM_Drag(benchmark::State &state, QScreen *screen)
{
    BenchGame game(screen);
    MainWindow &form = game.form;
    CardStandIn *card = form.cardWidget(form.game().deckTop());
    const TableSnapshot start(form);
    PaintCounter counter(form.table());
    for (auto _ : state) {
        counter.restore(start, form);
        game.outside.restart();
        timed(state, [&] { dragAlongV(card); });
    }
    state.SetItemsProcessed(state.iterations() * 4 * quarter);
    counter.report(state, 4 * quarter);
    checkPutBack(state, start, form);
}
[[maybe_unused]] const bool drag = atScreens("Drag", BM_Drag, [](auto *b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
});

} // namespace
