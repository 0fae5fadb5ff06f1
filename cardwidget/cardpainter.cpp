// SPDX-License-Identifier: MIT
// cardpainter.cpp: faces and backs drawn from the deck's SVG, and the images kept of them.
#include "cardwidget/cardpainter.h"

#include "game/cardidentity.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <map>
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

// The deck is one SVG of 53 cards, of which a new game shows eight: it is
// cut into one small document per card, the card's group and the shared
// pieces it uses, each parsed when its card is first drawn. A card draws
// from its document exactly as from the whole deck. A renderer is not to be
// shared between threads, so each draws for one thread at a time.
class Deck
{
public:
    // Reads and cuts the deck, as the first card drawn would.
    void load()
    {
        const std::lock_guard<std::mutex> lock(m_cutMutex);
        if (!m_isCut)
            cut();
    }
    void render(QPainter &p, const QString &element, QSize size)
    {
        {
            const std::lock_guard<std::mutex> lock(m_cutMutex);
            if (!m_isCut)
                cut();
        }
        const auto card = m_wholeOnly ? m_cards.end() : m_cards.find(element);
        const bool own = card != m_cards.end();
        Piece &piece = own ? card->second : m_whole;
        const std::lock_guard<std::mutex> lock(piece.mutex);
        if (!piece.renderer)
            piece.renderer = std::make_unique<QSvgRenderer>(own ? document(piece.range) : m_text);
        piece.renderer->render(&p, element, QRectF(QPointF(0, 0), QSizeF(size)));
    }

    // Not while another thread draws.
    void forget(bool wholeOnly)
    {
        const std::lock_guard<std::mutex> lock(m_cutMutex);
        m_whole.renderer.reset();
        m_cards.clear();
        m_defs.clear();
        m_text.clear();
        m_isCut = false;
        m_wholeOnly = wholeOnly;
    }

private:
    struct Range
    {
        qsizetype from = 0, to = 0;
    };
    struct Piece
    {
        Range range;
        std::mutex mutex;
        std::unique_ptr<QSvgRenderer> renderer;
    };
    struct Element
    {
        QByteArray id;
        qsizetype from;
        bool defs;
    };

    // Finds the root's children, the cards, and those of its <defs>, the
    // pieces they use, by their ids. Beside the prologue and comments, the
    // file holds nothing but tags.
    void cut()
    {
        m_isCut = true;
        m_headEnd = 0;
        QFile file(QStringLiteral(":/pavinto/deck/pavinto-deck.svg"));
        if (file.open(QIODevice::ReadOnly))
            m_text = file.readAll();
        const QByteArray &t = m_text;
        std::vector<Element> open;
        for (qsizetype at = t.indexOf('<'); at >= 0 && at + 1 < t.size(); at = t.indexOf('<', at)) {
            const char second = t[at + 1];
            if (second == '?' || second == '!') {
                at = t.indexOf(second == '!' && QByteArrayView(t).sliced(at).startsWith("<!--") ? "-->" : ">", at);
                if (at < 0)
                    break;
                continue;
            }
            const qsizetype end = tagEnd(t, at);
            if (end < 0)
                break;
            if (second != '/') {
                if (open.empty())
                    m_headEnd = end + 1;
                const QByteArrayView tag(t.constData() + at, end - at);
                open.push_back({attribute(tag, " id=\""), at, tag.startsWith("<defs")});
            }
            if (second == '/' || t[end - 1] == '/') {
                if (open.empty())
                    break;
                close(open, end + 1);
                open.pop_back();
            }
            at = end + 1;
        }
    }

    // Keeps the place of an element that ends at `to` when it is a card or
    // a piece of the <defs>.
    void close(const std::vector<Element> &open, qsizetype to)
    {
        const Element &e = open.back();
        if (e.id.isEmpty())
            return;
        if (open.size() == 2)
            m_cards[QString::fromLatin1(e.id)].range = Range{e.from, to};
        else if (open.size() == 3 && open[1].defs)
            m_defs.emplace(e.id, Range{e.from, to});
    }

    static qsizetype tagEnd(const QByteArray &t, qsizetype at)
    {
        char quote = 0;
        for (qsizetype i = at + 1; i < t.size(); ++i) {
            const char c = t[i];
            if (quote)
                quote = c == quote ? 0 : quote;
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
                return i;
        }
        return -1;
    }

    static QByteArray attribute(QByteArrayView tag, QByteArrayView name)
    {
        const qsizetype i = tag.indexOf(name);
        if (i < 0)
            return {};
        const qsizetype from = i + name.size();
        const qsizetype j = tag.indexOf('"', from);
        return j < 0 ? QByteArray() : tag.sliced(from, j - from).toByteArray();
    }

    // The ids a part of the text refers to, as "#id" in a link or a url().
    void referred(Range r, std::vector<QByteArray> &ids) const
    {
        const QByteArrayView part(m_text.constData() + r.from, r.to - r.from);
        for (qsizetype i = part.indexOf('#'); i >= 0; i = part.indexOf('#', i + 1)) {
            if (i == 0 || (part[i - 1] != '"' && part[i - 1] != '('))
                continue;
            qsizetype j = i + 1;
            while (j < part.size() && part[j] != '"' && part[j] != ')')
                ++j;
            ids.push_back(part.sliced(i + 1, j - i - 1).toByteArray());
        }
    }

    // The prologue and the root's tag, the pieces the card uses, in the
    // deck's order, and the card.
    QByteArray document(Range card) const
    {
        std::vector<Range> used;
        std::vector<QByteArray> ids;
        referred(card, ids);
        while (!ids.empty()) {
            const auto d = m_defs.find(ids.back());
            ids.pop_back();
            if (d == m_defs.end()
                || std::any_of(used.begin(), used.end(), [&](Range r) { return r.from == d->second.from; }))
                continue;
            used.push_back(d->second);
            referred(d->second, ids);
        }
        std::sort(used.begin(), used.end(), [](Range a, Range b) { return a.from < b.from; });
        QByteArray doc = m_text.left(m_headEnd);
        doc += "<defs>";
        for (Range r : used)
            doc += m_text.mid(r.from, r.to - r.from);
        doc += "</defs>";
        doc += m_text.mid(card.from, card.to - card.from);
        doc += "</svg>";
        return doc;
    }

    std::mutex m_cutMutex;
    bool m_isCut = false;
    QByteArray m_text;
    qsizetype m_headEnd = 0;
    std::map<QByteArray, Range> m_defs;
    std::map<QString, Piece> m_cards;
    Piece m_whole;
    bool m_wholeOnly = false;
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

void drawWholePixels(QPainter &p, const QRect &target, int n, const QImage &image, QPoint from)
{
    const QRect source(from, target.size() * n);
    if (n == 1) {
        p.drawImage(target, image, source);
        return;
    }
    const QTransform was = p.transform();
    p.setTransform(QTransform::fromScale(1.0 / n, 1.0 / n), true);
    p.drawImage(QRect(target.topLeft() * n, source.size()), image, source);
    p.setTransform(was);
}

void forgetDeck(bool whole)
{
    deck().forget(whole);
}

} // namespace CardsLib::CardPainter
