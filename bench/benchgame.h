// SPDX-License-Identifier: MIT
// benchgame.h: a started window on the offscreen platform for the benchmarks.
#pragma once

#include "app/form1.h"
#include "app/outside.h"
#include "app/table.h"
#include "cardwidget/cardpainter.h"
#include "cardwidget/cards.h"
#include "cardwidget/twips.h"
#include "tests/mouse.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QTest>

#include <chrono>

// The player's own seam, except that nothing may block a benchmark: message
// boxes and web pages go nowhere.
class BenchOutside : public QtOutside
{
public:
    void showMessage(QWidget *, const QString &) override {}
    void openAddress(const QString &) override {}
};

// Runs the posted events, painting included, as the event loop would
// between two pointer events.
inline void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A window started as the player's program starts it, then given a table of
// the asked size in device-independent pixels.
struct BenchGame
{
    explicit BenchGame(QSize table = QSize(1920, 1080)) : form(outside)
    {
        form.Load();
        if (!QTest::qWaitForWindowExposed(&form))
            qWarning("the window was not exposed");
        setTableSize(table);
    }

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

    CardsLib::Cards *card(int i) const { return form.Cards1[i]; }

    BenchOutside outside;
    Form1 form;
};

// A move as a real QMouseEvent sent to the pressed card: Qt's event delivery,
// the card's conversion to twips and the signal are counted too.
inline void sendMove(CardsLib::Cards *card, QPointF inTable, Qt::MouseButtons buttons)
{
    mouse::sendEvent(card, QEvent::MouseMove, inTable - card->pos(), Qt::NoButton, buttons);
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
