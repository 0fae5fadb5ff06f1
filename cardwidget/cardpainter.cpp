// SPDX-License-Identifier: MIT
// cardpainter.cpp: faces and backs drawn from the deck's SVG, and the images kept of them.
#include "cardwidget/cardpainter.h"

#include "game/cardidentity.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <cmath>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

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
        if (m_renderer)
            return;
        m_renderer = std::make_unique<QSvgRenderer>(QStringLiteral(":/pavinto/deck/pavinto-deck.svg"));
        // Read ahead on a thread of its own, it is drawn with on the window's.
        if (QCoreApplication *app = QCoreApplication::instance())
            m_renderer->moveToThread(app->thread());
    }

    std::mutex m_mutex;
    std::unique_ptr<QSvgRenderer> m_renderer;
};

// Never destroyed: a reader started ahead may still be at it when the
// program ends.
Deck &deck()
{
    static Deck *d = new Deck;
    return *d;
}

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

void readDeckAhead()
{
    // A thread that cannot start leaves the deck to the first card drawn,
    // which waits only for a reader that holds the deck, never for one that
    // may not have started.
    try {
        std::thread([] { deck().load(); }).detach();
    } catch (const std::system_error &) {
    }
}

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

Images::Kept withOpaqueParts(QImage img)
{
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
    return Images::Kept{std::move(img), lines ? QRect(0, top, w, lines) : QRect(),
                        columns ? QRect(left, 0, columns, h) : QRect()};
}

} // namespace

template<typename Render>
const Images::Kept &Images::image(const Key &key, Render render)
{
    if (key.dpr != m_ratio) {
        m_kept.clear();
        m_ratio = key.dpr;
    }
    auto it = m_kept.constFind(key);
    if (it == m_kept.constEnd())
        it = m_kept.insert(key, withOpaqueParts(render()));
    return *it;
}

const Images::Kept &Images::keptFace(int rank, int suit, QSize size, qreal dpr)
{
    const Key key{knownFace(rank, suit) ? 1 + suit * 13 + rank - 1 : -1, size, 0, dpr};
    return image(key, [&] { return renderFace(rank, suit, size, dpr); });
}

const Images::Kept &Images::keptBack(QSize size, qreal dpr, const QImage &picture)
{
    const Key key{0, size, picture.isNull() ? 0 : picture.cacheKey(), dpr};
    return image(key, [&] { return renderBack(size, dpr, picture); });
}

} // namespace CardsLib::CardPainter
