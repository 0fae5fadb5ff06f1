// SPDX-License-Identifier: MIT
// load.cpp: start-up, the card-back picture and the resizing of the table.
#include "app/form1.h"

#include "app/backpicture.h"
#include "app/keyplay.h"
#include "app/table.h"
#include "app/tablecontrols.h"
#include "cardwidget/cards.h"
#include "cardwidget/twips.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QtMath>

void Form1::Load()
{
    // Showing the window raises the first Resize while only cards 0 and 1
    // exist. Restored from maximised, the client area, below the menu bar,
    // is 8460 x 5805 twips at (1620, 1980) on the window's screen, at the
    // scale the table is shown at there.
    m_table->followScreen();
    const CardsLib::Scale scale = m_table->scale();
    const int bar = menuBar()->sizeHint().height();
    const QPoint origin = screen()->geometry().topLeft();
    setGeometry(origin.x() + CardsLib::twipsToPixels(1620, scale),
                origin.y() + CardsLib::twipsToPixels(1980, scale) - bar,
                CardsLib::twipsToPixels(8460, scale), CardsLib::twipsToPixels(5805, scale) + bar);
    showMaximized();
    placeRowAreaAndLabel();
    // Without a usable picture every back is the card's own.
    loadBackPictures();

    // The further cards copy card 0 as it is now.
    Cards1[0]->setValue(short(0));
    for (int i = 2; i <= 51; ++i) {
        auto *card = new CardsLib::Cards(i, *Cards1[0], m_table);
        Cards1[i] = card;
        connectCard(card);
        card->setVisible(true);
    }

    for (int suit = 0; suit <= 3; ++suit)
        for (int rank = 0; rank <= 13; ++rank)
            Drawn[rank][suit] = 0;
    DealTableau();

    LabelBackColor = Label1->BackColor();
    WishPercent = 100;
    MnuFact[10]->setChecked(true);
    Dragging = False;

    // The keys belong to the table from the start.
    m_keyPlay->start();
}

void Form1::loadBackPictures()
{
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/back.bmp");
    // The cards keep the picture no larger than a card on the finest screen,
    // and no smaller than at twice its size, for a finer one plugged in later.
    qreal ratio = 2;
    for (const QScreen *screen : QGuiApplication::screens())
        ratio = qMax(ratio, screen->devicePixelRatio());
    const QSize card = Cards1[0]->size();
    const QSize largest(qCeil(card.width() * ratio), qCeil(card.height() * ratio));
    const QImage first = loadBackPicture(path, largest);
    if (first.isNull())
        return;
    Cards1[0]->setBackPicture(first);
    const QImage second = loadBackPicture(path, largest);
    if (second.isNull())
        return;
    Cards1[1]->setBackPicture(second);
}

void Form1::Resize()
{
    placeRowAreaAndLabel();
    Frame *frames[4] = {Frame1, Frame2, Frame3, Frame4};
    for (int j = 0; j < 4; ++j)
        frames[j]->Move(SlotLeft(j), Places::SlotTop);

    // The first run, inside the showing of the window, stops at card 2,
    // which start-up has not created yet. A stacked card goes to its own
    // suit's slot, whichever it was dropped on.
    for (CardsLib::Cards *card : Cards1) {
        if (!card)
            return;
        if (card->Caption() != Labels::Stacked)
            continue;
        const int slot = Places::slotOfSuit(card->Suit());
        if (slot >= 0)
            card->Move(SlotLeft(slot), Places::SlotTop);
    }
}

// The row area ends a little above the bottom while the window is high enough
// for it; the label keeps to the bottom right corner.
void Form1::placeRowAreaAndLabel()
{
    const float rowAreaEnd = Places::RowAreaTop + Places::RowAreaBottomGap;
    if (ScaleHeight() > rowAreaEnd)
        Frame5->setHeight(ScaleHeight() - rowAreaEnd);
    Label1->Move(Places::LabelLeft(ScaleWidth(), Label1->Width()),
                 Places::LabelTop(ScaleHeight(), Label1->Height()));
}
