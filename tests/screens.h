// SPDX-License-Identifier: MIT
// screens.h: screens of chosen sizes and pixel ratios for the offscreen platform.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>

struct OffscreenScreen
{
    QString name;
    int x, y;
    int width, height; // device pixels
    double ratio;
};

// The offscreen platform takes its screens from a file named in the
// platform's arguments, read while QApplication starts; this writes it in
// `dir` and names it. A ratio comes from the screen's dots per inch, as on
// X11. Without frame margins a maximised window covers its screen.
inline void useOffscreenScreens(const QString &dir, const QList<OffscreenScreen> &screens,
                                bool frameMargins = true)
{
    QJsonArray list;
    for (const OffscreenScreen &s : screens)
        list.append(QJsonObject{{"name", s.name}, {"x", s.x}, {"y", s.y}, {"width", s.width},
                                {"height", s.height}, {"logicalDpi", 96 * s.ratio}, {"logicalBaseDpi", 96}});
    QJsonObject config{{"screens", list}};
    if (!frameMargins)
        config.insert(QStringLiteral("windowFrameMargins"), false);
    const QString path = dir + QStringLiteral("/screens.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    file.write(QJsonDocument(config).toJson());
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(path));
}
