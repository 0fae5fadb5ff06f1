// SPDX-License-Identifier: MIT
// bench_handlers.cpp: what a player waits for: a gesture or a command, and the repaint it causes.
//
// Each of these times a real mouse event sent to the card (or the menu item
// triggered), the handler, and Qt's repaint and flush that follow, at every
// screen. A name ending in _Handler times the handler alone, beside the whole.
#include "benchgame.h"

#include <QAction>

#include <climits>

using CardsLib::CardStandIn;

namespace {

// The card a player sees on top of the deck.
CardStandIn *topDeckCard(const MainWindow &form)
{
    const int top = form.game().deckTop();
    return top >= 0 ? form.cardWidget(top) : nullptr;
}

constexpr float GrabX = 540, GrabY = 720; // the middle of a card, twips
constexpr float Step = 60;                // 4 pixels, one pointer step

// Lays six more cards from the deck onto row 1, as a player would, so that
// the row holds seven face-up cards: row 1's own and these.
void buildSevenCardRow(MainWindow &form)
{
    for (int k = 1; k <= 6; ++k) {
        const int i = topDeckCard(form)->index();
        form.pressCard(i, LeftButton, GrabX, GrabY);
        form.moveCard(i, LeftButton, GrabX, GrabY + (1920 + 250 * k - Places::DeckTop));
        form.releaseCard(i, LeftButton, GrabX, GrabY);
    }
    settle();
}

// The middle of a card, in table pixels: where a player grabs it.
QPointF middleOf(const CardStandIn *card)
{
    return QRectF(card->geometry()).center();
}

// The pressed card goes back and forth by one pointer step, so that every
// iteration is the same step and a long run keeps it on the table.
QPointF stepFrom(QPointF grab, benchmark::IterationCount n)
{
    return grab + QPointF((n & 1) ? 0 : 4, 0);
}

int cardsLying(const MainWindow &form, Lie lie)
{
    int n = 0;
    for (int i = 0; i < Game::CardCount; ++i)
        n += form.game().card(i).lie == lie;
    return n;
}

int cardsDragged(const MainWindow &form)
{
    int n = 0;
    for (int i = 0; i < Game::CardCount; ++i)
        n += form.game().inDraggedRow(i);
    return n;
}

// One step of a single-card drag across the middle of a table in play, over
// the cards lying there.
void BM_MouseMove_Single(benchmark::State &state, QScreen *screen)
{
    BenchGame game(screen);
    spreadCards(game);
    CardStandIn *card = game.card(30);
    placeCard(game.form, 30, game.form.tableWidth() / 2, game.form.tableHeight() / 2);
    const QPointF grab = middleOf(card);
    sendMouse(card, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    settle();
    PaintCounter counter(game.form.table());
    benchmark::IterationCount n = 0;
    for (auto _ : state) {
        const QPointF at = stepFrom(grab, n++);
        timed(state, [&] {
            sendMove(card, at, Qt::LeftButton);
            settle();
        });
    }
    counter.report(state);
}
[[maybe_unused]] const bool moveSingle = atScreens("MouseMove_Single", BM_MouseMove_Single, [](auto *b) {
    b->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5000);
});

void BM_MouseMove_Single_Handler(benchmark::State &state, QScreen *screen)
{
    BenchGame game(screen);
    spreadCards(game);
    const int i = 30;
    placeCard(game.form, i, game.form.tableWidth() / 2, game.form.tableHeight() / 2);
    game.form.pressCard(i, LeftButton, GrabX, GrabY);
    settle();
    benchmark::IterationCount n = 0;
    for (auto _ : state) {
        // X is measured from the card: one step right, then one back.
        const float x = GrabX + ((n++ & 1) ? -Step : Step);
        timed(state, [&] { game.form.moveCard(i, LeftButton, x, GrabY); });
        settle();
    }
}
[[maybe_unused]] const bool moveSingleHandler = atScreens("MouseMove_Single_Handler", BM_MouseMove_Single_Handler,
    [](auto *b) { b->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20000); }, {"1920x1080@1"});

