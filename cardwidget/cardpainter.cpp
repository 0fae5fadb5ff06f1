// SPDX-License-Identifier: MIT
// cardpainter.cpp: faces and backs drawn from the deck's SVG, cached per size and pixel ratio.
#include "cardwidget/cardpainter.h"

#include "game/cardidentity.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QThreadPool>

#include <future>
#include <memory>
#include <mutex>

namespace CardsLib::CardPainter {

namespace {

// The deck's cards are 72 x 96 units, the card's own size at 15 twips a
// pixel, and are scaled to whatever the widget really is.
constexpr qreal DesignW = 72;
constexpr qreal DesignH = 96;

const QColor Edge(90, 90, 100);
const QColor Paper(255, 255, 255);

// The deck is one SVG; a renderer is not to be shared between threads, so
// the one renderer draws for one thread at a time. A card takes a fraction
// of a millisecond, against a few for reading the deck again per thread.
class Deck
{
public:
    void load()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        read();
    }
    void render(QPainter &p, const QString &element, QSize size)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        read();
        m_renderer->render(&p, element, QRectF(QPointF(0, 0), QSizeF(size)));
    }

private:
    void read()
    {
        if (!m_renderer)
            m_renderer = std::make_unique<QSvgRenderer>(QStringLiteral(":/pavinto/deck/pavinto-deck.svg"));
    }

    std::mutex m_mutex;
    std::unique_ptr<QSvgRenderer> m_renderer;
};

Deck &deck()
{
    static Deck d;
    return d;
}

// Read on another thread as soon as the application exists, while the
// window is still being built, so that the first paint finds it ready.
void readDeckAhead()
{
    QThreadPool::globalInstance()->start([] { deck().load(); });
}
Q_COREAPP_STARTUP_FUNCTION(readDeckAhead)

// The names the deck gives its cards, as KDE's decks name theirs.
QString faceElement(int rank, int suit)
{
    // By suit code: Diamonds, Hearts, Clubs, Spades.
    static const char *const suits[4] = {"diamond", "heart", "club", "spade"};
    static const char *const courts[3] = {"jack", "queen", "king"};
    const QString name = rank >= 11 ? QLatin1String(courts[rank - 11]) : QString::number(rank);
    return name + QLatin1Char('_') + QLatin1String(suits[suit]);
}

// The card's outline as the deck draws it: a 1 px edge about white paper.
void drawBlank(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Edge);
    p.drawRoundedRect(QRectF(0, 0, DesignW, DesignH), 4, 4);
    p.setBrush(Paper);
    p.drawRoundedRect(QRectF(1, 1, DesignW - 2, DesignH - 2), 3, 3);
}

/* ---- the cache --------------------------------------------------------- */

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
};

size_t qHash(const Key &k, size_t seed = 0)
{
    return qHashMulti(seed, k.face, k.size.width(), k.size.height(), k.picture, k.dpr);
}

struct Drawn
{
    QImage image;
    Opaque opaque;
};

struct Kept
{
    QPixmap pixmap;
    Opaque opaque;
};

QHash<Key, Kept> &cache()
{
    static QHash<Key, Kept> c;
    return c;
}

// Images being drawn on other threads, taken by the first paint that asks.
QHash<Key, std::shared_future<Drawn>> &pending()
{
    static QHash<Key, std::shared_future<Drawn>> p;
    return p;
}

template<typename Render>
Drawn drawn(Render render)
{
    QImage img = render();
    const Opaque opaque = opaqueOf(img);
    return Drawn{std::move(img), opaque};
}

template<typename Render>
void drawAhead(const Key &key, Render render)
{
    if (cache().contains(key) || pending().contains(key))
        return;
    auto task = std::make_shared<std::packaged_task<Drawn()>>([render] { return drawn(render); });
    pending().insert(key, task->get_future().share());
    QThreadPool::globalInstance()->start([task] { (*task)(); });
}

// Only the ratio of the screen the table is on is kept: images for another
// one go when the window moves.
const Kept &keep(const Key &key, Drawn d)
{
    static qreal ratio = 0;
    if (key.dpr != ratio) {
        cache().clear();
        ratio = key.dpr;
    }
    return *cache().insert(key, Kept{QPixmap::fromImage(std::move(d.image)), d.opaque});
}

// The image for a key: kept, else taken from its drawing ahead, else drawn now.
template<typename Render>
const Kept &image(const Key &key, Render render)
{
    auto it = cache().constFind(key);
    if (it != cache().constEnd())
        return *it;
    auto p = pending().find(key);
    if (p != pending().end()) {
        Drawn d = p->get();
        pending().erase(p);
        return keep(key, std::move(d));
    }
    return keep(key, drawn(render));
}

Opaque kept(const Key &key)
{
    auto it = cache().constFind(key);
    return it != cache().constEnd() ? it->opaque : Opaque();
}

