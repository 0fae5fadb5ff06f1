// SPDX-License-Identifier: MIT
// load.cpp: start-up, the card-back picture and the resizing of the table.
#include "app/form1.h"

#include "app/keyplay.h"
#include "app/table.h"
#include "app/tablecontrols.h"
#include "cardwidget/cards.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMenuBar>
#include <QtEndian>

namespace {

// Restored from maximised, the client area is 8460 x 5805 twips at
// (1620, 1980) on the screen.
constexpr int RestoredLeft = 1620 / 15, RestoredTop = 1980 / 15;
constexpr int RestoredWidth = 8460 / 15, RestoredHeight = 5805 / 15;

// No card back needs more than this; a header that claims more is refused
// before anything is allocated.
constexpr int LargestBackSide = 4096;

// Qt's BMP reader fills the rows a cut-off file lacks and reports success;
// such a file is no picture for us. Files that are not BMPs pass.
bool bitmapComplete(QFile &file)
{
    // A zeroed buffer of the whole header, so that no read can go past it.
    uchar h[54] = {};
    const qint64 got = file.read(reinterpret_cast<char *>(h), sizeof h);
    if (got < 2 || h[0] != 'B' || h[1] != 'M')
        return true;
    if (got < 26)
        return false;
    auto u16 = [&h](int at) { return qFromLittleEndian<quint16>(h + at); };
    auto u32 = [&h](int at) { return qFromLittleEndian<quint32>(h + at); };
    const qint64 bitsAt = u32(10);
    const quint32 infoSize = u32(14);
    qint64 width, height, bitCount, compression = 0, imageSize = 0;
    if (infoSize == 12) {
        width = u16(18);
        height = u16(20);
        bitCount = u16(24);
    } else {
        if (got < 38)
            return false;
        width = qFromLittleEndian<qint32>(h + 18);
        height = qFromLittleEndian<qint32>(h + 22);
        bitCount = u16(28);
        compression = u32(30);
        imageSize = u32(34);
    }
    if (qAbs(width) > LargestBackSide || qAbs(height) > LargestBackSide)
        return false;
    qint64 needed;
    if (compression == 1 || compression == 2) // run-length encoded
        needed = bitsAt + qMax<qint64>(imageSize, 1);
    else
        needed = bitsAt + (qAbs(width) * bitCount + 31) / 32 * 4 * qAbs(height);
    return file.size() >= needed;
}

// Loads "back.bmp" only when it is a readable regular file holding a picture
// of sane size; anything else (missing, a directory, a FIFO that would block,
// a symlink loop, a truncated or absurd file) gives a null image.
QImage loadPicture(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || !info.isReadable())
        return QImage();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !bitmapComplete(file))
        return QImage();
    file.seek(0);
    QImageReader reader(&file);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > LargestBackSide || size.height() > LargestBackSide))
        return QImage();
    return reader.read();
}

} // namespace

void Form1::Load()
{
    // Showing the window raises the first Resize while only cards 0 and 1
    // exist. The restored place is that of the client area, below the menu bar.
    const int bar = menuBar()->sizeHint().height();
    setGeometry(RestoredLeft, RestoredTop - bar, RestoredWidth, RestoredHeight + bar);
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
    const QImage first = loadPicture(path);
    if (first.isNull())
        return;
    Cards1[0]->setBackPicture(first);
    const QImage second = loadPicture(path);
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
