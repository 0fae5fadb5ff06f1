// SPDX-License-Identifier: MIT
// keys.h: keys typed on the table, written as words.
#pragma once

#include "harness.h"

#include <QHash>

// Keys as words: "Home Space Down S-Space Return Escape 4".
inline void keys(TestGame &g, const QString &words)
{
    static const QHash<QString, Qt::Key> named = {
        {"Home", Qt::Key_Home},   {"Space", Qt::Key_Space}, {"Return", Qt::Key_Return},
        {"Enter", Qt::Key_Enter}, {"Escape", Qt::Key_Escape}, {"Left", Qt::Key_Left},
        {"Right", Qt::Key_Right}, {"Up", Qt::Key_Up},       {"Down", Qt::Key_Down},
    };
    for (const QString &w : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool shift = w.startsWith(QLatin1String("S-"));
        const QString name = shift ? w.mid(2) : w;
        const Qt::Key key = name.size() == 1 ? Qt::Key(Qt::Key_0 + name.toInt()) : named.value(name);
        QVERIFY2(key, qPrintable(w));
        QTest::keyClick(g.form.table(), key, shift ? Qt::ShiftModifier : Qt::NoModifier);
    }
}
