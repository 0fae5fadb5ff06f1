// SPDX-License-Identifier: MIT
// mainwindow_start.cpp: the window's start-up, the card-back picture and the resizing of the table.
#include "app/mainwindow.h"

#include "app/announcer.h"
#include "app/backpicture.h"
#include "app/keyplay.h"
#include "app/table.h"
#include "app/tablecontrols.h"
#include "app/undoplay.h"
#include "cardwidget/cardstandin.h"
#include "cardwidget/twips.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QWindowStateChangeEvent>
#include <QtMath>

void MainWindow::start()
{
    // Showing the window raises the first resize while only cards 0 and 1
    // exist. Restored from maximised, the client area is placed at the scale
    // the table is shown at on the window's screen.
    m_table->startOnScreen();
    placeRestored();
    showMaximized();
    placeRowAreaAndLabel();
    // Without a usable picture every back is the card's own.
    loadBackPictures();

    // The further cards copy card 0 as it is now.
    m_cards[0]->setFace(0);
    for (int i = 2; i <= 51; ++i) {
        auto *card = new CardsLib::CardStandIn(i, *m_cards[0], m_table);
        m_cards[std::size_t(i)] = card;
        connectCard(card);
        card->place(m_game.card(i).left, m_game.card(i).top);
        card->setVisible(true);
    }

    play([](Game &g) { return g.start(); });
    m_labelColour = m_label->backColour();
    m_oddsItems[10]->setChecked(true);

    // The keys belong to the table from the start.
    m_table->setFocus(Qt::OtherFocusReason);
    m_keyPlay->start();
    m_undo->start();
    Announcer::of(this)->summarise(dealSummary());

    // While the window manager maps the window, the images the first paint
    // shows are drawn, for it to find them ready.
    QMetaObject::invokeMethod(m_table, &Table::prepareImages, Qt::QueuedConnection);
}

void MainWindow::placeRestored()
{
    const CardsLib::Scale scale = m_table->scale();
    m_restoredAt = scale;
    const int bar = menuBar()->sizeHint().height();
    const QPoint origin = screen()->geometry().topLeft();
    using namespace Places;
    setGeometry(origin.x() + CardsLib::twipsToPixels(RestoredLeft, scale),
                origin.y() + CardsLib::twipsToPixels(RestoredTop, scale) - bar,
                CardsLib::twipsToPixels(RestoredWidth, scale), CardsLib::twipsToPixels(RestoredHeight, scale) + bar);
}

// The scale may have changed while the window was maximised: the room was
// only known once the window manager had framed it, or the player zoomed.
// Restored, the window is then placed again at the scale the table has now.
void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto *change = static_cast<QWindowStateChangeEvent *>(event);
    const Qt::WindowStates whole = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;
    if ((change->oldState() & Qt::WindowMaximized) && !(windowState() & whole) && m_restoredAt != m_table->scale())
        placeRestored();
}

void MainWindow::loadBackPictures()
{
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/back.bmp");
    // The cards keep the picture no larger than a card on the finest screen,
    // and no smaller than at twice its size, for a finer one plugged in later.
    qreal ratio = 2;
    for (const QScreen *screen : QGuiApplication::screens())
        ratio = qMax(ratio, screen->devicePixelRatio());
    const QSize card = m_cards[0]->size();
    const QSize largest(qCeil(card.width() * ratio), qCeil(card.height() * ratio));
    const QImage first = loadBackPicture(path, largest);
    if (first.isNull())
        return;
    m_cards[0]->setBackPicture(first);
    const QImage second = loadBackPicture(path, largest);
    if (second.isNull())
        return;
    m_cards[1]->setBackPicture(second);
}

void MainWindow::tableResized()
{
    placeRowAreaAndLabel();
    for (int j = 0; j < 4; ++j)
        m_slotFrames[std::size_t(j)]->place(slotLeft(j), Places::SlotTop);
    showChanges(m_game.resize(tableWidth(), tableHeight()));
}

// The row area ends a little above the bottom while the window is high enough
// for it; the label keeps to the bottom right corner.
void MainWindow::placeRowAreaAndLabel()
{
    const float rowAreaEnd = Places::RowAreaTop + Places::RowAreaBottomGap;
    if (tableHeight() > rowAreaEnd)
        m_rowArea->setHeight(tableHeight() - rowAreaEnd);
    m_label->place(Places::LabelLeft(tableWidth(), m_label->widthTwips()),
                 Places::LabelTop(tableHeight(), m_label->heightTwips()));
}
