// SPDX-License-Identifier: MIT
// undoplay.h: taking moves back with Ctrl+Z and making them again with
// Ctrl+Shift+Z or Ctrl+Y.
#pragma once

#include "game/game.h"
#include "game/history.h"
#include "game/moveboundary.h"

#include <QObject>

#include <functional>
#include <memory>

class KeyPlay;

// Keeps the run's moves, takes them back with Ctrl+Z and makes them again
// with Ctrl+Shift+Z or Ctrl+Y, and tells a screen reader what came back.
// Where a move begins and ends is the MoveBoundary's to say.
class UndoPlay : public QObject
{
    Q_OBJECT
public:
    // What the history is kept for: the game, the table that shows it, the
    // keys, and the way to show a game come back.
    struct View
    {
        QWidget *table;
        const Game *game;
        const KeyPlay *keys;
        std::function<void(const Game &)> restore;
        std::function<void(int card)> focusCard;
        std::function<void()> checkWin;
    };

    UndoPlay(QObject *owner, View view);
    ~UndoPlay() override;

    // Once the table is dealt: the run starts here.
    void start();

    // Held around each gesture and command that can change the game, so
    // that the move boundary hears of it before and after.
    class Step
    {
    public:
        Step(UndoPlay &undo, const Operation &op);
        ~Step();
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        UndoPlay &m_undo;
        Operation m_op;
    };

    // False, with nothing changed, when there is nothing to take back or a
    // card is held by a mouse button or the keys; a screen reader is told so.
    bool undo();
    bool redo();

    // Whether a button or a key holds a card now.
    bool midGesture() const;

    // The game said "YouWon!": the move under way says it again when it is redone.
    void saidYouWon();

    const History &history() const { return *m_history; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool takeStep(bool back);
    // A menu or a box took the mouse and the keys from a gesture.
    void interrupted();
    void tell(const QString &done, const QString &where, MoveInfo info);

    View m_view;
    std::unique_ptr<History> m_history;
    std::unique_ptr<MoveBoundary> m_moves;
};
