// SPDX-License-Identifier: MIT
// main.cpp: the program's entry, which starts the window and nothing else.
#include "app/mainwindow.h"
#include "app/outside.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pavinto"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.korvane.Pavinto"));
    QtOutside outside;
    MainWindow form(outside);
    outside.setWindow(&form);
    form.Load();
    return app.exec();
}
