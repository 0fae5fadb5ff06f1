// SPDX-License-Identifier: MIT
// tablestate.h: a copy of everything a handler could change, to show what it left alone.
#pragma once

#include "harness.h"
#include "labels.h"

#include <QStringList>

// The game record, every card's properties, the stacking of the table and the
// ticks of the Wish% items, as text lines: a difference names what changed.
struct TableState
{
    // What of the table a copy leaves out.
    enum Leave { LeaveNothing = 0, LeavePlaces = 1 };

    static TableState of(const TestGame &g, int leave = LeaveNothing)
    {
        const ::Game &f = g.game();
        // Flags as the record has always shown them: -1 for true.
        const auto flag = [](bool b) { return b ? -1 : 0; };
        TableState s;
        QStringList &l = s.lines;
        l << QStringLiteral("PickRank %1 PickSuit %2").arg(f.pickRank()).arg(f.pickSuit());
        l << QStringLiteral("GrabX %1 GrabY %2").arg(f.drag().grabX).arg(f.drag().grabY);
        for (int rank = 0; rank <= 13; ++rank)
            l << QStringLiteral("Drawn(%1) %2 %3 %4 %5").arg(rank).arg(flag(f.drawn(rank, 0)))
                         .arg(flag(f.drawn(rank, 1))).arg(flag(f.drawn(rank, 2))).arg(flag(f.drawn(rank, 3)));
        l << QStringLiteral("WishGranted %1 WishPercent %2").arg(flag(f.wishGranted())).arg(f.wishPercent());
        l << QStringLiteral("LabelBackColor %1").arg(g.form.labelColour());
        l << QStringLiteral("counts S%1 C%2 H%3 D%4").arg(f.slotCount(0)).arg(f.slotCount(2))
                     .arg(f.slotCount(1)).arg(f.slotCount(3));
        l << QStringLiteral("Dragging %1 DragRow '%2' LowestTop %3 RightPress %4").arg(flag(f.drag().dragging))
                     .arg(Labels::of(f.drag().row)).arg(f.lowestTop()).arg(flag(f.drag().rightPress));
        QString ticks;
        for (int i = 0; i <= 10; ++i)
            ticks += g.form.oddsItem(i)->isChecked() ? QLatin1Char('x') : QLatin1Char('.');
        l << QStringLiteral("Wish% ticks ") + ticks;
        for (int i = 0; i < 52; ++i) {
            const Card &m = f.card(i);
            const CardsLib::CardStandIn *c = g.card(i);
            QString line = QStringLiteral("card %1 Tag '%2' Value %3 Suit %4 Caption '%5' Visible %6")
                                   .arg(i).arg(m.rank).arg(m.face).arg(m.suit)
                                   .arg(Labels::of(m.lie)).arg(c->shown());
            if (!(leave & LeavePlaces))
                line += QStringLiteral(" at %1,%2").arg(m.left).arg(m.top);
            l << line;
        }
        QStringList order;
        for (QWidget *w : g.stacking())
            order << w->objectName();
        l << QStringLiteral("stacking ") + order.join(QLatin1Char(' '));
        return s;
    }

    // Empty when equal, else the first line that differs, before and after.
    static QString difference(const TableState &before, const TableState &after)
    {
        for (int i = 0; i < before.lines.size() && i < after.lines.size(); ++i)
            if (before.lines[i] != after.lines[i])
                return before.lines[i] + QStringLiteral("  ->  ") + after.lines[i];
        return before.lines.size() == after.lines.size() ? QString() : QStringLiteral("sizes differ");
    }

    QStringList lines;
};

// Makes the next random draw of an identity (rank first, then suit) give
// exactly this one.
inline void scriptIdentity(RecorderOutside &outside, int rank, int suit)
{
    outside.scripted.push_back((float(rank) - 0.5f) / 13);
    outside.scripted.push_back((float(suit) + 0.5f) / 4);
}

// Fails the test with the first difference.
#define COMPARE_STATE(before, after)                                                               \
    do {                                                                                           \
        const QString d_ = TableState::difference(before, after);                                  \
        QVERIFY2(d_.isEmpty(), qPrintable(d_));                                                    \
    } while (false)
