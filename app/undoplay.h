// SPDX-License-Identifier: MIT
// undoplay.h: taking moves back with Ctrl+Z and making them again with
// Ctrl+Shift+Z or Ctrl+Y.
#pragma once

#include "game/game.h"
#include "game/history.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>

class KeyPlay;
namespace CardsLib { class Cards; }

// Tells where one move ends and the next begins, as a player counts them:
// everything from a press on a card to the release that lets go of the last
// button (a double-click's two clicks as one), and each menu command. A
// gesture that changes nothing but the drag it started is no move. A
// gesture whose release never comes, because a menu or a box took the
// mouse and the keys, ends when they are taken.
class UndoPlay : public QObject
{
    Q_OBJECT
public:
    enum Phase { Press, Drag, Release, DoubleClick, Command };

    // What the history is kept for: the game, the widgets that show it, the
    // keys, and the way to show a game come back.
    struct View
    {
        QWidget *table;
        const Game *game;
        const std::array<CardsLib::Cards *, Game::CardCount> *cards;
        const KeyPlay *keys;
        std::function<void(const Game &)> restore;
        std::function<void(int card)> focusCard;
        std::function<void()> checkWin;
    };

    UndoPlay(QObject *owner, View view);
    ~UndoPlay() override;

    // Once the table is dealt: the run starts here.
    void start();

    // Held around each gesture and command that can change the game: the
    // one place where a move begins and ends.
    class Step
    {
    public:
        Step(UndoPlay &undo, Phase phase, int card = -1, int button = 0, MoveInfo::Kind kind = MoveInfo::Gesture);
        ~Step();
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        UndoPlay &m_undo;
        Phase m_phase;
        int m_card;
        int m_button;
        bool m_closes = false;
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
    void open(int card, MoveInfo::Kind kind);
    void close(Phase phase, int card);
    // A menu or a box took the mouse and the keys from a gesture.
    void interrupted();
    void tell(const QString &done, const QString &where, MoveInfo info);

    View m_view;
    std::unique_ptr<History> m_history;

    // The move under way.
    bool m_open = false;
    int m_held = 0; // the buttons pressed on cards and not yet let go
    MoveInfo m_move;
    std::unique_ptr<Game> m_before;
    // The gesture last recorded, when its release was the last thing that
    // happened: a double-click on that card goes on with it.
    int m_releasedCard = -1;
    bool m_releaseRecorded = false;
    bool m_continues = false;
};
