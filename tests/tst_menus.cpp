// SPDX-License-Identifier: MIT
// tst_menus.cpp: the menu bar walked with the arrows, as a desktop's menus are.
#include "harness.h"

#include <QMenu>
#include <QMenuBar>

namespace {

QString shown()
{
    const auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    return menu ? menu->objectName() : QString();
}

// The key to whatever has the keys now: the open menu, else the window's focus.
void key(TestGame &g, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *to = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : g.form.focusWidget();
    QTest::keyClick(to ? to : &g.form, k, mods);
    QCoreApplication::processEvents();
}

} // namespace

class Menus : public QObject
{
    Q_OBJECT
private slots:
    // Right from the open Menu menu goes on along the bar to Deal, then to
    // the Wish menu and through it to Wish%; Left comes back; the table has
    // the keys only once the menus are left.
    void arrowsGoAlongTheBar()
    {
        TestGame g;
        QMenuBar *bar = g.form.menuBar();
        key(g, Qt::Key_M, Qt::AltModifier);
        QTRY_COMPARE(shown(), QStringLiteral("MnuMnu"));
        key(g, Qt::Key_Right);
        QTRY_COMPARE(bar->activeAction(), g.form.menuItem(QStringLiteral("MnuDeal")));
        QVERIFY(g.form.focusWidget() != g.form.table());
        key(g, Qt::Key_Right);
        QTRY_COMPARE(shown(), QStringLiteral("MnuWish"));
        // Into the Clubs submenu, and on from it to Wish%.
        key(g, Qt::Key_Right);
        QTRY_COMPARE(shown(), QStringLiteral("MnuClubs"));
        key(g, Qt::Key_Right);
        QTRY_COMPARE(shown(), QStringLiteral("MnuWishpc"));
        key(g, Qt::Key_Left);
        QTRY_COMPARE(shown(), QStringLiteral("MnuWish"));
        key(g, Qt::Key_Escape);
        QTRY_VERIFY(shown().isEmpty());
        QTRY_COMPARE(g.form.focusWidget(), g.form.table());
    }

    // Return on Deal, reached by the arrows, deals.
    void aCommandReachedByArrows()
    {
        TestGame g;
        QTest::keyClick(g.form.table(), Qt::Key_3);
        QTest::keyClick(g.form.table(), Qt::Key_Space);
        QTest::keyClick(g.form.table(), Qt::Key_4);
        QTest::keyClick(g.form.table(), Qt::Key_Space);
        QVERIFY(g.model(38).lie == Lie::inRow(4));
        key(g, Qt::Key_M, Qt::AltModifier);
        QTRY_COMPARE(shown(), QStringLiteral("MnuMnu"));
        key(g, Qt::Key_Right);
        key(g, Qt::Key_Return);
        QTRY_VERIFY(g.model(38).lie == Lie::inRow(3));
        QTRY_COMPARE(g.form.focusWidget(), g.form.table());
    }
};

QTEST_MAIN(Menus)
#include "tst_menus.moc"
