// SPDX-License-Identifier: MIT
// felt.cpp: the table's felt, drawn where it is uncovered instead of kept as an image of the window.
#include "app/felt.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <QtMath>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace {

// The light's colours from its middle (0) out to its rim (1) and beyond.
struct Stop
{
    double at;
    int red, green, blue;
};
constexpr std::array<Stop, 3> Light{{{0, 6, 120, 60}, {0.6, 4, 108, 54}, {1, 2, 98, 49}}};

// The grain: every channel of a pixel moves by -1, 0, 1 or 2, repeating
// every GrainWidth device pixels across and GrainHeight down, too faint for
// the repeat to show. Each
// entry is the step plus one, in all three channels, so that it adds to a
// band's colour less one without a carry.
// Powers of two; wide, so that a line of felt is few copies, and low, so
// that a band's tile is small.
constexpr int GrainWidth = 128;
constexpr int GrainHeight = 64;

const std::array<unsigned, GrainWidth * GrainHeight> &grain()
{
    static const auto tile = [] {
        std::array<unsigned, GrainWidth * GrainHeight> t{};
        std::uint32_t seed = 0x9e3779b9u;
        for (unsigned &g : t) {
            seed = seed * 1664525u + 1013904223u;
            g = (seed >> 30) * 0x010101u; // the step plus one: 0..3
        }
        return t;
    }();
    return tile;
}

// At most this many device pixels are drawn into the scratch line buffer
// before it is blitted.
constexpr int ScratchPixels = 16384;

// The felt kept about the last small repaint: this far around it, and no
// more than this many pixels a unit of ratio and of the cards' growth
// squared, about a row of cards.
constexpr int NearbyMargin = 32;
constexpr double NearbyPixels = 40000;

// A whole repaint is shared out in pieces of this many lines; below this
// many device pixels one thread does it all.
constexpr int PieceLines = 32;
constexpr qint64 SharedPixels = 512 * 512;

int channel(double t, int Stop::*c)
{
    if (t <= Light.front().at)
        return Light.front().*c;
    for (size_t i = 1; i < Light.size(); ++i) {
        if (t <= Light[i].at) {
            const Stop &a = Light[i - 1], &b = Light[i];
            return int(std::lround(a.*c + (b.*c - a.*c) * (t - a.at) / (b.at - a.at)));
        }
    }
    return Light.back().*c;
}

} // namespace

void Felt::setGeometry(QSize size, qreal dpr, double grow)
{
    m_grow = grow;
    if (size == m_size && dpr == m_dpr)
        return;
    m_size = size;
    m_dpr = dpr;
    m_nearbyRect = QRect();
    m_centreX = size.width() * dpr / 2;
    m_centreY = size.height() * 0.38 * dpr;
    const double radius = std::max(size.width(), size.height()) * 0.75 * dpr;

    // Where a channel's rounded value steps, along the radius.
    std::vector<double> steps;
    for (size_t i = 1; i < Light.size(); ++i) {
        const Stop &a = Light[i - 1], &b = Light[i];
        for (int Stop::*c : {&Stop::red, &Stop::green, &Stop::blue}) {
            const int from = a.*c, to = b.*c;
            for (int v = std::min(from, to); v < std::max(from, to); ++v)
                steps.push_back(a.at + (v + 0.5 - from) / double(to - from) * (b.at - a.at));
        }
    }
    std::sort(steps.begin(), steps.end());
    steps.erase(std::unique(steps.begin(), steps.end()), steps.end());

    m_bounds2.clear();
    m_base.clear();
    for (size_t k = 0; k <= steps.size(); ++k) {
        const double inner = k == 0 ? 0 : steps[k - 1];
        const double outer = k == steps.size() ? std::max(1.0, inner) : steps[k];
        const double t = (inner + outer) / 2;
        m_base.push_back(qRgb(channel(t, &Stop::red) - 1, channel(t, &Stop::green) - 1,
                              channel(t, &Stop::blue) - 1));
        if (k < steps.size())
            m_bounds2.push_back((steps[k] * radius) * (steps[k] * radius));
    }

    // Each band's colour with the grain on it, one tile a band, made once:
    // a line of felt is then a few copies out of them. About 38 bands of
    // 32 KB, whatever the window's size.
    const size_t tile = size_t(GrainWidth) * GrainHeight;
    if (m_tiles.size() != m_base.size() * tile) {
        m_tiles.resize(m_base.size() * tile);
        const unsigned *g = grain().data();
        for (size_t b = 0; b < m_base.size(); ++b) {
            unsigned *out = m_tiles.data() + b * tile;
            const unsigned base = m_base[b];
            for (size_t i = 0; i < tile; ++i)
                out[i] = base + g[i];
        }
    }
}

