// SPDX-License-Identifier: MIT
// table.h: the window's client area, the felt on which everything lies.
#pragma once

#include "app/felt.h"
#include "cardwidget/twips.h"

#include <QPointer>
#include <QWidget>

class QScreen;

class Table : public QWidget
{
    Q_OBJECT
public:
    explicit Table(QWidget *parent = nullptr);

    // How large the table is shown. It follows the screen the window is on
    // until the player picks a step of their own, which lasts for this run.
    CardsLib::Scale scale() const { return m_scale; }
    // The screen's scale, again and from now on (Ctrl+0).
    void followScreen();
    // At start-up: the screen's scale, unless one has been chosen already.
    void startOnScreen();
    // One step larger or smaller (Ctrl+Plus, Ctrl+Minus).
    void zoomIn();
    void zoomOut();
    // A scale of the player's own, as the steps above choose one.
    void setPlayersScale(CardsLib::Scale scale);

    // Holds the table's repainting while a command moves many cards: Qt then
    // skips working out, card by card, what each move uncovers, and the table
    // is repainted once, whole, when the hold ends.
    class RepaintHold
    {
    public:
        explicit RepaintHold(QWidget *table) : m_table(table), m_was(table->updatesEnabled())
        {
            // Letting go marks the table dirty and then each control on it. First
            // in Qt's queue, the opaque table is painted alone with everything on
            // it, and everything transparent on it is then composed a second
            // time; queued behind its controls, it is painted with them, once.
            for (QObject *child : m_table->children())
                if (child->isWidgetType())
                    static_cast<QWidget *>(child)->update();
            m_table->setUpdatesEnabled(false);
        }
        ~RepaintHold() { m_table->setUpdatesEnabled(m_was); }
        RepaintHold(const RepaintHold &) = delete;
        RepaintHold &operator=(const RepaintHold &) = delete;

    private:
        QWidget *m_table;
        bool m_was;
    };

signals:
    // The client area changed, in pixels or in twips.
    void resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setScale(CardsLib::Scale scale);
    void watchScreen();
    void screenChanged();

    Felt m_felt;
    CardsLib::Scale m_scale;
    bool m_playersScale = false;
    QPointer<QScreen> m_screen;
    QMetaObject::Connection m_screenChange;
};
