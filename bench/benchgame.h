// SPDX-License-Identifier: MIT
// benchgame.h: a started window on a screen of a real size, and a table put back between iterations.
#pragma once

#include "app/mainwindow.h"
#include "app/qtoutside.h"
#include "app/table.h"
#include "app/tablecontrols.h"
#include "cardwidget/cardpainter.h"
#include "cardwidget/cardstandin.h"
#include "cardwidget/twips.h"
#include "game/gamesetup.h"
#include "tests/mouse.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>

#include <array>
#include <chrono>
#include <string>
#include <vector>

/* ---- screens -----------------------------------------------------------
 * The program gives the offscreen platform these screens, named for their
 * size in device pixels and their pixel ratio. They all lie at the origin,
 * so that a window stays on the screen it was put on. */

struct BenchScreen
{
    const char *name;
    int width, height; // device pixels
    int ratio;
};

inline constexpr BenchScreen Screens[] = {{"1920x1080@1", 1920, 1080, 1},
                                         {"1920x1080@2", 1920, 1080, 2},
                                         {"3840x2160@1", 3840, 2160, 1},
                                         {"3840x2160@2", 3840, 2160, 2}};

using ScreenBenchmark = void (*)(benchmark::State &, QScreen *);

// The screen of that name, or on another platform one of that size and
// ratio (an X server's own); null with the benchmark marked as skipped.
inline QScreen *benchScreen(benchmark::State &state, const char *name)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == QLatin1String(name))
            return screen;
    for (const BenchScreen &known : Screens) {
        if (qstrcmp(known.name, name) != 0)
            continue;
        for (QScreen *screen : QGuiApplication::screens())
            if (screen->devicePixelRatio() == known.ratio
                && screen->geometry().size() * known.ratio == QSize(known.width, known.height))
                return screen;
    }
    state.SkipWithError("no such screen: run on the offscreen platform");
    return nullptr;
}

// Registers name/<screen> for each of those screens (all of them unless
// told); setup gives each its timing, units and iterations.
template <typename Setup>
bool atScreens(const char *name, ScreenBenchmark run, Setup setup,
               std::vector<const char *> screens = {})
{
    if (screens.empty())
        for (const BenchScreen &known : Screens)
            screens.push_back(known.name);
    for (const char *screen : screens) {
        auto body = [run, screen](benchmark::State &state) {
            if (QScreen *s = benchScreen(state, screen))
                run(state, s);
        };
        setup(benchmark::RegisterBenchmark((std::string(name) + '/' + screen).c_str(), body));
    }
    return true;
}

/* ---- the window ------------------------------------------------------- */

// The player's own seam, except that nothing may block a benchmark (message
// boxes and web pages go nowhere) and that every layout comes from a fixed
// seed: the stir a reveal makes costs what the clock's does, with a count
// in the clock's place.
class BenchOutside : public QtOutside
{
public:
    static constexpr std::uint32_t Seed = 1;

    void showMessage(const QString &) override {}
    void openAddress(const QString &) override {}
    float nextRandom() override { return m_random.next(); }
    void reseedFromClock() override { m_random.stir(++m_stirs); }

    // Back to the seed, so that an iteration deals what the first one dealt.
    void restart()
    {
        m_random = UniformSource(Seed);
        m_stirs = 0;
    }

private:
    UniformSource m_random{Seed};
    std::uint64_t m_stirs = 0;
};

// Runs the posted events, painting included, as the event loop would
// between two pointer events.
inline void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A window started as the player's program starts it, maximised on the
// given screen.
struct BenchGame
{
    explicit BenchGame(QScreen *screen) : form(outside)
    {
        form.setScreen(screen);
        form.start();
        if (!QTest::qWaitForWindowExposed(&form))
            qWarning("the window was not exposed");
        settle();
    }

    // A table of that size in device-independent pixels, the window no
    // longer maximised.
    void setTableSize(QSize size)
    {
        form.setWindowState(Qt::WindowNoState);
        settle();
        for (int tries = 0; tries < 3 && form.table()->size() != size; ++tries) {
            form.resize(form.size() + size - form.table()->size());
            settle();
        }
        if (form.table()->size() != size)
            qWarning("table is %dx%d, not %dx%d", form.table()->width(), form.table()->height(),
                     size.width(), size.height());
        settle();
    }

    CardsLib::CardStandIn *card(int i) const { return form.cardWidget(i); }

    BenchOutside outside;
    MainWindow form;
};

/* ---- the same table at every iteration ---------------------------------- */

// Everything a gesture or a command changes: a copy of the game, and the
// label's colour and the stacking of the window that shows it. Putting it
// back touches only what differs, so that the untimed part of an iteration
// stays small.
class TableSnapshot
{
public:
    explicit TableSnapshot(const MainWindow &form);
    void restore(MainWindow &form) const;
    bool operator==(const TableSnapshot &other) const;

private:
    Game m_game;
    QList<QWidget *> m_stacking;
    QRgb m_label;
};

// Puts the table back after the last iteration and says so if it is not
// the table the first one started from.
void checkPutBack(benchmark::State &state, const TableSnapshot &start, MainWindow &form);

// Every card face up somewhere on the table, as in the middle of a game:
// Kick Table Over's layout from the fixed seed, with every face shown.
void spreadCards(BenchGame &game);

// Lays the table out as a benchmark needs it, through a copy of the game.
template <typename F>
void arrange(MainWindow &form, F change)
{
    Game g = form.game();
    change(g);
    form.showGame(g);
}
void placeCard(MainWindow &form, int i, float left, float top);

/* ---- measuring ---------------------------------------------------------- */

// Counts what Qt paints: the number of paint events and the pixels the
// felt itself repaints, so that a whole-table repaint shows. Putting the
// table back between iterations is not counted.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *table) : m_table(table)
    {
        table->installEventFilter(this);
        for (QObject *child : table->children())
            child->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_counting && event->type() == QEvent::Paint) {
            ++m_paints;
            if (watched == m_table) {
                for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                    m_feltPixels += double(r.width()) * r.height();
            }
        }
        return false;
    }
    void restore(const TableSnapshot &start, MainWindow &form)
    {
        m_counting = false;
        start.restore(form);
        m_counting = true;
    }
    // For an untimed part of an iteration.
    void pause() { m_counting = false; }
    void resume() { m_counting = true; }
    // Per iteration, or per step when an iteration makes many.
    void report(benchmark::State &state, double steps = 1) const
    {
        state.counters["paints"] = benchmark::Counter(double(m_paints) / steps,
                                                      benchmark::Counter::kAvgIterations);
        state.counters["felt_px"] = benchmark::Counter(m_feltPixels / steps,
                                                       benchmark::Counter::kAvgIterations);
    }

private:
    QWidget *m_table;
    bool m_counting = true;
    long long m_paints = 0;
    double m_feltPixels = 0;
};

// A mouse event as a real QMouseEvent sent to the card, at a place of the
// table in pixels: Qt's event delivery, the card's conversion to twips and
// the signal are counted too.
inline void sendMouse(CardsLib::CardStandIn *card, QEvent::Type type, QPointF inTable,
                      Qt::MouseButton button, Qt::MouseButtons held)
{
    mouse::sendEvent(card, type, inTable - card->pos(), button, held);
}

inline void sendMove(CardsLib::CardStandIn *card, QPointF inTable, Qt::MouseButtons held)
{
    sendMouse(card, QEvent::MouseMove, inTable, Qt::NoButton, held);
}

// Times one call alone; whatever the loop does around it is not counted.
template <typename F>
void timed(benchmark::State &state, F &&f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
}