int Felt::band(double d2, int near) const
{
    // A neighbour's band is almost always this pixel's or next to it.
    const int count = int(m_bounds2.size());
    int b = std::clamp(near, 0, count);
    while (b < count && m_bounds2[size_t(b)] <= d2)
        ++b;
    while (b > 0 && m_bounds2[size_t(b - 1)] > d2)
        --b;
    return b;
}

namespace {

// The library's copy, which a compiler would otherwise inline as a string
// move, several times slower for runs of a few hundred bytes.
void *(*volatile copyPixels)(void *, const void *, size_t) = std::memcpy;

// floor and ceil without a call into the maths library, which a build for
// a plain x86-64 makes of std::floor.
int floorInt(double v)
{
    const int i = int(v);
    return i > v ? i - 1 : i;
}

int ceilInt(double v)
{
    const int i = int(v);
    return i < v ? i + 1 : i;
}

} // namespace

// Device pixels x0..x1 of line y. The distance only falls towards the
// light's middle column and only rises beyond it, so each side is a few
// runs of one band, whose ends are found from the square root and then
// settled by the same comparison every pixel is judged by.
void Felt::fillLine(unsigned *out, int y, int x0, int x1, int &near) const
{
    const double dy = y + 0.5 - m_centreY;
    const double dy2 = dy * dy;
    const size_t tileLine = size_t(y & (GrainHeight - 1)) * GrainWidth;
    auto run = [&](int from, int to, int band) {
        const unsigned *line = m_tiles.data() + size_t(band) * GrainWidth * GrainHeight + tileLine;
        while (from < to) {
            const int g = from & (GrainWidth - 1);
            const int n = std::min(to - from, GrainWidth - g);
            copyPixels(out + (from - x0), line + g, size_t(n) * sizeof(unsigned));
            from += n;
        }
    };
    // The first column right of the middle, where the distance starts to rise.
    const int middle = ceilInt(m_centreX - 0.5);
    int x = x0;
    const int leftEnd = std::min(x1, middle);
    if (x < leftEnd) {
        int b = near = band(distance2(x, dy2), near);
        while (true) {
            int end = leftEnd;
            if (b > 0) {
                // The run lasts while the distance stays at or above bound b-1.
                const double bound = m_bounds2[size_t(b - 1)];
                if (bound > dy2) {
                    const double s = std::sqrt(bound - dy2);
                    int e = std::clamp(floorInt(m_centreX - s - 0.5) + 1, x + 1, leftEnd);
                    while (e > x + 1 && distance2(e - 1, dy2) < bound)
                        --e;
                    while (e < leftEnd && distance2(e, dy2) >= bound)
                        ++e;
                    end = e;
                }
            }
            run(x, end, b);
            x = end;
            if (x >= leftEnd)
                break;
            b = band(distance2(x, dy2), b - 1);
        }
    }
    if (x < x1) {
        int b = band(distance2(x, dy2), x == x0 ? near : 0);
        if (x == x0)
            near = b;
        while (true) {
            int end = x1;
            if (size_t(b) < m_bounds2.size()) {
                // The run lasts until the distance reaches bound b.
                const double bound = m_bounds2[size_t(b)];
                const double s = bound > dy2 ? std::sqrt(bound - dy2) : 0;
                int e = std::clamp(ceilInt(m_centreX + s - 0.5), x + 1, x1);
                while (e > x + 1 && distance2(e - 1, dy2) >= bound)
                    --e;
                while (e < x1 && distance2(e, dy2) < bound)
                    ++e;
                end = e;
            }
            run(x, end, b);
            x = end;
            if (x >= x1)
                break;
            b = band(distance2(x, dy2), b + 1);
        }
    }
}

