// SPDX-License-Identifier: MIT
// main.cpp: the program's entry, which starts the window and nothing else.
#include "app/mainwindow.h"
#include "app/qtoutside.h"
#include "app/table.h"
#include "cardwidget/cardpainter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__GLIBC__)
#include <malloc.h>
#include <pthread.h>
#endif

namespace {

// --help and --version answer on standard output and need no display.
int printHelp(int argc, char *argv[])
{
    QCoreApplication core(argc, argv);
    const QByteArray back = (QCoreApplication::applicationDirPath() + QStringLiteral("/back.bmp")).toLocal8Bit();
    std::printf("Usage: %s [QT-OPTION]...\n"
                "A free-form patience card table: no rules are enforced, and a card takes its\n"
                "rank and suit only when it is first turned face up.\n"
                "\n"
                "Mouse: a left press turns a card up and picks it up; a right press picks up the\n"
                "face-up cards of its row; a double-click sends a card to the slot of its suit.\n"
                "Keys: Home, 1 to 7 and the arrows go to a card; Space picks it up (Shift+Space\n"
                "the face-up cards of its row) and lets it go; Return sends it to its slot;\n"
                "Escape puts a carried card back; Ctrl+Z undoes, Ctrl+Shift+Z or Ctrl+Y redoes;\n"
                "Ctrl+Plus, Ctrl+Minus and Ctrl+0 change the table's size.\n"
                "\n"
                "A picture for the card backs is read from %s.\n"
                "The options of the Qt toolkit, such as -platform xcb, apply.\n"
                "\n"
                "      --help     display this help and exit\n"
                "      --version  output version information and exit\n"
                "\n"
                "Report bugs to: <%s>\n"
                "Pavinto home page: <%s>\n",
                argv[0], back.constData(), PAVINTO_BUGS, PAVINTO_HOME);
    return 0;
}

int printVersion()
{
    std::printf("pavinto (Pavinto) %s\n"
                "Copyright (C) 2026 The Pavinto developers\n"
                "License MIT: <https://opensource.org/licenses/MIT>.\n"
                "This is free software: you are free to change and redistribute it.\n"
                "There is NO WARRANTY, to the extent permitted by law.\n",
                PAVINTO_VERSION);
    return 0;
}

// The game starts no threads of its own; Qt starts a few (its image and fill
// helpers, the D-Bus and X event readers), each doing little. A small stack
// each and two malloc arenas between them keep the address space a few tens
// of megabytes, so that under an address-space limit a thread Qt asks for
// still starts: Qt waits for work it handed a thread that could not start.
void keepThreadsSmall()
{
#if defined(__GLIBC__)
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) == 0) {
        pthread_attr_setstacksize(&attr, 1024 * 1024);
        pthread_setattr_default_np(&attr);
        pthread_attr_destroy(&attr);
    }
    mallopt(M_ARENA_MAX, 2);
#endif
}

// Out of memory the game cannot go on; it says why rather than crashing.
void outOfMemory()
{
    std::fputs("Pavinto: out of memory (is the address space limited, as by ulimit -v?)\n", stderr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--help") == 0)
            return printHelp(argc, argv);
        if (std::strcmp(argv[i], "--version") == 0)
            return printVersion();
    }
    keepThreadsSmall();
    std::set_new_handler(outOfMemory);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pavinto"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.korvane.Pavinto"));
    QtOutside outside;
    MainWindow form(outside);
    // A start at the last one's size then finds its cards drawn.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!cache.isEmpty())
        form.table()->cardImages().keepOnDisk(cache + QStringLiteral("/cards"));
    outside.setWindow(&form);
    form.start();
    return app.exec();
}
