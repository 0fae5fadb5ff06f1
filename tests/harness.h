// SPDX-License-Identifier: MIT
// harness.h: the real window on the offscreen platform, with the outside world recorded.
#pragma once

#include "app/cardplace.h"
#include "app/mainwindow.h"
#include "app/qtoutside.h"
#include "app/table.h"
#include "app/tablecontrols.h"
#include "cardwidget/cardstandin.h"
#include "game/gamesetup.h"
#include "game/outside.h"
#include "labels.h"

#include <QAction>
#include <QList>
#include <QStringList>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>

// Stands in for the world: message boxes are answered at once and kept,
// addresses are kept instead of opened, and the generator is seeded. Values
// pushed on `scripted` come out first, so a test can say "the next value is
// 0.37".
class RecorderOutside : public Outside, public MessageBoxes
{
public:
    explicit RecorderOutside(std::uint32_t seed = 1) : m_random(seed) {}

    void showMessage(const QString &text) override
    {
        messages << text;
        if (onMessage)
            onMessage(text);
    }
    float nextRandom() override
    {
        ++draws;
        if (!scripted.empty()) {
            const float r = scripted.front();
            scripted.pop_front();
            return r;
        }
        return m_random.next();
    }
    // A fixed sequence of "clock" values keeps a seeded game reproducible.
    void reseedFromClock() override { m_random.mix(std::uint64_t(++reseeds)); }
    void openAddress(const QString &address) override { addresses << address; }
    void setPointer(Pointer pointer) override { pointers << pointer; }

    QStringList messages;
    // Run as each box is shown, to look at the table it stands over.
    std::function<void(const QString &)> onMessage;
    QStringList addresses;
    QList<Pointer> pointers;
    std::deque<float> scripted;
    int draws = 0;
    int reseeds = 0;

private:
    UniformSource m_random;
};

// A started game: the window created, started, the window exposed; on the
// given screen at the scale the game chooses there, or else on the primary
// one at 1, a pixel for every 15 twips, as the tests' places are written.
struct TestGame
{
    explicit TestGame(std::uint32_t seed = 1, QScreen *screen = nullptr) : outside(seed), form(outside)
    {
        if (screen)
            form.setScreen(screen);
        else
            form.table()->setPlayersScale(CardsLib::Scale());
        form.start();
        if (!QTest::qWaitForWindowExposed(&form))
            qWarning("the window was not exposed");
    }

    CardsLib::CardStandIn *card(int i) const { return form.cardWidget(i); }
    const ::Game &game() const { return form.game(); }
    const Card &model(int i) const { return form.game().card(i); }
    const Card &model(const CardsLib::CardStandIn *c) const { return model(c->index()); }
    // Triggers a menu item the way a click on it does.
    void trigger(const QString &name)
    {
        QAction *a = form.menuItem(name);
        QVERIFY2(a, qPrintable(name));
        a->trigger();
    }
    // The card on top of the deck, the one a player would press.
    int topOfDeck() const { return game().deckTop(); }
    // Lays the table out as the test needs it, through a copy of the game
    // that the window then shows whole.
    template <typename F>
    void arrange(F change)
    {
        ::Game g = form.game();
        change(g);
        form.showGame(g);
    }
    void place(const CardsLib::CardStandIn *c, float left, float top)
    {
        arrange([&](::Game &g) {
            GameSetup::card(g, c->index()).left = left;
            GameSetup::card(g, c->index()).top = top;
        });
    }
    void setLie(const CardsLib::CardStandIn *c, Lie lie)
    {
        arrange([&](::Game &g) { GameSetup::card(g, c->index()).lie = lie; });
    }
    // Identity and face at once: a rank of 0 leaves the card without one.
    void setCard(const CardsLib::CardStandIn *c, int rank, int suit, int face)
    {
        arrange([&](::Game &g) {
            Card &m = GameSetup::card(g, c->index());
            m.rank = std::int16_t(rank);
            m.suit = std::int16_t(suit);
            m.face = std::int16_t(face);
        });
    }
    void setRank(const CardsLib::CardStandIn *c, int rank)
    {
        arrange([&](::Game &g) { GameSetup::card(g, c->index()).rank = std::int16_t(rank); });
    }
    void setSuit(const CardsLib::CardStandIn *c, int suit)
    {
        arrange([&](::Game &g) { GameSetup::card(g, c->index()).suit = std::int16_t(suit); });
    }
    void setFace(const CardsLib::CardStandIn *c, int face)
    {
        arrange([&](::Game &g) { GameSetup::card(g, c->index()).face = std::int16_t(face); });
    }
    void raise(const CardsLib::CardStandIn *c)
    {
        arrange([&](::Game &g) { GameSetup::raise(g, c->index()); });
    }
    // The table's controls from the back to the front.
    QList<QWidget *> stacking() const { return form.controls(); }

    RecorderOutside outside;
    MainWindow form;
};

// The window that shows the card.
inline const MainWindow &windowOf(const CardsLib::CardStandIn *c)
{
    return *qobject_cast<const MainWindow *>(c->window());
}
inline const Card &modelOf(const CardsLib::CardStandIn *c)
{
    return windowOf(c).game().card(c->index());
}
// The card as the table shows it, with whatever lies on it.
inline QImage shownCard(const CardsLib::CardStandIn *c)
{
    return c->parentWidget()->grab(c->geometry()).toImage();
}
// The card's own image, as the table draws it at its pixel ratio.
inline QImage cardImage(const CardsLib::CardStandIn *c)
{
    auto *table = qobject_cast<Table *>(c->parentWidget());
    const qreal dpr = table->devicePixelRatioF();
    const Card &m = windowOf(c).game().card(c->index());
    return m.face == 0 ? table->cardImages().back(c->size(), dpr, c->backPicture())
                       : table->cardImages().face(m.face, m.suit, c->size(), dpr);
}
// Where the card lies and its rank, in the words of the game's record.
inline QString caption(const CardsLib::CardStandIn *c)
{
    return Labels::of(modelOf(c).lie);
}
inline QString tag(const CardsLib::CardStandIn *c)
{
    return QString::number(modelOf(c).rank);
}