unsigned Felt::pixel(int x, int y) const
{
    unsigned c = 0;
    int near = 0;
    fillLine(&c, y, x, x + 1, near);
    return c;
}

QRect Felt::deviceRect(const QRect &rect) const
{
    const QRect device(QPoint(floorInt(rect.left() * m_dpr), floorInt(rect.top() * m_dpr)),
                       QPoint(ceilInt((rect.right() + 1) * m_dpr) - 1, ceilInt((rect.bottom() + 1) * m_dpr) - 1));
    return device.intersected(QRect(0, 0, qCeil(m_size.width() * m_dpr), qCeil(m_size.height() * m_dpr)));
}

namespace {

// The formats whose pixels the felt writes as they are.
bool writable(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
            || format == QImage::Format_ARGB32_Premultiplied;
}

// Threads of the felt's own, so that images being drawn ahead on the
// application's pool never hold up a repaint.
QThreadPool *feltPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 7));
        return p;
    }();
    return pool;
}

// Pieces of work taken by whichever thread is free: the painting thread
// takes them too, and waits only for pieces already being done, never for
// a helper that has not started yet.
struct Share
{
    std::function<void(const QRect &)> fill;
    std::vector<QRect> pieces;
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable allDone;
    size_t done = 0;

    void work()
    {
        size_t finished = 0;
        for (size_t i; (i = next.fetch_add(1)) < pieces.size();) {
            fill(pieces[i]);
            ++finished;
        }
        if (finished == 0)
            return;
        const std::lock_guard<std::mutex> lock(mutex);
        done += finished;
        if (done == pieces.size())
            allDone.notify_all();
    }
};

} // namespace

// The image a painter draws into and where, in its pixels, the painter's
// origin lies, when the felt can be written there directly: a 32-bit image
// and a painter that only moves by whole device pixels and clips and blends
// nothing of its own. A widget's painter on a raster window draws into the
// window's backing store, so that a repaint of the table is one pass over
// its pixels instead of two, one into a scratch line and one to copy it.
std::optional<Felt::Target> Felt::directTarget(QPainter &painter)
{
    QPaintEngine *engine = painter.paintEngine();
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image || painter.hasClipping() || painter.opacity() != 1
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    auto *image = static_cast<QImage *>(device);
    if (!writable(image->format()))
        return std::nullopt;
    const QTransform t = painter.deviceTransform();
    const int dx = qRound(t.dx()), dy = qRound(t.dy());
    if (t.type() > QTransform::TxTranslate || qAbs(t.dx() - dx) > 1e-9 || qAbs(t.dy() - dy) > 1e-9)
        return std::nullopt;
    return Target{image, QPoint(dx, dy)};
}

void Felt::fillImage(QImage &image, QPoint offset, const std::vector<QRect> &device) const
{
    // The buffer the painter itself draws into: not detached from whatever
    // shares it, as scanLine() would.
    uchar *const bits = const_cast<uchar *>(image.constBits());
    const qsizetype stride = image.bytesPerLine();
    const QRect bounds = image.rect().translated(-offset);
    auto fill = [this, bits, stride, offset](const QRect &r) {
        int near = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto *line = reinterpret_cast<unsigned *>(bits + (y + offset.y()) * stride) + offset.x() + r.left();
            fillLine(line, y, r.left(), r.right() + 1, near);
        }
    };
    qint64 pixels = 0;
    std::vector<QRect> rects;
    for (const QRect &d : device) {
        const QRect r = d.intersected(bounds);
        if (!r.isEmpty()) {
            rects.push_back(r);
            pixels += qint64(r.width()) * r.height();
        }
    }
    QThreadPool *pool = pixels >= SharedPixels ? feltPool() : nullptr;
    if (!pool) {
        for (const QRect &r : rects)
            fill(r);
        return;
    }
    auto share = std::make_shared<Share>();
    share->fill = fill;
    for (const QRect &r : rects)
        for (int y = r.top(); y <= r.bottom(); y += PieceLines)
            share->pieces.emplace_back(r.left(), y, r.width(), std::min(PieceLines, r.bottom() + 1 - y));
    const int helpers = std::min<int>(pool->maxThreadCount(), int(share->pieces.size()) - 1);
    for (int i = 0; i < helpers; ++i)
        pool->start([share] { share->work(); });
    share->work();
    std::unique_lock<std::mutex> lock(share->mutex);
    share->allDone.wait(lock, [&] { return share->done == share->pieces.size(); });
}

