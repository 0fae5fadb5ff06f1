// SPDX-License-Identifier: MIT
// tst_felt.cpp: the felt is the lit gradient with its grain, and any piece of it is that piece of the whole.
#include "app/felt.h"

#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QTest>

#include <algorithm>

namespace {

QImage canvas(QSize size, qreal dpr)
{
    QImage img(qCeil(size.width() * dpr), qCeil(size.height() * dpr), QImage::Format_RGB32);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::black);
    return img;
}

QImage wholeFelt(QSize size, qreal dpr)
{
    Felt felt;
    felt.setGeometry(size, dpr);
    QImage img = canvas(size, dpr);
    QPainter p(&img);
    felt.paint(p, QRect(QPoint(0, 0), size));
    return img;
}

// The device pixels a rectangle of the table touches.
QRect deviceOf(const QRect &r, qreal dpr)
{
    return QRect(QPoint(qFloor(r.left() * dpr), qFloor(r.top() * dpr)),
                 QPoint(qCeil((r.right() + 1) * dpr) - 1, qCeil((r.bottom() + 1) * dpr) - 1));
}

} // namespace

class FeltTest : public QObject
{
    Q_OBJECT

private slots:
    void isTheLitGradientWithGrain_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("dpr");
        QTest::newRow("1080p") << QSize(1920, 1022) << 1.0;
        QTest::newRow("ratio 1.5") << QSize(700, 480) << 1.5;
        QTest::newRow("4K at ratio 2") << QSize(1920, 1040) << 2.0;
        QTest::newRow("tall") << QSize(400, 900) << 1.0;
    }
    void isTheLitGradientWithGrain()
    {
        QFETCH(QSize, size);
        QFETCH(qreal, dpr);
        const QImage felt = wholeFelt(size, dpr);

        // The light as Qt's own radial gradient draws it.
        QImage light = canvas(size, dpr);
        {
            QPainter p(&light);
            const QRectF r(QPointF(0, 0), size);
            QRadialGradient g(QPointF(r.width() / 2, r.height() * 0.38), qMax(r.width(), r.height()) * 0.75);
            g.setColorAt(0, QColor(6, 120, 60));
            g.setColorAt(0.6, QColor(4, 108, 54));
            g.setColorAt(1, QColor(2, 98, 49));
            p.fillRect(r, g);
        }

        // Pixel by pixel the grain moves a channel by -1..2 (and a band's
        // edge may fall a pixel apart); over a block of 16 x 16 it averages
        // out to half a step above the light.
        const int block = 16;
        for (int by = 0; by + block <= felt.height(); by += block) {
            for (int bx = 0; bx + block <= felt.width(); bx += block) {
                double sum[3] = {0, 0, 0};
                for (int y = by; y < by + block; ++y) {
                    for (int x = bx; x < bx + block; ++x) {
                        const QRgb f = felt.pixel(x, y), l = light.pixel(x, y);
                        const int d[3] = {qRed(f) - qRed(l), qGreen(f) - qGreen(l), qBlue(f) - qBlue(l)};
                        for (int c = 0; c < 3; ++c) {
                            if (d[c] < -2 || d[c] > 3)
                                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3 off the light")
                                                         .arg(x).arg(y).arg(d[c])));
                            sum[c] += d[c];
                        }
                    }
                }
                for (double s : sum) {
                    const double mean = s / (block * block);
                    if (mean < 0 || mean > 1)
                        QFAIL(qPrintable(QStringLiteral("block at (%1, %2) is %3 off the light on average")
                                                 .arg(bx).arg(by).arg(mean)));
                }
            }
        }
    }

    // Painted in pieces at awkward places and a fractional ratio, the felt
    // is the whole felt: a repaint of a drag's rectangle leaves no seam.
    void piecesMakeTheWhole_data()
    {
        QTest::addColumn<qreal>("dpr");
        QTest::newRow("1") << 1.0;
        QTest::newRow("1.25") << 1.25;
        QTest::newRow("1.5") << 1.5;
        QTest::newRow("2") << 2.0;
    }
    void piecesMakeTheWhole()
    {
        QFETCH(qreal, dpr);
        const QSize size(1001, 613);
        const QImage whole = wholeFelt(size, dpr);
        Felt felt;
        felt.setGeometry(size, dpr);
        QImage pieces = canvas(size, dpr);
        {
            QPainter p(&pieces);
            // Across the light's middle column and its middle, and along
            // every edge.
            for (int x = 0; x < size.width(); x += 77)
                for (int y = 0; y < size.height(); y += 59)
                    felt.paint(p, QRect(x, y, 77, 59));
        }
        QCOMPARE(pieces, whole);
        QImage one = canvas(size, dpr);
        one.fill(Qt::black);
        {
            QPainter p(&one);
            felt.paint(p, QRect(491, 223, 37, 41));
        }
        const QRect device = deviceOf(QRect(491, 223, 37, 41), dpr);
        QCOMPARE(one.copy(device), whole.copy(device));
        QCOMPARE(felt.pixel(device.x(), device.y()) | 0xff000000u, whole.pixel(device.topLeft()));
    }

    // A drag repaints a card's rectangle a step on from the last one, in
    // every direction, up against the table's edges and now and then less
    // of it: each repaint is the whole felt's, however much of it was kept
    // from the steps before.
    void followsADrag_data()
    {
        QTest::addColumn<qreal>("dpr");
        QTest::newRow("1") << 1.0;
        QTest::newRow("1.5") << 1.5;
        QTest::newRow("2") << 2.0;
    }
    void followsADrag()
    {
        QFETCH(qreal, dpr);
        const QSize size(601, 413);
        const QImage whole = wholeFelt(size, dpr);
        Felt felt;
        felt.setGeometry(size, dpr);
        QImage painted = canvas(size, dpr);
        QPainter p(&painted);
        QRect card(300, 150, 72, 96);
        const QPoint steps[] = {{4, 2}, {4, -2}, {-4, 2}, {-4, -2}, {-13, 0}, {0, 11}, {17, -9}, {-40, -25}};
        for (int lap = 0; lap < 3; ++lap) {
            for (const QPoint step : steps) {
                for (int i = 0; i < 30; ++i) {
                    QRect next = card.translated(step * (lap + 1));
                    // Held part way over the edges, as the table's frame holds a card.
                    next.moveTo(std::clamp(next.left(), -40, size.width() - 30),
                                std::clamp(next.top(), -50, size.height() - 40));
                    QRect dirty = (card | next) & QRect(QPoint(0, 0), size);
                    // What the cards above leave of a repaint is now and then smaller.
                    if (i % 3 == 1)
                        dirty.adjust(9, 0, -20, -10);
                    card = next;
                    painted.fill(Qt::black);
                    felt.paint(p, dirty);
                    const QRect device = deviceOf(dirty, dpr) & whole.rect();
                    if (painted.copy(device) != whole.copy(device))
                        QFAIL(qPrintable(QStringLiteral("lap %1, step (%2,%3): the felt at %4,%5 %6x%7 is not the whole's")
                                                 .arg(lap).arg(step.x()).arg(step.y()).arg(dirty.x())
                                                 .arg(dirty.y()).arg(dirty.width()).arg(dirty.height())));
                }
            }
        }
    }

    // Written straight into an image (a window's backing store is one, its
    // widgets' painters moved to their places), the felt is what a painter
    // draws of it anywhere else.
    void writtenAsDrawn_data()
    {
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("1") << 1.0 << QPoint(0, 0);
        QTest::newRow("1 moved") << 1.0 << QPoint(13, 7);
        QTest::newRow("1.5") << 1.5 << QPoint(0, 0);
        QTest::newRow("2 moved") << 2.0 << QPoint(5, 19);
    }
    void writtenAsDrawn()
    {
        QFETCH(qreal, dpr);
        QFETCH(QPoint, at);
        const QSize size(1001, 613);
        Felt felt;
        felt.setGeometry(size, dpr);
        // A painter with a clip of its own is drawn through.
        QImage drawn = canvas(size, dpr);
        {
            QPainter p(&drawn);
            p.setClipRect(QRect(QPoint(0, 0), size));
            felt.paint(p, QRect(QPoint(0, 0), size));
        }
        QImage written = canvas(size + QSize(at.x(), at.y()), dpr);
        {
            QPainter p(&written);
            p.translate(at);
            felt.paint(p, QRegion(QRect(QPoint(0, 0), size)) - QRect(200, 100, 300, 200));
            felt.paint(p, QRect(200, 100, 300, 200));
        }
        const QRect device(at * dpr, drawn.size());
        QCOMPARE(written.copy(device), drawn);
        if (!at.isNull())
            QCOMPARE(written.pixel(device.topLeft() - QPoint(1, 1)), qRgb(0, 0, 0));
    }
};

QTEST_MAIN(FeltTest)
#include "tst_felt.moc"
