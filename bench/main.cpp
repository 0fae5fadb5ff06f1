// SPDX-License-Identifier: MIT
// main.cpp: the benchmark program, on offscreen screens of real sizes unless told otherwise.
#include "benchgame.h"
#include "tests/screens.h"

#include <QApplication>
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

// All at the origin, so that a window stays on the screen it was put on.
void describeScreens(const QTemporaryDir &dir)
{
    QList<OffscreenScreen> screens;
    for (const BenchScreen &s : Screens)
        screens.append({QLatin1String(s.name), 0, 0, s.width, s.height, double(s.ratio)});
    useOffscreenScreens(dir.path(), screens, false);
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
