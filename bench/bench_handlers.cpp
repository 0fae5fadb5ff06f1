// SPDX-License-Identifier: MIT
// bench_handlers.cpp: the card and menu handlers, called directly and through Qt's events.
#include "benchgame.h"

#include "app/tablecontrols.h"

#include <climits>

using CardsLib::Cards;

namespace {

// The card a player sees on top of the deck.
int topDeckCard(const Form1 &form)
{
    const QObjectList &children = form.table()->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *card = qobject_cast<Cards *>(*it);
        if (card && card->isVisible() && card->Left() == Places::DeckLeft && card->Top() == Places::DeckTop)
            return card->Index();
    }
    return 0;
}

constexpr float GrabX = 540, GrabY = 720; // the middle of a card
constexpr float Step = 60;                // 4 pixels, one pointer step

// Lays six more cards from the deck onto row 1, as a player would, so that
// the row holds seven face-up cards.
void buildSevenCardRow(Form1 &form)
{
    for (int k = 1; k <= 6; ++k) {
        const int i = topDeckCard(form);
        form.Cards1_MouseDown(i, 1, 0, GrabX, GrabY);
        form.Cards1_MouseMove(i, 1, 0, GrabX, GrabY + (1920 + 250 * k - Places::DeckTop));
        form.Cards1_MouseUp(i, 1, 0, GrabX, GrabY);
    }
    settle();
}

// The single card and the row go back and forth by one step, so that a long
// run keeps them on the table.
float stepX(benchmark::IterationCount n)
{
    return GrabX + ((n & 1) ? -Step : Step);
}

void BM_MouseMove_Single(benchmark::State &state)
{
    BenchGame game;
    const int i = topDeckCard(game.form);
    game.form.Cards1_MouseDown(i, 1, 0, GrabX, GrabY);
    settle();
    benchmark::IterationCount n = 0;
    for (auto _ : state) {
        const float x = stepX(n++);
        timed(state, [&] { game.form.Cards1_MouseMove(i, 1, 0, x, GrabY); });
        settle();
    }
}
BENCHMARK(BM_MouseMove_Single)->UseManualTime();

void BM_MouseMove_Row7(benchmark::State &state)
{
    BenchGame game;
    buildSevenCardRow(game.form);
    game.form.Cards1_MouseDown(51, 2, 0, GrabX, GrabY);
    settle();
    int moving = 0;
    for (Cards *c : game.form.Cards1)
        moving += c->Caption() == game.form.DragRow && c->Tag().toInt() > 0;
    benchmark::IterationCount n = 0;
    for (auto _ : state) {
        const float x = stepX(n++);
        timed(state, [&] { game.form.Cards1_MouseMove(51, 2, 0, x, GrabY); });
        settle();
    }
    state.counters["cards"] = moving;
}
BENCHMARK(BM_MouseMove_Row7)->UseManualTime();


void BM_MouseMove_Single_Event(benchmark::State &state)
{
    BenchGame game;
    const int i = topDeckCard(game.form);
    Cards *card = game.card(i);
    const QPointF grab = card->geometry().center();
    game.form.Cards1_MouseDown(i, 1, 0, CardsLib::pixelsToTwips(grab.x()) - card->Left(),
                               CardsLib::pixelsToTwips(grab.y()) - card->Top());
    settle();
    benchmark::IterationCount n = 0;
    for (auto _ : state) {
        const QPointF at = grab + QPointF((n++ & 1) ? 0 : 4, 0);
        timed(state, [&] { sendMove(card, at, Qt::LeftButton); });
        settle();
    }
}
BENCHMARK(BM_MouseMove_Single_Event)->UseManualTime();

void BM_MouseMove_Row7_Event(benchmark::State &state)
{
    BenchGame game;
    buildSevenCardRow(game.form);
    Cards *card = game.card(51);
    const QPointF grab = card->geometry().center();
    game.form.Cards1_MouseDown(51, 2, 0, CardsLib::pixelsToTwips(grab.x()) - card->Left(),
                               CardsLib::pixelsToTwips(grab.y()) - card->Top());
    settle();
    benchmark::IterationCount n = 0;
    for (auto _ : state) {
        const QPointF at = grab + QPointF((n++ & 1) ? 0 : 4, 0);
        timed(state, [&] { sendMove(card, at, Qt::RightButton); });
        settle();
    }
}
BENCHMARK(BM_MouseMove_Row7_Event)->UseManualTime();

