// SPDX-License-Identifier: MIT
// labels.h: where a card lies, in the words the game's record has always used for it.
#pragma once

#include "game/game.h"

#include <QString>

namespace Labels {

inline const QString Golly = QStringLiteral("Golly");
inline const QString PutUnder = QStringLiteral("golly");
inline const QString Stacked = QStringLiteral("stacked");
inline const QString Nothing = QStringLiteral("nothing");

// "row1".."row7" face up, "row 1".."row 7" dealt face down.
inline QString row(int k) { return QStringLiteral("row%1").arg(k); }
inline QString dealtRow(int k) { return QStringLiteral("row %1").arg(k); }

inline QString of(const Lie &lie)
{
    switch (lie.kind) {
    case Lie::Deck: return Golly;
    case Lie::PutUnder: return PutUnder;
    case Lie::Stacked: return Stacked;
    case Lie::Row: return row(lie.row);
    case Lie::DealtRow: return dealtRow(lie.row);
    }
    return QString();
}

// The lie a label names; anything else is loose on the table.
inline Lie lie(const QString &label)
{
    for (int k = 1; k <= 7; ++k) {
        if (label == row(k))
            return Lie::inRow(k);
        if (label == dealtRow(k))
            return Lie::dealt(k);
    }
    if (label == PutUnder)
        return Lie{Lie::PutUnder};
    if (label == Stacked)
        return Lie{Lie::Stacked};
    return Lie{Lie::Deck};
}

// The dragged row as the record names it: "" before any right press,
// "nothing" in a single-card drag, else the lie its cards carry.
inline QString of(const DraggedRow &row)
{
    switch (row.kind) {
    case DraggedRow::None: return QString();
    case DraggedRow::SingleCard: return Nothing;
    case DraggedRow::LyingAs: return of(row.lie);
    }
    return QString();
}

} // namespace Labels
