// SPDX-License-Identifier: MIT
// qt6floor.cpp: the floor no Qt 6 Widgets card table can go below, for
// scripts/peerbench.sh: a maximised window with a menu bar and 52 plain
// card-sized widgets that paint a rectangle and follow the pointer.
//
//   g++ -O2 -fPIC qt6floor.cpp $(pkg-config --cflags --libs Qt6Widgets) -o qt6floor
#include <QtWidgets>

namespace {
struct PlainCard : QWidget {
    using QWidget::QWidget;
    QPoint grab;
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        grab = e->position().toPoint();
        raise();
    }
    void mouseMoveEvent(QMouseEvent *e) override { move(mapToParent(e->position().toPoint() - grab)); }
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Qt6Floor"));
    QAction *quit = window.menuBar()->addMenu(QStringLiteral("&Game"))->addAction(QStringLiteral("&Quit"));
    quit->setShortcut(QKeySequence::Quit);
    QObject::connect(quit, &QAction::triggered, &app, &QApplication::quit);
    auto *table = new QWidget;
    table->setAutoFillBackground(true);
    table->setPalette(QPalette(QColor(0, 100, 0)));
    for (int i = 0; i < 52; ++i)
        (new PlainCard(table))->setGeometry(20 + (i % 13) * 120, 20 + (i / 13) * 180, 100, 150);
    window.setCentralWidget(table);
    window.showMaximized();
    return app.exec();
}
