// SPDX-License-Identifier: MIT
// cardpainter.cpp: faces and backs drawn from the deck's SVG, and the images kept of them.
#include "cardwidget/cardpainter.h"

#include "cardwidget/cardcache.h"

#include "game/cardidentity.h"

#include <QCryptographicHash>
#include <QFile>
#include <QResource>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace CardsLib::CardPainter {

namespace {

// The deck's cards are 72 x 96 units, the card's own size at 15 twips a
// pixel, and are scaled to whatever the widget really is.
constexpr qreal DesignW = 72;
constexpr qreal DesignH = 96;

const QString DeckPath = QStringLiteral(":/pavinto/deck/pavinto-deck.svg");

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
        QFile file(DeckPath);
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

// Never destroyed: its renderers are left to the program's end.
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
    // One pass, line by line: a line is opaque when all its pixels are, a
    // column when it is in every line.
    std::vector<char> lineOpaque(static_cast<size_t>(h)), columnOpaque(static_cast<size_t>(w), 1);
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        char all = 1;
        for (int x = 0; x < w; ++x) {
            const char opaque = qAlpha(line[x]) == 255;
            all &= opaque;
            columnOpaque[size_t(x)] &= opaque;
        }
        lineOpaque[size_t(y)] = all;
    }
    const auto [top, lines] = longestRun(h, [&](int y) { return lineOpaque[size_t(y)] != 0; });
    const auto [left, columns] = longestRun(w, [&](int x) { return columnOpaque[size_t(x)] != 0; });
    return Images::Kept{std::move(img), lines ? QRect(0, top, w, lines) : QRect(),
                        columns ? QRect(left, 0, columns, h) : QRect()};
}

// A card as the kept images number it: 0 the back, 1..52 the faces suit by
// suit, -1 a face the deck does not know.
int faceNumber(int rank, int suit)
{
    return knownFace(rank, suit) ? 1 + suit * 13 + rank - 1 : -1;
}

QImage renderNumbered(int face, QSize size, qreal dpr)
{
    return face == 0 ? renderBack(size, dpr, QImage()) : renderFace((face - 1) % 13 + 1, (face - 1) / 13, size, dpr);
}

} // namespace

Images::Images() = default;
Images::~Images() = default;

void Images::keepOnDisk(const QString &dir)
{
    m_disk = std::make_unique<DiskCache>(dir, deckIdentity(), [](int face, QSize size, qreal dpr) {
        return withOpaqueParts(renderNumbered(face, size, dpr));
    });
}

template<typename Render>
const Images::Kept &Images::image(const Key &key, Render render)
{
    if (key.dpr != m_ratio) {
        m_kept.clear();
        m_ratio = key.dpr;
    }
    auto it = m_kept.constFind(key);
    if (it != m_kept.constEnd())
        return *it;
    // Only the deck's own images are kept on disk, not a picture's.
    const bool disk = m_disk && key.face >= 0 && key.picture == 0;
    std::optional<Kept> read;
    if (disk)
        read = m_disk->read(key.face, key.size, key.dpr);
    if (!read) {
        read = withOpaqueParts(render());
        if (disk)
            m_disk->keep(key.face, key.size, key.dpr, *read);
    }
    return *m_kept.insert(key, std::move(*read));
}

const Images::Kept &Images::keptFace(int rank, int suit, QSize size, qreal dpr)
{
    const Key key{faceNumber(rank, suit), size, 0, dpr};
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

QByteArray deckIdentity()
{
    // The resource's bytes as stored, compressed or not: no need to unpack
    // the deck for a start that finds its cards on disk.
    const QResource resource(DeckPath);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(resource.data()), resource.size()));
    hash.addData(QByteArrayView(qVersion()));
    // Raised whenever a card is drawn otherwise than from the deck as it is.
    hash.addData(QByteArrayView("drawn 1"));
    return hash.result().toHex().left(16);
}

} // namespace CardsLib::CardPainter
