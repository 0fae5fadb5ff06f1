// SPDX-License-Identifier: MIT
// main.cpp: the program's entry, which starts the window and nothing else.
#include "app/mainwindow.h"
#include "app/outside.h"
#include "cardwidget/cardpainter.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <new>

#include <malloc.h>
#include <pthread.h>

namespace {

// The game starts no threads of its own; Qt starts a few (its image and fill
// helpers, the D-Bus and X event readers), each doing little. A small stack
// each and two malloc arenas between them keep the address space a few tens
// of megabytes, so that under an address-space limit a thread Qt asks for
// still starts: Qt waits for work it handed a thread that could not start.
void keepThreadsSmall()
{
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) == 0) {
        pthread_attr_setstacksize(&attr, 1024 * 1024);
        pthread_setattr_default_np(&attr);
        pthread_attr_destroy(&attr);
    }
    mallopt(M_ARENA_MAX, 2);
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
    keepThreadsSmall();
    std::set_new_handler(outOfMemory);
    QApplication app(argc, argv);
    CardsLib::CardPainter::readDeckAhead();
    QApplication::setApplicationName(QStringLiteral("Pavinto"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.korvane.Pavinto"));
    QtOutside outside;
    MainWindow form(outside);
    outside.setWindow(&form);
    form.Load();
    return app.exec();
}
