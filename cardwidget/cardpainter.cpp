// SPDX-License-Identifier: MIT
// cardpainter.cpp: faces and backs drawn by hand, cached per size and pixel ratio.
#include "cardwidget/cardpainter.h"

#include <QHash>
#include <QPainter>

namespace CardsLib::CardPainter {

namespace {

struct Key
{
    int face; // 0 the back, else 1 + suit * 13 + rank - 1
    QSize size;
    qint64 picture;
    qreal dpr;
    bool operator==(const Key &o) const
    {
        return face == o.face && size == o.size && picture == o.picture && dpr == o.dpr;
    }
};

size_t qHash(const Key &k, size_t seed = 0)
{
    return qHashMulti(seed, k.face, k.size.width(), k.size.height(), k.picture, k.dpr);
}

QHash<Key, QPixmap> &cache()
{
    static QHash<Key, QPixmap> c;
    return c;
}

QImage canvas(QSize size, qreal dpr)
{
    QImage img(size * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    return img;
}

} // namespace

QImage renderFace(int rank, int suit, QSize size, qreal dpr)
{
    QImage img = canvas(size, dpr);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::white);
    p.setPen(Qt::black);
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4, 4);
    p.setPen(suit == 0 || suit == 1 ? Qt::red : Qt::black);
    p.drawText(QRectF(4, 2, 30, 20), QString::number(rank) + QStringLiteral("DHCS")[suit]);
    return img;
}

QImage renderBack(QSize size, qreal dpr, const QImage &picture)
{
    QImage img = canvas(size, dpr);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (!picture.isNull()) {
        p.drawImage(QRectF(QPointF(0, 0), size), picture);
        return img;
    }
    p.setBrush(QColor(30, 60, 150));
    p.setPen(Qt::black);
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4, 4);
    return img;
}

QPixmap face(int rank, int suit, QSize size, qreal dpr)
{
    const Key key{1 + suit * 13 + rank - 1, size, 0, dpr};
    auto it = cache().constFind(key);
    if (it != cache().constEnd())
        return *it;
    QPixmap pm = QPixmap::fromImage(renderFace(rank, suit, size, dpr));
    cache().insert(key, pm);
    return pm;
}

QPixmap back(QSize size, qreal dpr, const QImage &picture)
{
    const Key key{0, size, picture.isNull() ? 0 : picture.cacheKey(), dpr};
    auto it = cache().constFind(key);
    if (it != cache().constEnd())
        return *it;
    QPixmap pm = QPixmap::fromImage(renderBack(size, dpr, picture));
    cache().insert(key, pm);
    return pm;
}

void clearCache()
{
    cache().clear();
}

} // namespace CardsLib::CardPainter
