// SPDX-License-Identifier: MIT
// undoplay.cpp: where a move begins and ends, and the keys that take it back.
#include "app/undoplay.h"

#include "app/announcer.h"
#include "app/cardaccessible.h"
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
}

// ---- where a move begins and ends ----------------------------------------

UndoPlay::Step::Step(UndoPlay &undo, Phase phase, int card, int button, MoveInfo::Kind kind)
    : m_undo(undo), m_phase(phase), m_card(card), m_button(button)
{
    if (!m_undo.m_history)
        return;
    const bool goesOn = phase == DoubleClick && !m_undo.m_open && m_undo.m_releaseRecorded
            && m_undo.m_releasedCard == card;
    m_undo.m_releasedCard = -1;
    if (goesOn) {
        m_undo.m_open = true;
        m_undo.m_continues = true;
        m_undo.m_move.card = std::int8_t(card);
        return;
    }
    if (!m_undo.m_open) {
        m_undo.open(card, kind);
        // A pointer move or a release with nothing held, and a command, is a
        // move of its own; a double-click ends with the release after it.
        m_closes = phase != Press && phase != DoubleClick;
    } else if (kind == MoveInfo::Deal) {
        // A Deal inside a gesture takes the old game's identities along.
        m_undo.m_move.kind = MoveInfo::Deal;
    }
    if (phase == Press)
        m_undo.m_held |= button;
}

UndoPlay::Step::~Step()
{
    if (!m_undo.m_history)
        return;
    if (m_phase == Release) {
        m_undo.m_held &= ~m_button;
        if (m_undo.m_held == 0)
            m_closes = true;
    }
    if (m_closes && m_undo.m_open)
        m_undo.close(m_phase, m_card);
}

void UndoPlay::open(int card, MoveInfo::Kind kind)
{
    m_open = true;
    m_continues = false;
    m_move = MoveInfo{kind, std::int8_t(card), false};
    if (m_before)
        *m_before = *m_view.game;
    else
        m_before = std::make_unique<Game>(*m_view.game);
}

void UndoPlay::close(Phase phase, int card)
{
    m_open = false;
    m_held = 0;
    const Game &after = *m_view.game;
    bool recorded = true;
    if (m_continues)
        m_history->amendLast(after, m_move);
    else if (!sameGame(*m_before, after))
        m_history->record(after, m_move);
    else
        recorded = false;
    m_releasedCard = phase == Release ? card : -1;
    m_releaseRecorded = recorded;
}

// The release of a mouse gesture goes to the menu or box that opened over
// it, if anywhere: the move ends as the gesture left the game. A card the
// keys carry is put back by the keys themselves.
void UndoPlay::interrupted()
{
    if (!m_history || !m_open || m_held == 0 || (m_view.keys && m_view.keys->carriedCard() >= 0))
        return;
    close(Command, -1);
}

bool UndoPlay::midGesture() const
{
    return m_open || QApplication::mouseButtons() != Qt::NoButton
            || (m_view.keys && m_view.keys->carriedCard() >= 0);
}

void UndoPlay::saidYouWon()
{
    if (m_open)
        m_move.won = true;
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
    m_releasedCard = -1;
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

QString placeAfterTo(Places::Place place)
{
    switch (place.kind) {
    case Places::Place::Row: return QStringLiteral("row %1").arg(place.number);
    case Places::Place::Slot:
        return QStringLiteral("the ") + QLatin1String(Places::suitWord(Places::suitOfSlot(place.number)))
                + QStringLiteral(" slot");
    case Places::Place::Deck: return QStringLiteral("the deck");
    case Places::Place::Loose: break;
    }
    return QStringLiteral("the table");
}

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
        text = done + cardAccessibleName(*(*m_view.cards)[std::size_t(info.card)]) + where
                + placeAfterTo(Places::placeOf(game.card(info.card), game.tableWidth()));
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
