// SPDX-License-Identifier: MIT
// cardpainter.h: faces and backs drawn from the deck's SVG, and the images kept of them.
#pragma once

#include <QHash>
#include <QImage>
#include <QRect>
#include <QSize>

#include <memory>

class QPainter;

namespace CardsLib::CardPainter {

// Draws the part of `image` that lies at `target` (pixels of the painter's
// device-independent space, at the whole device pixel ratio `n`), from the
// image's device pixel `from` on. The painter is set to device pixels for
// it, so that the image is copied or blended as it is, never scaled.
void drawWholePixels(QPainter &p, const QRect &target, int n, const QImage &image, QPoint from);

// Drawing without keeping, for tests and benchmarks: an image of the card's
// device size, premultiplied ARGB, at the ratio `dpr`. rank 1..13, suit 0
// Diamonds, 1 Hearts, 2 Clubs, 3 Spades; anything else gives a plain white face.
QImage renderFace(int rank, int suit, QSize size, qreal dpr);
// The back: the picture scaled to the card when there is one, else our own.
QImage renderBack(QSize size, qreal dpr, const QImage &picture);

// Forgets the parsed deck, as a program just started has none; not while a
// card is being drawn. With `whole`, every card is drawn from the deck's one
// whole document after it, as before the deck was cut into a document per card.
void forgetDeck(bool whole = false);

// What the deck is, for images kept of it elsewhere: a hash of its text and
// of the renderer that draws it.
QByteArray deckIdentity();

class DiskCache;

// The images one table shows, each drawn once for a (face, logical size,
// device pixel ratio) when it is first painted, and then only drawn from.
// Only the images of the ratio last asked for are kept: a window moved to
// another screen lets the others go. Premultiplied ARGB, so that a card's
// rounded corners keep their alpha on a 16- or 30-bit screen.
class Images
{
public:
    Images();
    ~Images();
    // Faces and the card's own back are also kept on disk under `dir`,
    // between runs; see DiskCache.
    void keepOnDisk(const QString &dir);
    DiskCache *disk() { return m_disk.get(); }

    // An image with the part of it every pixel of which is opaque, in its
    // device pixels: the longest run of whole lines and the longest run of
    // whole columns. A card hides whatever lies under it there.
    struct Kept
    {
        QImage image;
        QRect lines;
        QRect columns;
    };
    const Kept &keptFace(int rank, int suit, QSize size, qreal dpr);
    const Kept &keptBack(QSize size, qreal dpr, const QImage &picture);
    const QImage &face(int rank, int suit, QSize size, qreal dpr) { return keptFace(rank, suit, size, dpr).image; }
    const QImage &back(QSize size, qreal dpr, const QImage &picture) { return keptBack(size, dpr, picture).image; }
    void clear() { m_kept.clear(); }
    int count() const { return int(m_kept.size()); }

private:
    struct Key
    {
        int face; // 0 the back, 1..52 a face, -1 no face we know
        QSize size;
        qint64 picture;
        qreal dpr;
        bool operator==(const Key &o) const
        {
            return face == o.face && size == o.size && picture == o.picture && dpr == o.dpr;
        }
        friend size_t qHash(const Key &k, size_t seed = 0)
        {
            return qHashMulti(seed, k.face, k.size.width(), k.size.height(), k.picture, k.dpr);
        }
    };
    template<typename Render>
    const Kept &image(const Key &key, Render render);

    QHash<Key, Kept> m_kept;
    qreal m_ratio = 0;
    std::unique_ptr<DiskCache> m_disk;
};

} // namespace CardsLib::CardPainter
