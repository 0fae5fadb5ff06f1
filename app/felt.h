// SPDX-License-Identifier: MIT
// felt.h: the table's felt, drawn where it is uncovered instead of kept as an image of the window.
#pragma once

#include <QRect>
#include <QRegion>
#include <QSize>

#include <vector>

class QPainter;

// A pool of light in the middle of the table falling off to the edges, with
// a faint grain. The light is a few dozen colour bands, and each band's
// colour with the grain is kept as a small tile, so that a line of felt is a
// few copies out of the tiles; what is kept in memory does not grow with the
// window, and nothing of the felt painted is kept.
class Felt
{
public:
    // For a table of `size` device-independent pixels painted at `dpr`
    // device pixels to one, with cards `grow` times their size at 1.
    void setGeometry(QSize size, qreal dpr, double grow = 1);

    // Paints the device pixels of `region` (device-independent pixels) with
    // a painter that is at the table's origin and draws at the ratio given to
    // setGeometry(). Every pixel has the same colour whichever region it is
    // painted with.
    void paint(QPainter &painter, const QRegion &region);
    void paint(QPainter &painter, const QRect &rect);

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
};