// One step of a right drag of a seven-card row.
void BM_MouseMove_Row7(benchmark::State &state, QScreen *screen)
{
    BenchGame game(screen);
    buildSevenCardRow(game.form);
    CardStandIn *card = game.card(51);
    const QPointF grab = middleOf(card);
    sendMouse(card, QEvent::MouseButtonPress, grab, Qt::RightButton, Qt::RightButton);
    settle();
    const int moving = cardsDragged(game.form);
    PaintCounter counter(game.form.table());
    benchmark::IterationCount n = 0;
    for (auto _ : state) {
        const QPointF at = stepFrom(grab, n++);
        timed(state, [&] {
            sendMove(card, at, Qt::RightButton);
            settle();
        });
    }
    counter.report(state);
    state.counters["cards"] = moving;
}
[[maybe_unused]] const bool moveRow = atScreens("MouseMove_Row7", BM_MouseMove_Row7, [](auto *b) {
    b->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5000);
});

void BM_MouseMove_Row7_Handler(benchmark::State &state, QScreen *screen)
{
    BenchGame game(screen);
    buildSevenCardRow(game.form);
    game.form.pressCard(51, RightButton, GrabX, GrabY);
    settle();
    benchmark::IterationCount n = 0;
    for (auto _ : state) {
        // X is measured from the card: one step right, then one back.
        const float x = GrabX + ((n++ & 1) ? -Step : Step);
        timed(state, [&] { game.form.moveCard(51, RightButton, x, GrabY); });
        settle();
    }
}
[[maybe_unused]] const bool moveRowHandler = atScreens("MouseMove_Row7_Handler", BM_MouseMove_Row7_Handler,
    [](auto *b) { b->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20000); }, {"1920x1080@1"});

// A release into the next row: the slot and row tests, the snap, LowestTop
// over all 52 cards and the repaint. The card (row 1's face-up card, or with
// the right button the seven-card row) is picked up and carried outside the
// timing to a place in row 2's zone 300 twips right of the row, so that the
// release snaps it the rest of the way; the table is put back after every
// release.
void releaseIntoRow2(benchmark::State &state, QScreen *screen, Qt::MouseButton button)
{
    BenchGame game(screen);
    if (button == Qt::RightButton)
        buildSevenCardRow(game.form);
    const TableSnapshot start(game.form);
    CardStandIn *card = game.card(51);
    const Lie from = game.form.game().card(51).lie;
    const QPointF grab = middleOf(card);
    const QPointF drop = grab + QPointF(CardsLib::twipsToPixels(1200 + 300, card->scale()), 0);
    PaintCounter counter(game.form.table());
    long long landed = 0;
    for (auto _ : state) {
        counter.restore(start, game.form);
        counter.pause();
        sendMouse(card, QEvent::MouseButtonPress, grab, button, button);
        sendMove(card, drop, button);
        settle();
        if (card->left() == Places::RowLeft(2))
            state.SkipWithError("the card lay in its row before the release");
        counter.resume();
        timed(state, [&] {
            sendMouse(card, QEvent::MouseButtonRelease, drop, button, Qt::NoButton);
            settle();
        });
        landed += cardsLying(game.form, Lie::inRow(2)) - 1;
        if (cardsLying(game.form, from) != 0 || card->left() != Places::RowLeft(2))
            state.SkipWithError("the release left cards behind");
    }
    counter.report(state);
    checkPutBack(state, start, game.form);
    state.counters["cards"] = benchmark::Counter(double(landed), benchmark::Counter::kAvgIterations);
}

void BM_MouseUp_Single(benchmark::State &state, QScreen *screen)
{
    releaseIntoRow2(state, screen, Qt::LeftButton);
}
[[maybe_unused]] const bool upSingle = atScreens("MouseUp_Single", BM_MouseUp_Single, [](auto *b) {
    b->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);
});

void BM_MouseUp_Row7(benchmark::State &state, QScreen *screen)
{
    releaseIntoRow2(state, screen, Qt::RightButton);
}
[[maybe_unused]] const bool upRow = atScreens("MouseUp_Row7", BM_MouseUp_Row7, [](auto *b) {
    b->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);
});

