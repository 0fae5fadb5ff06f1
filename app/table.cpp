// SPDX-License-Identifier: MIT
// table.cpp: the felt, drawn once into a pixmap so that a drag repaints cheaply.
#include "app/table.h"

#include <QPainter>
#include <QPaintEvent>
#include <QRadialGradient>
#include <QtMath>

#include <cstdint>

namespace {

// A pool of light in the middle of the table falling off to the edges, with
// a faint grain that also breaks up the gradient's banding.
QPixmap drawFelt(QSize size, qreal dpr)
{
    // Rounded up, so that the last row and column of device pixels are felt too.
    QImage img(qCeil(size.width() * dpr), qCeil(size.height() * dpr), QImage::Format_RGB32);
    img.setDevicePixelRatio(dpr);
    QPainter p(&img);
    const QRectF r(QPointF(0, 0), size);
    QRadialGradient light(QPointF(r.width() / 2, r.height() * 0.38),
                          qMax(r.width(), r.height()) * 0.75);
    light.setColorAt(0, QColor(6, 120, 60));
    light.setColorAt(0.6, QColor(4, 108, 54));
    light.setColorAt(1, QColor(2, 98, 49));
    p.fillRect(r, light);
    p.end();

    std::uint32_t seed = 0x9e3779b9u;
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int d = int(seed >> 30) - 1; // -1, 0, 1 or 2
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + d, 255), qBound(0, qGreen(c) + d, 255),
                           qBound(0, qBlue(c) + d, 255));
        }
    }
    return QPixmap::fromImage(img);
}

} // namespace

Table::Table(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Table"));
    setAccessibleName(QStringLiteral("Card table"));
    // The felt covers every pixel, so Qt need not clear underneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The keys of play come here whenever no menu or message box has them.
    setFocusPolicy(Qt::StrongFocus);
}

void Table::paintEvent(QPaintEvent *event)
{
    const qreal dpr = devicePixelRatioF();
    // Compared by the size it was drawn for: at a fractional ratio the
    // pixmap's own size is rounded and would never match.
    if (m_felt.devicePixelRatio() != dpr || m_feltSize != size()) {
        m_felt = drawFelt(size(), dpr);
        m_feltSize = size();
    }
    QPainter p(this);
    p.setClipRegion(event->region());
    p.drawPixmap(0, 0, m_felt);
}

void Table::resizeEvent(QResizeEvent *)
{
    emit resized();
}