// The longest run of indices for which `opaque` holds.
template<typename Test>
std::pair<int, int> longestRun(int count, Test opaque)
{
    int best = 0, bestLength = 0;
    for (int i = 0; i < count;) {
        if (!opaque(i)) {
            ++i;
            continue;
        }
        int j = i;
        while (j < count && opaque(j))
            ++j;
        if (j - i > bestLength) {
            best = i;
            bestLength = j - i;
        }
        i = j;
    }
    return {best, bestLength};
}

bool knownFace(int rank, int suit)
{
    return rank >= 1 && rank <= 13 && CardIdentity::isSuit(suit);
}

QImage canvas(QSize size, qreal dpr)
{
    QImage img(size * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    return img;
}

void toDesignSpace(QPainter &p, QSize size)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(size.width() / DesignW, size.height() / DesignH);
}

} // namespace

QImage renderFace(int rank, int suit, QSize size, qreal dpr)
{
    QImage img = canvas(size, dpr);
    if (img.isNull())
        return img;
    QPainter p(&img);
    if (!knownFace(rank, suit)) {
        // A plain card rather than a guess.
        toDesignSpace(p, size);
        drawBlank(p);
        return img;
    }
    deck().render(p, faceElement(rank, suit), size);
    return img;
}

QImage renderBack(QSize size, qreal dpr, const QImage &picture)
{
    QImage img = canvas(size, dpr);
    if (img.isNull())
        return img;
    QPainter p(&img);
    if (picture.isNull()) {
        deck().render(p, QStringLiteral("back"), size);
        return img;
    }
    // Scaled once in device pixels with filtering, then clipped to the
    // card's rounded corners and edged as a face is.
    const QImage scaled = picture.scaled(img.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    toDesignSpace(p, size);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, DesignW, DesignH), 4, 4);
    p.save();
    p.setClipPath(outline);
    p.drawImage(QRectF(0, 0, DesignW, DesignH), scaled);
    p.restore();
    QPainterPath edge = outline;
    edge.addRoundedRect(QRectF(1, 1, DesignW - 2, DesignH - 2), 3, 3);
    edge.setFillRule(Qt::OddEvenFill);
    p.fillPath(edge, Edge);
    return img;
}

namespace {

Key faceKey(int rank, int suit, QSize size, qreal dpr)
{
    return Key{knownFace(rank, suit) ? 1 + suit * 13 + rank - 1 : -1, size, 0, dpr};
}

Key backKey(QSize size, qreal dpr, const QImage &picture)
{
    return Key{0, size, picture.isNull() ? 0 : picture.cacheKey(), dpr};
}

} // namespace

QPixmap face(int rank, int suit, QSize size, qreal dpr, Opaque *opaque)
{
    const Kept &k = image(faceKey(rank, suit, size, dpr), [=] { return renderFace(rank, suit, size, dpr); });
    if (opaque)
        *opaque = k.opaque;
    return k.pixmap;
}

QPixmap back(QSize size, qreal dpr, const QImage &picture, Opaque *opaque)
{
    const Kept &k = image(backKey(size, dpr, picture), [=] { return renderBack(size, dpr, picture); });
    if (opaque)
        *opaque = k.opaque;
    return k.pixmap;
}

Opaque opaqueOf(const QImage &image)
{
    if (image.isNull() || !image.hasAlphaChannel())
        return Opaque{image.rect(), image.rect()};
    const QImage img = image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_ARGB32
            ? image
            : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = img.width(), h = img.height();
    auto at = [&img](int x, int y) { return qAlpha(reinterpret_cast<const QRgb *>(img.constScanLine(y))[x]); };
    const auto [top, lines] = longestRun(h, [&](int y) {
        for (int x = 0; x < w; ++x)
            if (at(x, y) != 255)
                return false;
        return true;
    });
    const auto [left, columns] = longestRun(w, [&](int x) {
        for (int y = 0; y < h; ++y)
            if (at(x, y) != 255)
                return false;
        return true;
    });
    return Opaque{lines ? QRect(0, top, w, lines) : QRect(), columns ? QRect(left, 0, columns, h) : QRect()};
}

Opaque keptFaceOpaque(int rank, int suit, QSize size, qreal dpr)
{
    return kept(faceKey(rank, suit, size, dpr));
}

Opaque keptBackOpaque(QSize size, qreal dpr, const QImage &picture)
{
    return kept(backKey(size, dpr, picture));
}

void prepareFace(int rank, int suit, QSize size, qreal dpr)
{
    if (size.isEmpty())
        return;
    drawAhead(faceKey(rank, suit, size, dpr), [=] { return renderFace(rank, suit, size, dpr); });
}

void prepareBack(QSize size, qreal dpr, const QImage &picture)
{
    if (size.isEmpty())
        return;
    drawAhead(backKey(size, dpr, picture), [=] { return renderBack(size, dpr, picture); });
}

void clearCache()
{
    for (const auto &p : std::as_const(pending()))
        p.wait();
    pending().clear();
    cache().clear();
}

} // namespace CardsLib::CardPainter
