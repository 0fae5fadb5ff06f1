// SPDX-License-Identifier: MIT
// keys.h: keys typed on the table, written as words.
#pragma once

#include "harness.h"

#include <QHash>

// Keys as words: "Home Space Down S-Space Return Escape 4 C-z C-Plus".
inline void keys(TestGame &g, const QString &words)
{
    static const QHash<QString, Qt::Key> named = {
        {"Home", Qt::Key_Home},   {"Space", Qt::Key_Space}, {"Return", Qt::Key_Return},
        {"Enter", Qt::Key_Enter}, {"Escape", Qt::Key_Escape}, {"Left", Qt::Key_Left},
        {"Right", Qt::Key_Right}, {"Up", Qt::Key_Up},       {"Down", Qt::Key_Down},
        {"Plus", Qt::Key_Plus},   {"Minus", Qt::Key_Minus},
    };
    for (const QString &w : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool shift = w.startsWith(QLatin1String("S-"));
        const bool ctrl = w.startsWith(QLatin1String("C-"));
        // Only one prefix comes off, so "C-S-z" leaves "S-z", which names no key and fails the
        // check below.
        const QString name = shift || ctrl ? w.mid(2) : w;
        const QChar c = name.size() == 1 ? name[0] : QChar();
        // Letters and digits are worked out from their place: "C-z" gives 'z' - 'a' = 25, so Key_A
        // + 25 is Key_Z. Case is dropped, so "Z" alone sends no Shift. A longer word leaves c null
        // and falls through to the table.
        const Qt::Key key = c.isDigit() ? Qt::Key(Qt::Key_0 + c.digitValue())
                : c.isLetter()          ? Qt::Key(Qt::Key_A + (c.toLower().unicode() - 'a'))
                                        : named.value(name);
        // A word not in the table comes back as key 0, which stops the typing here.
        QVERIFY2(key, qPrintable(w));
        QTest::keyClick(g.form.table(), key,
                        shift ? Qt::ShiftModifier : ctrl ? Qt::ControlModifier : Qt::NoModifier);
    }
}
