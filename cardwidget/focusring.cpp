// SPDX-License-Identifier: MIT
// focusring.cpp: the ring about the card the keys are on, drawn outside the card's edge.
#include "cardwidget/focusring.h"

#include "cardwidget/cardstandin.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace CardsLib {

FocusRingBands focusRingBands(int cardWidthInDevicePixels)
{
    const int band = qMax(2, qRound(cardWidthInDevicePixels / 36.0));
    return {qMax(1, band / 2), band};
}

QRect focusRingBounds(const QRect &card, qreal dpr)
{
    const int reach = int(std::ceil(focusRingBands(qRound(card.width() * dpr)).total() / dpr)) + 1;
    return card.adjusted(-reach, -reach, reach, reach);
}

// The yellow stands out from the felt and from dark backs, the black from
// light faces and light backs, so the ring is seen on whatever the card
// shows and wherever it lies. Its inner edge follows the card's rounded
// corners, a twelfth and a half of the card's width.
void paintFocusRing(QPainter &p, const QRect &card, qreal dpr)
{
    const int w = qRound(card.width() * dpr), h = qRound(card.height() * dpr);
    const FocusRingBands b = focusRingBands(w);
    const qreal radius = 4.0 * w / 72.0;
    // The card's corner in device pixels from the painter's origin, moved
    // onto the device's grid: at 1.5 a card can start half a pixel into one.
    p.save();
    const QTransform was = p.worldTransform();
    const QPointF onDevice = p.deviceTransform().map(QPointF(card.topLeft()));
    const QPointF at = was.map(QPointF(card.topLeft())) * dpr
            + QPointF(std::round(onDevice.x()) - onDevice.x(), std::round(onDevice.y()) - onDevice.y());
    // From here on in device pixels.
    p.setWorldTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF edge(at.x(), at.y(), w, h);
    // Nothing of the card, not even where the ring's smoothed inner edge
    // meets the card's own: the pixels whose middle lies on the card keep it.
    QPainterPath outside;
    outside.setFillRule(Qt::OddEvenFill);
    const int reach = b.total() + 2;
    outside.addRect(edge.adjusted(-reach, -reach, reach, reach));
    outside.addRoundedRect(edge, radius, radius);
    p.setClipPath(outside, Qt::IntersectClip);
    // Two rounded rectangles filled odd-even: the band between them.
    auto ring = [&](int from, int thickness, const QColor &color) {
        QPainterPath area;
        area.setFillRule(Qt::OddEvenFill);
        const int to = from + thickness;
        area.addRoundedRect(edge.adjusted(-from, -from, from, from), radius + from, radius + from);
        area.addRoundedRect(edge.adjusted(-to, -to, to, to), radius + to, radius + to);
        p.fillPath(area, color);
    };
    const QColor light(255, 214, 10), dark(0, 0, 0);
    ring(0, b.line, light);
    ring(b.line, b.band, dark);
    ring(b.line + b.band, b.band, light);
    p.restore();
}

} // namespace CardsLib
