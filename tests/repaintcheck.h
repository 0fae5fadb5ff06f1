// SPDX-License-Identifier: MIT
// repaintcheck.h: the window as its backing store holds it, against the window drawn anew.
#pragma once

#include "app/mainwindow.h"
#include "app/table.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>
#include <QTest>

// The window as its backing store holds it, against the window drawn anew.
inline void compareWithWholeRepaint(MainWindow &form, const char *where)
{
    // A drag step's repaint may wait for the screen's next frame.
    QTRY_VERIFY_WITH_TIMEOUT(!form.table()->paintWaits(), 10000);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // The offscreen platform keeps a window's backing store as an image.
    QPaintDevice *store = form.backingStore()->paintDevice();
    QVERIFY2(store && store->devType() == QInternal::Image, where);
    const QImage shown = static_cast<QImage *>(store)->convertToFormat(QImage::Format_RGB32);
    // Drawn anew into premultiplied pixels, as X11 and Wayland hold a window's.
    const qreal dpr = form.devicePixelRatioF();
    QImage fresh(form.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    fresh.setDevicePixelRatio(dpr);
    form.render(&fresh);
    const QImage whole = fresh.convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!shown.isNull(), where);
    QCOMPARE(shown.size(), whole.size());
    if (shown != whole) {
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != whole.pixel(x, y) && differing++ == 0)
                    first = QPoint(x, y);
        QFAIL(qPrintable(QStringLiteral("%1: %2 stale pixels, the first at (%3, %4)")
                                 .arg(QLatin1String(where)).arg(differing).arg(first.x()).arg(first.y())));
    }
}