// A left release into a row: the row tests, the snap and LowestTop over all
// 52 cards. The card goes between rows 1 and 2 so that every release lands.
void BM_MouseUp_Single(benchmark::State &state)
{
    BenchGame game;
    benchmark::IterationCount n = 0;
    for (auto _ : state) {
        const float dx = (n++ & 1) ? -1200 : 1200;
        game.form.Cards1_MouseDown(51, 1, 0, GrabX, GrabY);
        game.form.Cards1_MouseMove(51, 1, 0, GrabX + dx, GrabY);
        settle();
        timed(state, [&] { game.form.Cards1_MouseUp(51, 1, 0, GrabX, GrabY); });
        settle();
    }
}
BENCHMARK(BM_MouseUp_Single)->UseManualTime();

// A right release of the seven-card row into the next row and back.
void BM_MouseUp_Row7(benchmark::State &state)
{
    BenchGame game;
    buildSevenCardRow(game.form);
    benchmark::IterationCount n = 0;
    for (auto _ : state) {
        const float dx = (n++ & 1) ? -1200 : 1200;
        game.form.Cards1_MouseDown(51, 2, 0, GrabX, GrabY);
        game.form.Cards1_MouseMove(51, 2, 0, GrabX + dx, GrabY);
        settle();
        timed(state, [&] { game.form.Cards1_MouseUp(51, 2, 0, GrabX, GrabY); });
        settle();
    }
}
BENCHMARK(BM_MouseUp_Row7)->UseManualTime();

// The worst restack: all 52 cards face up in row 1, one of them far down,
// and LowestTop at the largest value it can hold.
void BM_MouseDown_RestackWorst(benchmark::State &state)
{
    BenchGame game;
    Form1 &form = game.form;
    for (int i = 0; i <= 51; ++i) {
        Cards *c = form.Cards1[i];
        c->setTag(QString::number(i % 13 + 1));
        c->setSuit(short(i / 13));
        c->setValue(c->Tag());
        c->setCaption(QStringLiteral("row1"));
        c->setVisible(true);
        c->Move(480, i == 0 ? 2.0e9f : 1920 + 260 * float(51 - i));
    }
    form.LowestTop = INT32_MAX;
    settle();
    for (auto _ : state) {
        timed(state, [&] { form.Cards1_MouseDown(51, 2, 0, GrabX, GrabY); });
        settle();
    }
}
BENCHMARK(BM_MouseDown_RestackWorst)->UseManualTime();

// A left press on the deck: a random identity, the face and the raise.
void BM_MouseDown_Deck(benchmark::State &state)
{
    BenchGame game;
    for (auto _ : state) {
        const int i = topDeckCard(game.form);
        timed(state, [&] { game.form.Cards1_MouseDown(i, 1, 0, GrabX, GrabY); });
        // Back under the deck, anonymous again, so that every press draws.
        game.form.Cards1_MouseUp(i, 1, 0, GrabX, GrabY);
        game.form.Drawn[game.form.PickRank][game.form.PickSuit] = 0;
        game.card(i)->setTag(QStringLiteral("0"));
        game.card(i)->setValue(short(0));
        game.card(i)->ZOrder(1);
        settle();
    }
}
BENCHMARK(BM_MouseDown_Deck)->UseManualTime();

void BM_Deal(benchmark::State &state)
{
    BenchGame game;
    for (auto _ : state) {
        timed(state, [&] { game.form.MnuDeal_Click(); });
        settle();
    }
}
BENCHMARK(BM_Deal)->UseManualTime();

void BM_Kick(benchmark::State &state)
{
    BenchGame game;
    for (auto _ : state) {
        timed(state, [&] { game.form.MnuKick_Click(); });
        settle();
    }
}
BENCHMARK(BM_Kick)->UseManualTime();

// The whole start-up in this process: the window, Load and the first paint.
// Arg 1 starts with no card image drawn yet, as a fresh program does.
void BM_StartUp(benchmark::State &state)
{
    for (auto _ : state) {
        if (state.range(0))
            CardsLib::CardPainter::clearCache();
        auto *outside = new BenchOutside;
        Form1 *form = nullptr;
        timed(state, [&] {
            form = new Form1(*outside);
            form->Load();
            if (!QTest::qWaitForWindowExposed(form))
                qWarning("the window was not exposed");
            settle();
        });
        delete form;
        delete outside;
        settle();
    }
}
BENCHMARK(BM_StartUp)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
