// SPDX-License-Identifier: MIT
// bench_paint.cpp: painting the table offscreen, whole and one drag step at a time.
#include "benchgame.h"

#include <QImage>
#include <QPaintEvent>

using CardsLib::Cards;

namespace {

// Tables of 1920x1080 and 3840x2160 device-independent pixels.
void tableSizes(benchmark::internal::Benchmark *b)
{
    b->Args({1920, 1080})->Args({3840, 2160});
}

QSize sizeOf(const benchmark::State &state)
{
    return QSize(int(state.range(0)), int(state.range(1)));
}

// Counts what Qt paints: the number of paint events and the pixels the
// felt itself repaints, so that a whole-table repaint shows.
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
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (watched == m_table) {
                for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                    feltPixels += double(r.width()) * r.height();
            }
        }
        return false;
    }
    long long paints = 0;
    double feltPixels = 0;

private:
    QWidget *m_table;
};


// Every card face up somewhere on the table, as in the middle of a game.
void spreadCards(BenchGame &game)
{
    game.form.MnuKick_Click();
    for (int i = 0; i <= 51; ++i) {
        Cards *c = game.card(i);
        c->setSuit(short(i / 13));
        c->setValue(short(i % 13 + 1));
    }
    settle();
}

void BM_PaintFull(benchmark::State &state)
{
    BenchGame game(sizeOf(state));
    spreadCards(game);
    QImage image(sizeOf(state), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        game.form.table()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintFull)->Apply(tableSizes)->Unit(benchmark::kMillisecond);

// The first paint of a fresh program: every face and the back drawn anew.
void BM_PaintFullCold(benchmark::State &state)
{
    BenchGame game(sizeOf(state));
    spreadCards(game);
    QImage image(sizeOf(state), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        CardsLib::CardPainter::clearCache();
        state.ResumeTiming();
        game.form.table()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintFullCold)->Apply(tableSizes)->Unit(benchmark::kMillisecond);

// One drag step: the card moves by one pointer step, and only the union of
// its old and new rectangles is painted, felt, outlines, label and cards.
void BM_PaintDragStep(benchmark::State &state)
{
    BenchGame game(sizeOf(state));
    spreadCards(game);
    Cards *card = game.card(30);
    card->Move(game.form.ScaleWidth() / 2, game.form.ScaleHeight() / 2);
    card->ZOrder();
    settle();
    QImage image(sizeOf(state), QImage::Format_ARGB32_Premultiplied);
    game.form.table()->render(&image);
    benchmark::IterationCount n = 0;
    for (auto _ : state) {
        const QRect before = card->geometry();
        card->Move(card->Left() + ((n++ & 1) ? -60 : 60), card->Top());
        const QRect dirty = before | card->geometry();
        game.form.table()->render(&image, dirty.topLeft(), QRegion(dirty));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintDragStep)->Apply(tableSizes)->Unit(benchmark::kMicrosecond);

// One drag step as the program lives it: the handler, then Qt's own repaint
// of what it marked dirty, through the window's backing store.
void BM_DragStepRepaint(benchmark::State &state)
{
    BenchGame game(sizeOf(state));
    spreadCards(game);
    const int i = 30;
    game.card(i)->Move(game.form.ScaleWidth() / 2, game.form.ScaleHeight() / 2);
    game.form.Cards1_MouseDown(i, 1, 0, 540, 720);
    settle();
    PaintCounter counter(game.form.table());
    benchmark::IterationCount n = 0;
    for (auto _ : state) {
        game.form.Cards1_MouseMove(i, 1, 0, 540 + ((n++ & 1) ? -60 : 60), 720);
        settle();
    }
    state.counters["paints"] = benchmark::Counter(double(counter.paints), benchmark::Counter::kAvgIterations);
    state.counters["felt_px"] = benchmark::Counter(counter.feltPixels, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DragStepRepaint)->Apply(tableSizes)->Unit(benchmark::kMicrosecond);

// The same for the seven-card row.
void BM_RowDragStepRepaint(benchmark::State &state)
{
    BenchGame game(sizeOf(state));
    for (int k = 1; k <= 6; ++k) {
        Cards *c = game.card(k);
        c->setTag(QString::number(k));
        c->setValue(c->Tag());
        c->setCaption(QStringLiteral("row1"));
        c->Move(480, 1920 + 250 * k);
        c->ZOrder();
    }
    game.form.Cards1_MouseDown(51, 2, 0, 540, 720);
    settle();
    PaintCounter counter(game.form.table());
    benchmark::IterationCount n = 0;
    for (auto _ : state) {
        game.form.Cards1_MouseMove(51, 2, 0, 540 + ((n++ & 1) ? -60 : 60), 720);
        settle();
    }
    state.counters["paints"] = benchmark::Counter(double(counter.paints), benchmark::Counter::kAvgIterations);
    state.counters["felt_px"] = benchmark::Counter(counter.feltPixels, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RowDragStepRepaint)->Apply(tableSizes)->Unit(benchmark::kMicrosecond);

constexpr int quarter = 125;

// Out of line, so that a profiler can be told to count this alone.
[[gnu::noinline]] void dragDiamond(Cards *card)
{
    QPointF at = card->geometry().center();
    mouse::sendEvent(card, QEvent::MouseButtonPress, at - card->pos(), Qt::LeftButton, Qt::LeftButton);
    settle();
    for (int k = 0; k < 4; ++k) {
        const QPointF step(k < 2 ? 4 : -4, (k == 0 || k == 3) ? 2 : -2);
        for (int i = 0; i < quarter; ++i) {
            at += step;
            sendMove(card, at, Qt::LeftButton);
            settle();
        }
    }
    mouse::sendEvent(card, QEvent::MouseButtonRelease, at - card->pos(), Qt::LeftButton, Qt::NoButton);
    settle();
}

// The drag the peer comparison makes: the deck card pressed at its middle
// and led along 500 pointer steps of (4, 2) pixels on a diamond that ends
// where it began, each step a real mouse event followed by Qt's repaint.
// Reported per step.
void BM_DragDiamond(benchmark::State &state)
{
    BenchGame game(sizeOf(state));
    Form1 &form = game.form;
    const QObjectList &children = form.table()->children();
    Cards *card = nullptr;
    for (auto it = children.crbegin(); it != children.crend() && !card; ++it) {
        auto *c = qobject_cast<Cards *>(*it);
        if (c && c->Left() == Places::DeckLeft && c->Top() == Places::DeckTop)
            card = c;
    }
    PaintCounter counter(form.table());
    for (auto _ : state)
        dragDiamond(card);
    state.SetItemsProcessed(state.iterations() * 4 * quarter);
    state.counters["paints"] = benchmark::Counter(double(counter.paints) / (4 * quarter),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["felt_px"] = benchmark::Counter(counter.feltPixels / (4 * quarter),
                                                   benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DragDiamond)->Args({1920, 1061})->Unit(benchmark::kMillisecond);

} // namespace
