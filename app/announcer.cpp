// SPDX-License-Identifier: MIT
// announcer.cpp: messages for the screen reader, through the channel it speaks.
#include "app/announcer.h"


#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QStatusBar>
#include <QWidget>
#include <QtGlobal>

namespace {

const QString Separator = QStringLiteral(". ");

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Shown with each message and never seen: it has no size, paints nothing
// and lets the mouse through.
class Notice : public QWidget
{
public:
    explicit Notice(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Announcement"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 0, 0);
        hide();
    }

    QString message;

protected:
    void paintEvent(QPaintEvent *) override {}
};

class NoticeAccessible : public QAccessibleWidget
{
public:
    explicit NoticeAccessible(Notice *notice) : QAccessibleWidget(notice, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const Notice *>(widget())->message;
        return QAccessibleWidget::text(t);
    }
};

// Notice has no Q_OBJECT, so neither the class name nor qobject_cast can tell it from a plain
// QWidget; dynamic_cast can. Null leaves other objects to other factories.
QAccessibleInterface *noticeFactory(const QString &, QObject *object)
{
    if (auto *notice = dynamic_cast<Notice *>(object))
        return new NoticeAccessible(notice);
    return nullptr;
}
#endif

} // namespace

Announcer::Announcer(QWidget *window) : QObject(window)
{
    setObjectName(QStringLiteral("Announcer"));
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    static const bool installed = [] {
        QAccessible::installFactory(noticeFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // Orca says "notification" before every notice but one that lies in a
    // status bar; this one has no size and takes no room from the table.
    auto *bar = new QStatusBar(window);
    bar->setObjectName(QStringLiteral("AnnouncementBar"));
    bar->setSizeGripEnabled(false);
    bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setGeometry(0, 0, 0, 0);
    bar->show();
    m_bar = bar;
    m_notice = new Notice(bar);
    // A screen reader's review reads the window top down: the bar keeps just
    // below its bottom edge, so that the review begins with the menu bar and
    // no line of it reads "statusbar".
    window->installEventFilter(this);
#endif
}

bool Announcer::eventFilter(QObject *watched, QEvent *event)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QEvent::Resize && watched == parent())
        m_bar->move(0, static_cast<QWidget *>(watched)->height() + 8);
#endif
    return QObject::eventFilter(watched, event);
}

Announcer *Announcer::of(const QWidget *widget)
{
    const QWidget *window = widget ? widget->window() : nullptr;
    return window ? window->findChild<Announcer *>(QStringLiteral("Announcer"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void Announcer::say(const QString &message)
{
    m_said << message;
    schedule();
}

void Announcer::mention(const QString &message)
{
    m_mentioned << message;
    schedule();
}

// The last summary of a batch wins, and an empty one leaves the other messages to be spoken.
void Announcer::summarise(const QString &summary)
{
    m_summary = summary;
    schedule();
}

void Announcer::speakNow()
{
    if (m_pending)
        speak();
}

void Announcer::schedule()
{
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(this, &Announcer::speak, Qt::QueuedConnection);
}

void Announcer::speak()
{
    // Queued, and perhaps spoken already by speakNow.
    if (!m_pending)
        return;
    if (m_beforeSpeaking)
        m_beforeSpeaking();
    m_pending = false;
    QString text;
    if (!m_summary.isEmpty())
        text = m_summary;
    else
        text = (m_said.isEmpty() ? m_mentioned : m_said).join(Separator);
    m_said.clear();
    m_mentioned.clear();
    m_summary.clear();
    if (text.isEmpty())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(parent(), text);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    QAccessible::updateAccessibility(&event);
#else
    auto *notice = static_cast<Notice *>(m_notice);
    notice->message = text;
    // The screen reader speaks the notice as it comes into view.
    notice->hide();
    notice->show();
#endif
    emit spokenAloud(text);
}

// ---- summaries of the commands --------------------------------------------