void Felt::paint(QPainter &painter, const QRect &rect)
{
    paint(painter, QRegion(rect));
}

void Felt::paint(QPainter &painter, const QRegion &region)
{
    paint(painter, std::vector<QRect>(region.begin(), region.end()));
}

void Felt::paint(QPainter &painter, const std::vector<QRect> &rects)
{
    painter.save();
    // One unit a device pixel, so that each piece is a plain blit.
    painter.scale(1 / m_dpr, 1 / m_dpr);
    draw(directTarget(painter), &painter, rects);
    painter.restore();
}

bool Felt::paintInto(QPaintDevice &device, QPoint offset, const std::vector<QRect> &rects)
{
    // At a fractional ratio the system clip, not these rectangles, says
    // which pixels are a repaint's.
    if (m_dpr != std::floor(m_dpr) || device.devType() != QInternal::Image)
        return false;
    auto &image = static_cast<QImage &>(device);
    if (!writable(image.format()))
        return false;
    draw(Target{&image, offset}, nullptr, rects);
    return true;
}

void Felt::draw(const std::optional<Target> &target, QPainter *painter, const std::vector<QRect> &rects)
{
    QRect logical;
    for (const QRect &r : rects)
        logical |= r;
    const QRect bounds = deviceRect(logical);
    if (bounds.isEmpty())
        return;
    const int margin = qCeil(NearbyMargin * m_dpr);
    const QRect nearby = deviceRect(logical.adjusted(-margin, -margin, margin, margin));
    const double most = NearbyPixels * m_dpr * m_dpr * m_grow * m_grow;
    if (double(nearby.width()) * nearby.height() <= most) {
        // A drag repaints a card's rectangle a few pixels on from the last
        // one: the felt about it is drawn once for several steps. What the
        // cards above leave of a repaint varies in size, and the felt kept
        // stays as large as the larger ones, so that it can move with the
        // drag, but not as large as a repaint of another size altogether.
        if (!m_nearbyRect.contains(bounds)) {
            const QSize grown = m_nearby.size().expandedTo(nearby.size());
            const double area = double(grown.width()) * grown.height();
            const bool keep = area <= most && area <= 2.0 * nearby.width() * nearby.height();
            QRect place(QPoint(0, 0), keep ? grown : nearby.size());
            place.moveCenter(nearby.center());
            const QRect table = deviceRect(QRect(QPoint(0, 0), m_size));
            place.moveLeft(std::max(table.left(), std::min(place.left(), table.right() + 1 - place.width())));
            place.moveTop(std::max(table.top(), std::min(place.top(), table.bottom() + 1 - place.height())));
            moveNearby(place & table);
        }
        // A drag step repaints the felt in a dozen small pieces about the
        // cards: copied line by line into the window's own pixels where it
        // can be, as a painter's call for each costs more than the copy.
        if (target && m_dpr == std::floor(m_dpr))
            copyNearby(*target, rects);
        else
            for (const QRect &r : rects) {
                const QRect d = deviceRect(r);
                painter->drawImage(d.topLeft(), m_nearby, d.translated(-m_nearbyRect.topLeft()));
            }
    } else if (target) {
        // Pieces written at once must not share a pixel, as the device
        // rectangles of neighbours can at a fractional ratio.
        QRegion device;
        for (const QRect &r : rects)
            device += deviceRect(r);
        fillImage(*target->image, target->offset, std::vector<QRect>(device.begin(), device.end()));
    } else {
        for (const QRect &r : rects)
            paintLines(*painter, deviceRect(r));
    }
}

