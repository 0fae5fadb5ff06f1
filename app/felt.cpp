// SPDX-License-Identifier: MIT
// felt.cpp: the table's felt, drawn where it is uncovered instead of kept as an image of the window.
#include "app/felt.h"

#include <QImage>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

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

// Out of line, so that a piece of a band's tile is copied by the C library's
// copy: inline, the compiler makes a string instruction of it, whose start-up
// costs more than these pieces of at most a tile's width take to copy.
Q_NEVER_INLINE void copyPixels(unsigned *to, const unsigned *from, size_t count)
{
    std::memcpy(to, from, count * sizeof(unsigned));
}

// At most this many device pixels are drawn into the scratch line buffer
// before it is blitted.
constexpr int ScratchPixels = 16384;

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
            copyPixels(out + (from - x0), line + g, size_t(n));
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

void Felt::paint(QPainter &painter, const QRegion &region)
{
    const QTransform was = painter.transform();
    // One unit a device pixel, so that each piece is a plain blit.
    painter.setTransform(QTransform::fromScale(1 / m_dpr, 1 / m_dpr), true);
    for (const QRect &r : region)
        paintLines(painter, deviceRect(r));
    painter.setTransform(was);
}

void Felt::paint(QPainter &painter, const QRect &rect)
{
    paint(painter, QRegion(rect));
}

void Felt::paintLines(QPainter &painter, const QRect &device)
{
    if (device.isEmpty())
        return;
    const int w = device.width();
    const int rows = std::max(1, ScratchPixels / w);
    // Grown only: a vector grown again clears what it grew by.
    if (const size_t need = size_t(w) * size_t(std::min(rows, device.height())); m_scratch.size() < need)
        m_scratch.resize(need);
    int near = 0;
    for (int y = device.top(); y <= device.bottom(); y += rows) {
        const int h = std::min(rows, device.bottom() + 1 - y);
        for (int i = 0; i < h; ++i)
            fillLine(m_scratch.data() + size_t(i) * size_t(w), y + i, device.left(), device.right() + 1, near);
        // Every pixel of the felt is opaque: as RGB32 the piece is copied,
        // not blended, onto a device of the same format.
        const QImage piece(reinterpret_cast<const uchar *>(m_scratch.data()), w, h, w * 4, QImage::Format_RGB32);
        painter.drawImage(QPoint(device.left(), y), piece);
    }
}
