// SPDX-License-Identifier: MIT
// qtoutside.h: the world outside the game as the player's program has it: Qt and the clock.
#pragma once

#include "game/outside.h"

#include <QString>

class QWidget;

// The view's own seam: the boxes the game's operations ask for. Tests put a
// recorder in its place.
class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    // A modal box titled "Pavinto" over the window, with one OK button and no
    // icon; returns when the player has dismissed it. Lines are joined by "\r\n".
    virtual void showMessage(const QString &text) = 0;
};

// What the game and the window use when they run for a player.
class QtOutside : public Outside, public MessageBoxes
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
