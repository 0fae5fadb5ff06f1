// SPDX-License-Identifier: MIT
// bench_handlers.cpp: what a player waits for: a gesture or a command, and the repaint it causes.
//
// Each of these times a real mouse event sent to the card (or the menu item
// triggered), the handler, and Qt's repaint and flush that follow, at every
// screen. A name ending in _Handler times the handler alone, beside the whole.
#include "benchgame.h"

#include <QAction>

#include <climits>

using CardsLib::Cards;

namespace {

// The card a player sees on top of the deck.
Cards *topDeckCard(const Form1 &form)
{
    const QObjectList &children = form.table()->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *card = qobject_cast<Cards *>(*it);
        if (card && card->isVisible() && card->Left() == Places::DeckLeft && card->Top() == Places::DeckTop)
            return card;
    }
    return nullptr;
}

constexpr float GrabX = 540, GrabY = 720; // the middle of a card, twips
constexpr float Step = 60;                // 4 pixels, one pointer step

// Lays six more cards from the deck onto row 1, as a player would, so that
// the row holds seven face-up cards: row 1's own and these.
void buildSevenCardRow(Form1 &form)
{
    for (int k = 1; k <= 6; ++k) {
        const int i = topDeckCard(form)->Index();
        form.Cards1_MouseDown(i, 1, 0, GrabX, GrabY);
        form.Cards1_MouseMove(i, 1, 0, GrabX, GrabY + (1920 + 250 * k - Places::DeckTop));
        form.Cards1_MouseUp(i, 1, 0, GrabX, GrabY);
    }
    settle();
}

// The middle of a card, in table pixels: where a player grabs it.
QPointF middleOf(const Cards *card)
{
    return QRectF(card->geometry()).center();
}

// The pressed card goes back and forth by one pointer step, so that every
// iteration is the same step and a long run keeps it on the table.
QPointF stepFrom(QPointF grab, benchmark::IterationCount n)
{
    return grab + QPointF((n & 1) ? 0 : 4, 0);
}

int cardsLabelled(const Form1 &form, const QString &label)
{
    int n = 0;
    for (const Cards *c : form.Cards1)
        n += c->Caption() == label;
    return n;
}

// One step of a single-card drag across the middle of a table in play, over
// the cards lying there.
void BM_MouseMove_Single(benchmark::State &state, QScreen *screen)
{
    BenchGame game(screen);
    spreadCards(game);
    Cards *card = game.card(30);
    card->Move(game.form.ScaleWidth() / 2, game.form.ScaleHeight() / 2);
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
    game.card(i)->Move(game.form.ScaleWidth() / 2, game.form.ScaleHeight() / 2);
    game.form.Cards1_MouseDown(i, 1, 0, GrabX, GrabY);
    settle();
    benchmark::IterationCount n = 0;
    for (auto _ : state) {
        // X is measured from the card: one step right, then one back.
        const float x = GrabX + ((n++ & 1) ? -Step : Step);
        timed(state, [&] { game.form.Cards1_MouseMove(i, 1, 0, x, GrabY); });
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
    Cards *card = game.card(51);
    const QPointF grab = middleOf(card);
    sendMouse(card, QEvent::MouseButtonPress, grab, Qt::RightButton, Qt::RightButton);
    settle();
    const int moving = cardsLabelled(game.form, game.form.DragRow);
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
    game.form.Cards1_MouseDown(51, 2, 0, GrabX, GrabY);
    settle();
    benchmark::IterationCount n = 0;
    for (auto _ : state) {
        // X is measured from the card: one step right, then one back.
        const float x = GrabX + ((n++ & 1) ? -Step : Step);
        timed(state, [&] { game.form.Cards1_MouseMove(51, 2, 0, x, GrabY); });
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
    Cards *card = game.card(51);
    const QString from = card->Caption();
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
        if (card->Left() == Places::RowLeft(2))
            state.SkipWithError("the card lay in its row before the release");
        counter.resume();
        timed(state, [&] {
            sendMouse(card, QEvent::MouseButtonRelease, drop, button, Qt::NoButton);
            settle();
        });
        landed += cardsLabelled(game.form, QStringLiteral("row2")) - 1;
        if (cardsLabelled(game.form, from) != 0 || card->Left() != Places::RowLeft(2))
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
    const TableSnapshot start(form);
    Cards *card = game.card(51);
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
    Cards *card = topDeckCard(game.form);
    const QPointF grab = middleOf(card);
    PaintCounter counter(game.form.table());
    for (auto _ : state) {
        counter.restore(start, game.form);
        game.outside.restart();
        CardsLib::CardPainter::clearCache();
        CardsLib::CardPainter::back(card->size(), card->devicePixelRatioF(), card->BackPicture());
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
