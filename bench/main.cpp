// SPDX-License-Identifier: MIT
// main.cpp: the benchmark program, on offscreen screens of real sizes unless told otherwise.
#include "benchgame.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>

namespace {
// The offscreen platform says this at every window it makes; it tells
// nothing about the game.
QtMessageHandler previousHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
    else
        fprintf(stderr, "%s\n", qPrintable(message));
}

// The offscreen platform takes its screens from a file named in its
// arguments, read while QApplication starts. A ratio comes from the
// screen's dots per inch, as on X11, so that its size is in device pixels.
// No frame margins: a maximised window covers its screen.
void describeScreens(const QTemporaryDir &dir)
{
    QJsonArray screens;
    for (const BenchScreen &s : Screens)
        screens.append(QJsonObject{{"name", QLatin1String(s.name)}, {"x", 0}, {"y", 0},
                                   {"width", s.width}, {"height", s.height},
                                   {"logicalDpi", 96 * s.ratio}, {"logicalBaseDpi", 96}});
    const QString path = dir.filePath(QStringLiteral("screens.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(QJsonDocument(QJsonObject{{"windowFrameMargins", false}, {"screens", screens}}).toJson());
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(path));
}
} // namespace

int main(int argc, char **argv)
{
    // Another platform, if asked for, runs at those of its screens that match.
    const QTemporaryDir dir;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        describeScreens(dir);
    if (qEnvironmentVariableIsEmpty("QT_QPA_OFFSCREEN_NO_GLX"))
        qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
    previousHandler = qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
