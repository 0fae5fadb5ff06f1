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
    case Lie::NoRow: return QString();
    case Lie::Single: return Nothing;
    case Lie::Deck: return Golly;
    case Lie::PutUnder: return PutUnder;
    case Lie::Stacked: return Stacked;
    case Lie::Row: return row(lie.row);
    case Lie::DealtRow: return dealtRow(lie.row);
    }
    return QString();
}

} // namespace Labels