void Felt::copyNearby(const Target &target, const std::vector<QRect> &rects) const
{
    uchar *const bits = const_cast<uchar *>(target.image->constBits());
    const qsizetype stride = target.image->bytesPerLine();
    const QRect bounds = target.image->rect().translated(-target.offset) & m_nearbyRect;
    const uchar *const kept = m_nearby.constBits();
    const qsizetype keptStride = m_nearby.bytesPerLine();
    for (const QRect &r : rects) {
        const QRect d = deviceRect(r) & bounds;
        if (d.isEmpty())
            continue;
        const size_t bytes = size_t(d.width()) * sizeof(unsigned);
        for (int y = d.top(); y <= d.bottom(); ++y)
            std::memcpy(bits + qsizetype(y + target.offset.y()) * stride + qsizetype(d.left() + target.offset.x()) * 4,
                        kept + (y - m_nearbyRect.top()) * keptStride + qsizetype(d.left() - m_nearbyRect.left()) * 4,
                        bytes);
    }
}

// The felt kept moves along with a drag: what it already holds of the new
// place is moved within the image, and only the strips it has not seen
// are drawn, a few columns and lines rather than the whole rectangle.
void Felt::moveNearby(const QRect &nearby)
{
    const QRect kept = m_nearby.size() == nearby.size() ? (m_nearbyRect & nearby) : QRect();
    if (m_nearby.size() != nearby.size())
        m_nearby = QImage(nearby.size(), QImage::Format_RGB32);
    uchar *const bits = m_nearby.bits();
    const qsizetype stride = m_nearby.bytesPerLine();
    auto line = [&](int y) { return reinterpret_cast<unsigned *>(bits + qsizetype(y - nearby.top()) * stride); };
    int near = 0, nearRight = 0;
    if (kept.isEmpty()) {
        for (int y = nearby.top(); y <= nearby.bottom(); ++y)
            fillLine(line(y), y, nearby.left(), nearby.right() + 1, near);
        m_nearbyRect = nearby;
        return;
    }
    // Lines are moved in the order that reads each before it is overwritten.
    const int dy = nearby.top() - m_nearbyRect.top(), dx = nearby.left() - m_nearbyRect.left();
    const size_t bytes = size_t(kept.width()) * sizeof(unsigned);
    auto move = [&](int y) {
        std::memmove(line(y) + (kept.left() - nearby.left()), line(y + dy) + (kept.left() - nearby.left()) + dx, bytes);
    };
    if (dy >= 0)
        for (int y = kept.top(); y <= kept.bottom(); ++y)
            move(y);
    else
        for (int y = kept.bottom(); y >= kept.top(); --y)
            move(y);
    for (int y = nearby.top(); y <= nearby.bottom(); ++y) {
        unsigned *out = line(y);
        if (y < kept.top() || y > kept.bottom()) {
            fillLine(out, y, nearby.left(), nearby.right() + 1, near);
            continue;
        }
        if (kept.left() > nearby.left())
            fillLine(out, y, nearby.left(), kept.left(), near);
        if (kept.right() < nearby.right())
            fillLine(out + (kept.right() + 1 - nearby.left()), y, kept.right() + 1, nearby.right() + 1, nearRight);
    }
    m_nearbyRect = nearby;
}

void Felt::paintLines(QPainter &painter, const QRect &device)
{
    if (device.isEmpty())
        return;
    const int w = device.width();
    const int rows = std::max(1, ScratchPixels / w);
    m_scratch.resize(size_t(w) * size_t(std::min(rows, device.height())));
    int near = 0;
    for (int y = device.top(); y <= device.bottom(); y += rows) {
        const int h = std::min(rows, device.bottom() + 1 - y);
        for (int i = 0; i < h; ++i)
            fillLine(m_scratch.data() + size_t(i) * size_t(w), y + i, device.left(), device.right() + 1, near);
        const QImage piece(reinterpret_cast<const uchar *>(m_scratch.data()), w, h, w * 4,
                           QImage::Format_RGB32);
        painter.drawImage(QPoint(device.left(), y), piece);
    }
}
