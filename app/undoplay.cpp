// SPDX-License-Identifier: MIT
// undoplay.cpp: the keys that take moves back and make them again, and what a screen reader hears of it.
#include "app/undoplay.h"

#include "app/announcer.h"
#include "app/cardplace.h"
#include "app/keyplay.h"

#include <QApplication>
#include <QKeyEvent>

UndoPlay::UndoPlay(QObject *owner, View view) : QObject(owner), m_view(std::move(view))
{
    m_view.table->installEventFilter(this);
    // A menu opened from the keys tells the table it lost them; a box or
    // another window moves the application's focus.
    connect(qApp, &QApplication::focusChanged, this, [this] { interrupted(); });
}

UndoPlay::~UndoPlay() = default;

void UndoPlay::start()
{
    m_history = std::make_unique<History>(*m_view.game);
    m_moves = std::make_unique<MoveBoundary>(*m_history);
}

UndoPlay::Step::Step(UndoPlay &undo, const Operation &op) : m_undo(undo), m_op(op)
{
    if (m_undo.m_moves)
        m_undo.m_moves->before(m_op, *m_undo.m_view.game);
}

UndoPlay::Step::~Step()
{
    if (m_undo.m_moves)
        m_undo.m_moves->after(m_op, *m_undo.m_view.game);
}

// A card the keys carry is put back by the keys themselves.
void UndoPlay::interrupted()
{
    if (m_moves && !(m_view.keys && m_view.keys->carriedCard() >= 0))
        m_moves->interrupted(*m_view.game);
}

bool UndoPlay::midGesture() const
{
    return (m_moves && m_moves->open()) || QApplication::mouseButtons() != Qt::NoButton
            || (m_view.keys && m_view.keys->carriedCard() >= 0);
}

void UndoPlay::saidYouWon()
{
    if (m_moves)
        m_moves->saidYouWon();
}

// ---- taking back and making again ------------------------------------------

bool UndoPlay::undo()
{
    return takeStep(true);
}

bool UndoPlay::redo()
{
    return takeStep(false);
}

bool UndoPlay::takeStep(bool back)
{
    if (!m_history)
        return false;
    if (midGesture() || !(back ? m_history->canUndo() : m_history->canRedo())) {
        // Every key answers, this one too.
        const bool held = midGesture();
        const bool carried = held && m_view.keys && m_view.keys->carriedCard() >= 0;
        QString why = back ? QStringLiteral("Nothing to undo") : QStringLiteral("Nothing to redo");
        if (held)
            why = (back ? QStringLiteral("Cannot undo while ") : QStringLiteral("Cannot redo while "))
                    + (carried ? QStringLiteral("carrying a card") : QStringLiteral("a card is held"));
        if (Announcer *announcer = Announcer::of(m_view.table))
            announcer->say(why);
        return false;
    }
    const MoveInfo move = back ? m_history->undoable() : m_history->redoable();
    const Game live = *m_view.game;
    m_view.restore(back ? m_history->undo(live) : m_history->redo(live));
    if (back) {
        tell(QStringLiteral("Undone: "), QStringLiteral(" back to "), move);
        return true;
    }
    tell(QStringLiteral("Redone: "), QStringLiteral(" to "), move);
    // The move itself said so.
    if (move.won)
        m_view.checkWin();
    return true;
}

namespace {

QString commandWords(MoveInfo::Kind kind)
{
    switch (kind) {
    case MoveInfo::Deal: return QStringLiteral("Deal");
    case MoveInfo::Kick: return QStringLiteral("Kick Table Over");
    case MoveInfo::Wish: return QStringLiteral("wish");
    case MoveInfo::Odds: return QStringLiteral("Wish%");
    case MoveInfo::Gesture: break;
    }
    return QString();
}

} // namespace

// The card that moved has the keys afterwards, and a screen reader is told
// in words what came back.
void UndoPlay::tell(const QString &done, const QString &where, MoveInfo info)
{
    QString text;
    QString spoken;
    if (info.kind == MoveInfo::Gesture && info.card >= 0) {
        // The focus moving to the card reads its name and its place: the
        // notice then only says what happened.
        const bool focusMoves = m_view.keys && m_view.keys->focusedCard() != info.card && m_view.table->hasFocus();
        m_view.focusCard(info.card);
        const Game &game = *m_view.game;
        text = done + cardName(game.card(info.card).face, game.card(info.card).suit) + where
                + Places::placeWords(Places::placeOf(game.card(info.card), game.tableWidth()), Places::Said::Reached);
        spoken = focusMoves ? done.left(done.size() - 2) : text;
    } else {
        text = spoken = done + commandWords(info.kind);
    }
    // The table's description keeps the whole of it for a reader that asks;
    // the announcer is what a screen reader speaks.
    m_view.table->setAccessibleDescription(text);
    if (Announcer *announcer = Announcer::of(m_view.table))
        announcer->summarise(spoken);
}

// ---- the keys ----------------------------------------------------------------

bool UndoPlay::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        interrupted();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *k = static_cast<const QKeyEvent *>(event);
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    if (k->key() == Qt::Key_Z && mods == Qt::ControlModifier) {
        undo();
        return true;
    }
    if ((k->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier))
        || (k->key() == Qt::Key_Y && mods == Qt::ControlModifier)) {
        redo();
        return true;
    }
    return false;
}