// The worst restack: all 52 cards face up in row 1, one of them far down,
// and LowestTop at the largest value it can hold; a right press raises
// nearly every card.
void BM_MouseDown_RestackWorst(benchmark::State &state, QScreen *screen)
{
    BenchGame game(screen);
    MainWindow &form = game.form;
    arrange(form, [](Game &g) {
        for (int i = 0; i <= 51; ++i) {
            Card &c = GameSetup::card(g, i);
            c.rank = std::int16_t(i % 13 + 1);
            c.suit = std::int16_t(i / 13);
            c.face = c.rank;
            c.lie = Lie::inRow(1);
            c.left = 480;
            c.top = i == 0 ? 2.0e9f : 1920 + 260 * float(51 - i);
        }
        GameSetup::lowestTop(g) = INT32_MAX;
    });
    settle();
    const TableSnapshot start(form);
    CardStandIn *card = game.card(51);
    const QPointF grab = middleOf(card);
    PaintCounter counter(form.table());
    for (auto _ : state) {
        counter.restore(start, form);
        timed(state, [&] {
            sendMouse(card, QEvent::MouseButtonPress, grab, Qt::RightButton, Qt::RightButton);
            settle();
        });
    }
    counter.report(state);
    checkPutBack(state, start, form);
}
[[maybe_unused]] const bool restack = atScreens("MouseDown_RestackWorst", BM_MouseDown_RestackWorst, [](auto *b) {
    b->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
});

// A left press on the deck, as at a card's first reveal in a session: a
// random identity, its face drawn for the first time, the raise and the
// repaint. The backs stay drawn, as they are after the first paint.
void BM_MouseDown_Deck(benchmark::State &state, QScreen *screen)
{
    BenchGame game(screen);
    const TableSnapshot start(game.form);
    CardStandIn *card = topDeckCard(game.form);
    const QPointF grab = middleOf(card);
    PaintCounter counter(game.form.table());
    for (auto _ : state) {
        counter.restore(start, game.form);
        game.outside.restart();
        game.form.table()->cardImages().clear();
        game.form.table()->cardImages().back(card->size(), card->devicePixelRatioF(), card->backPicture());
        timed(state, [&] {
            sendMouse(card, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
            settle();
        });
    }
    counter.report(state);
    checkPutBack(state, start, game.form);
}
[[maybe_unused]] const bool deck = atScreens("MouseDown_Deck", BM_MouseDown_Deck, [](auto *b) {
    b->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
});

// Deal from a table in play: every card gathered and the seven rows laid
// again, then the repaint of all that moved.
void BM_Deal(benchmark::State &state, QScreen *screen)
{
    BenchGame game(screen);
    spreadCards(game);
    const TableSnapshot start(game.form);
    QAction *deal = game.form.menuItem(QStringLiteral("MnuDeal"));
    PaintCounter counter(game.form.table());
    for (auto _ : state) {
        counter.restore(start, game.form);
        game.outside.restart();
        timed(state, [&] {
            deal->trigger();
            settle();
        });
    }
    counter.report(state);
    checkPutBack(state, start, game.form);
}
[[maybe_unused]] const bool dealt = atScreens("Deal", BM_Deal, [](auto *b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
});

// Kick Table Over from a new game: every card scattered, always to the same
// places, and the whole table repainted.
void BM_Kick(benchmark::State &state, QScreen *screen)
{
    BenchGame game(screen);
    const TableSnapshot start(game.form);
    QAction *kick = game.form.menuItem(QStringLiteral("MnuKick"));
    PaintCounter counter(game.form.table());
    for (auto _ : state) {
        counter.restore(start, game.form);
        game.outside.restart();
        timed(state, [&] {
            kick->trigger();
            settle();
        });
    }
    counter.report(state);
    checkPutBack(state, start, game.form);
}
[[maybe_unused]] const bool kicked = atScreens("Kick", BM_Kick, [](auto *b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
});

} // namespace
