// SPDX-License-Identifier: MIT
// felt.h: the table's felt, drawn where it is uncovered instead of kept as an image of the window.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <optional>
#include <vector>

class QPainter;

// A pool of light in the middle of the table falling off to the edges, with
// a faint grain. The light is a few dozen colour bands, and each band's
// colour with the grain is kept as a small tile, so that a line of felt is a
// few copies out of the tiles; what is kept in memory does not grow with the
// window.
class Felt
{
public:
    // For a table of `size` device-independent pixels at the ratio `dpr`,
    // with cards `grow` times their size at 1.
    void setGeometry(QSize size, qreal dpr, double grow = 1);

    // Paints the device pixels of `region` (device-independent pixels) with
    // a painter that is at the table's origin. Every pixel has the same
    // colour whichever region it is painted with.
    void paint(QPainter &painter, const QRegion &region);
    void paint(QPainter &painter, const QRect &rect);
    // The same for rectangles that do not overlap.
    void paint(QPainter &painter, const std::vector<QRect> &rects);
    // The same straight into a window's own pixels, with the table's origin
    // `offset` device pixels in, where no painter is needed; false, and
    // nothing painted, at a fractional ratio or on anything but a 32-bit image.
    bool paintInto(QPaintDevice &device, QPoint offset, const std::vector<QRect> &rects);

    // The colour of one device pixel, as paint() leaves it.
    unsigned pixel(int x, int y) const;

private:
    // Squared distance from the light's centre to the middle of a device pixel.
    double distance2(int x, double dy2) const
    {
        const double dx = x + 0.5 - m_centreX;
        return dx * dx + dy2;
    }
    // The band of a pixel at squared distance d2, searched from band `near`.
    int band(double d2, int near) const;
    QRect deviceRect(const QRect &rect) const;
    void paintLines(QPainter &painter, const QRect &device);
    // Keeps the felt of `nearby` (device pixels) in m_nearby.
    void moveNearby(const QRect &nearby);
    // The image written into directly, and where the table's origin is in it.
    struct Target
    {
        QImage *image;
        QPoint offset;
    };
    // Paints with the painter, at one unit a device pixel, only where the
    // target cannot be written.
    void draw(const std::optional<Target> &target, QPainter *painter, const std::vector<QRect> &rects);
    void copyNearby(const Target &target, const std::vector<QRect> &rects) const;
    // The painter's own image when the felt can be written there directly.
    static std::optional<Target> directTarget(QPainter &painter);
    // Writes the device rectangles straight into `image`, `offset` device
    // pixels on; a large area is shared out among threads.
    void fillImage(QImage &image, QPoint offset, const std::vector<QRect> &device) const;
    // `near` carries the band of the line's first pixel on to the next line.
    void fillLine(unsigned *out, int y, int x0, int x1, int &near) const;

    QSize m_size;
    qreal m_dpr = 0;
    double m_grow = 1;
    double m_centreX = 0, m_centreY = 0;
    // A pixel at squared distance d2 lies in band k when k bounds are <= d2.
    std::vector<double> m_bounds2;
    std::vector<unsigned> m_base; // per band, the colour less one step of grain
    std::vector<unsigned> m_tiles; // per band, its colour with the grain, one grain tile
    std::vector<unsigned> m_scratch;
    // The felt about the last small repaint, in device pixels.
    QImage m_nearby;
    QRect m_nearbyRect;
};
