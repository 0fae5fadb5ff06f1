// SPDX-License-Identifier: MIT
// announcer.h: what happened on the table, said aloud by the player's screen reader.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class QWidget;

// Screen readers read the object that has the focus and little else: a
// card turning face up or a card carried over a row changes only the
// focused card's name or description, and Orca 43 drops such changes from
// Qt 6.4. What it does speak is an object of the notification role being
// shown, so the announcer keeps one, invisible, and shows it with each
// message. Qt 6.8 and later have an event made for this, used instead.
//
// Messages said while one handler runs are spoken together once it has
// finished, in the order said. A command's summary replaces the card-by-card
// messages of the same handler: after Deal the player hears the deal, not
// seven cards turning up.
class Announcer : public QObject
{
    Q_OBJECT
public:
    // The announcer belongs to the window and speaks for everything in it.
    explicit Announcer(QWidget *window);

    // The announcer of the window the widget lies in, or null.
    static Announcer *of(const QWidget *widget);

    void say(const QString &message);
    // A message that gives way to any other said with it: what the cards
    // themselves report, such as a face turned up.
    void mention(const QString &message);
    void summarise(const QString &summary);
    // What waits is spoken now, before a box takes the keys.
    void speakNow();

    // Run before the messages are spoken, so that what the cards tell the
    // screen reader of themselves is up to date when it hears them.
    void setBeforeSpeaking(std::function<void()> run) { m_beforeSpeaking = std::move(run); }

signals:
    // Each time it speaks: the messages, joined into one text.
    void spokenAloud(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void schedule();
    void speak();

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QWidget *m_bar = nullptr;
    QWidget *m_notice = nullptr;
#endif
    QStringList m_said;
    QStringList m_mentioned;
    QString m_summary;
    bool m_pending = false;
    std::function<void()> m_beforeSpeaking;
};
