// SPDX-License-Identifier: MIT
// outside.h: the world outside the game as the player's program has it: Qt and the clock.
#pragma once

#include "game/outside.h"

class QWidget;

// What the game uses when it runs for a player.
class QtOutside : public Outside
{
public:
    QtOutside();
    // The window its message boxes stand over and its pointer shows on.
    void setWindow(QWidget *window) { m_window = window; }
    void showMessage(const QString &text) override;
    float nextRandom() override { return m_random.next(); }
    void reseedFromClock() override;
    void openAddress(const QString &address) override;
    void setPointer(Pointer pointer) override;

private:
    UniformSource m_random;
    QWidget *m_window = nullptr;
};
