// SPDX-License-Identifier: MIT
// benchgame.cpp: the table put back between iterations, and the tables the benchmarks lay out.
#include "benchgame.h"

// Captures what a window shows and puts the game back between iterations, and lays out the tables
// to be measured. checkPutBack restores the start, takes a fresh snapshot and compares the two, so
// a difference in stacking or label colour counts as well.
TableSnapshot::TableSnapshot(const MainWindow &form)
    : m_game(form.game()), m_stacking(form.controls()), m_label(form.label()->backColour())
{
}

void TableSnapshot::restore(MainWindow &form) const
{
    // Only the game is handed over; the stacking and the label's colour are held for the
    // comparison.
    form.showGame(m_game);
    settle();
}

bool TableSnapshot::operator==(const TableSnapshot &other) const
{
    return m_game == other.m_game && m_stacking == other.m_stacking && m_label == other.m_label;
}

void checkPutBack(benchmark::State &state, const TableSnapshot &start, MainWindow &form)
{
    start.restore(form);
    if (!(TableSnapshot(form) == start))
        state.SkipWithError("the table was not put back as it was");
}

void spreadCards(BenchGame &game)
{
    game.outside.restart();
    game.form.kick();
    arrange(game.form, [](Game &g) {
        for (int i = 0; i <= 51; ++i) {
            Card &c = GameSetup::card(g, i);
            // Card 14 gets rank 14 % 13 + 1 = 2 and suit 14 / 13 = 1.
            c.rank = std::int16_t(i % 13 + 1);
            c.suit = std::int16_t(i / 13);
            c.face = c.rank;
        }
    });
    settle();
}

void placeCard(MainWindow &form, int i, float left, float top)
{
    arrange(form, [&](Game &g) {
        GameSetup::card(g, i).left = left;
        GameSetup::card(g, i).top = top;
    });
}
