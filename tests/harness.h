// SPDX-License-Identifier: MIT
// harness.h: the real window on the offscreen platform, with the outside world recorded.
#pragma once

#include "app/form1.h"
#include "app/outside.h"
#include "app/places.h"
#include "app/table.h"
#include "app/tablecontrols.h"
#include "cardwidget/cards.h"

#include <QAction>
#include <QList>
#include <QStringList>
#include <QTest>

#include <deque>
#include <memory>

// Stands in for the world: message boxes are answered at once and kept,
// addresses are kept instead of opened, and the generator is seeded. Values
// pushed on `scripted` come out first, so a test can say "the next value is
// 0.37".
class RecorderOutside : public Outside
{
public:
    explicit RecorderOutside(std::uint32_t seed = 1) : m_random(seed) {}

    void showMessage(QWidget *, const QString &text) override { messages << text; }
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
    void setPointer(QWidget *, Pointer pointer) override { pointers << pointer; }

    QStringList messages;
    QStringList addresses;
    QList<Pointer> pointers;
    std::deque<float> scripted;
    int draws = 0;
    int reseeds = 0;

private:
    UniformSource m_random;
};

// A started game: the window created, Load run, the window exposed; on the
// given screen, or else on the primary one.
struct Game
{
    explicit Game(std::uint32_t seed = 1, QScreen *screen = nullptr) : outside(seed), form(outside)
    {
        if (screen)
            form.setScreen(screen);
        form.Load();
        if (!QTest::qWaitForWindowExposed(&form))
            qWarning("the window was not exposed");
    }

    CardsLib::Cards *card(int i) const { return form.Cards1[i]; }
    // Triggers a menu item the way a click on it does.
    void trigger(const QString &name)
    {
        QAction *a = form.menuItem(name);
        QVERIFY2(a, qPrintable(name));
        a->trigger();
    }
    // The card on top of the deck, the one a player would press.
    int topOfDeck() const
    {
        int top = -1, topPosition = -1;
        for (int i = 0; i < 52; ++i) {
            const int position = form.stackPosition(card(i));
            if (card(i)->Left() == Places::DeckLeft && card(i)->Top() == Places::DeckTop
                    && position > topPosition) {
                top = i;
                topPosition = position;
            }
        }
        return top;
    }
    // The table's controls from the back to the front.
    QList<QWidget *> stacking() const
    {
        QList<QWidget *> order;
        for (QObject *o : form.table()->children())
            if (o->isWidgetType())
                order << static_cast<QWidget *>(o);
        return order;
    }

    RecorderOutside outside;
    Form1 form;
};
