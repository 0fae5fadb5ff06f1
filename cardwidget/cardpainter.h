// SPDX-License-Identifier: MIT
// cardpainter.h: faces and backs drawn from the deck's SVG, cached per size and pixel ratio.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QSize>

namespace CardsLib::CardPainter {

// The part of an image every pixel of which is opaque, in its device
// pixels: the longest run of whole lines and the longest run of whole
// columns. A card hides whatever lies under it there, and can be copied
// there rather than blended.
struct Opaque
{
    QRect lines;
    QRect columns;
};

// Each image is drawn once for a (face, logical size, device pixel ratio),
// when it is first shown, and then only blitted; the images of one ratio
// alone are kept. rank 1..13, suit 0 Diamonds, 1 Hearts, 2 Clubs, 3 Spades;
// anything else gives a plain white face.
// `opaque`, when given, is set to the image's opaque part.
QPixmap face(int rank, int suit, QSize size, qreal dpr, Opaque *opaque = nullptr);
// The back: the picture scaled to the card when there is one, else our own.
QPixmap back(QSize size, qreal dpr, const QImage &picture, Opaque *opaque = nullptr);

Opaque opaqueOf(const QImage &image);
// The opaque part of an image already drawn and kept; nothing when it is not.
Opaque keptFaceOpaque(int rank, int suit, QSize size, qreal dpr);
Opaque keptBackOpaque(QSize size, qreal dpr, const QImage &picture);

// Starts drawing an image on another thread, so that the paint that first
// shows it only takes it; for the cards a new deal turns up.
void prepareFace(int rank, int suit, QSize size, qreal dpr);
void prepareBack(QSize size, qreal dpr, const QImage &picture);

// Drawing without the cache, for tests and benchmarks.
QImage renderFace(int rank, int suit, QSize size, qreal dpr);
QImage renderBack(QSize size, qreal dpr, const QImage &picture);

void clearCache();
// Forgets the parsed deck, as a program just started has none; not while
// a card is being drawn (clearCache() waits for those drawn ahead). With
// `whole`, every card is drawn from the deck's one whole document after it,
// as before the deck was cut into a document per card.
void forgetDeck(bool whole = false);

} // namespace CardsLib::CardPainter
