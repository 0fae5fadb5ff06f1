// SPDX-License-Identifier: MIT
// cardcache.h: the card images kept on disk between runs, so that a start finds its first cards drawn.
#pragma once

#include "cardwidget/cardpainter.h"

#include <QList>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace CardsLib::CardPainter {

// The deck's faces and its own back, as raw premultiplied pixels, one file
// a card under a directory for each deck, size and ratio, so that a start
// at the size of the last one reads its first images instead of drawing them.
// A file that is missing, short or not of the card asked for is drawn again.
// Writing waits until the table is idle after its first paint; the cards a
// game has not shown yet at that size are then drawn one at a time and
// written too. Only the few sizes used last are kept.
class DiskCache
{
public:
    // Draws face 0 (the back) to 52 for the cards not kept yet.
    using Draw = std::function<Images::Kept(int face, QSize size, qreal dpr)>;
    DiskCache(const QString &dir, const QByteArray &deck, Draw draw);

    std::optional<Images::Kept> read(int face, QSize size, qreal dpr) const;
    // Written later, with the size's other cards.
    void keep(int face, QSize size, qreal dpr, const Images::Kept &kept);
    // Writes what is waiting and draws and writes every card missing at the
    // size last kept, now; tests call it rather than wait.
    void writeAll();

    // How long after a card is kept the writing starts.
    static constexpr int WriteDelayMs = 1500;
    // Sizes kept on disk.
    static constexpr int KeptSizes = 3;

private:
    struct Waiting
    {
        int face;
        QSize size;
        qreal dpr;
        Images::Kept kept;
    };
    QString sizeDir(QSize size, qreal dpr) const;
    QString path(int face, QSize size, qreal dpr) const;
    bool write(const Waiting &w) const;
    // One step of the writing: what waits, then one missing card; false when done.
    bool writeSome();
    void forgetOldSizes(const QString &kept) const;

    QString m_dir;
    QString m_deck;
    Draw m_draw;
    QList<Waiting> m_waiting;
    // The size whose missing cards are drawn, the start's.
    std::optional<std::pair<QSize, qreal>> m_fill;
    int m_nextFace = 0;
    bool m_filled = false;
    QTimer m_timer;
};

} // namespace CardsLib::CardPainter
