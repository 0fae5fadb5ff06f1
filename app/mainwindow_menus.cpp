// SPDX-License-Identifier: MIT
// mainwindow_menus.cpp: the menu bar of the window, built from one table.
#include "app/mainwindow.h"

#include "app/table.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

struct Item
{
    const char *name;
    const char *caption;
    void (MainWindow::*handler)();
};

const Item menuItems[] = {
    {"MnuRules", "&Rules", &MainWindow::rules},
    {"MnuHints", "&Hints", &MainWindow::hints},
    {"MnuAbt", "&About", &MainWindow::about},
    {"MnuInst", "&Instructions", &MainWindow::instructions},
    {"MnuEnd", "&End", &MainWindow::endGame},
    {"MnuView", "&View Web Page", &MainWindow::viewWebPage},
};

// The Wish submenus in the order they stand, which is not the order of the
// suit codes.
struct WishSuit
{
    const char *name;
    const char *caption;
    const char *letters;
    std::int16_t suit;
};

const WishSuit wishSuits[] = {
    {"MnuClubs", "Clubs", "Cl", Places::Clubs},
    {"MnuDiamonds", "Diamonds", "Di", Places::Diamonds},
    {"MnuSpades", "&Spades", "Sp", Places::Spades},
    {"MnuHearts", "&Hearts", "He", Places::Hearts},
};

// Remembers whether a menu was left by Left or Right, which goes on along
// the menu bar, rather than closed.
class AlongTheBar : public QObject
{
public:
    explicit AlongTheBar(QObject *owner) : QObject(owner) {}
    bool moved = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            moved = key == Qt::Key_Left || key == Qt::Key_Right;
        } else if (event->type() == QEvent::Show) {
            moved = false;
        }
        return false;
    }
};

QMenu *addMenu(QWidget *parentMenu, const char *name, const char *caption)
{
    auto *menu = new QMenu(QString::fromLatin1(caption), parentMenu);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    if (auto *bar = qobject_cast<QMenuBar *>(parentMenu))
        bar->addMenu(menu);
    else
        static_cast<QMenu *>(parentMenu)->addMenu(menu);
    return menu;
}

} // namespace

void MainWindow::createMenuBar()
{
    QMenuBar *bar = menuBar();
    // No item has a shortcut key, so nothing must be bound behind the player's back.
    auto command = [this](QWidget *where, const char *name, const char *caption,
                          void (MainWindow::*handler)()) {
        auto *action = new QAction(QString::fromLatin1(caption), where);
        action->setObjectName(QLatin1String(name));
        where->addAction(action);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };

    QMenu *mnu = addMenu(bar, "MnuMnu", "&Menu");
    for (const Item &item : menuItems)
        command(mnu, item.name, item.caption, item.handler);

    command(bar, "MnuDeal", "&Deal", &MainWindow::deal);

    QMenu *wishMenu = addMenu(bar, "MnuWish", "&Wish");
    for (const WishSuit &s : wishSuits) {
        QMenu *suitMenu = addMenu(wishMenu, s.name, s.caption);
        for (std::int16_t rank = 1; rank <= 13; ++rank) {
            const QLatin1String word(Places::rankWord(rank));
            auto *action = new QAction(word, suitMenu);
            action->setObjectName(QStringLiteral("Mnu%1%2").arg(QLatin1String(s.letters), word));
            suitMenu->addAction(action);
            const std::int16_t suit = s.suit;
            connect(action, &QAction::triggered, this, [this, suit, rank] { wish(suit, rank); });
        }
    }

    QMenu *wishpc = addMenu(bar, "MnuWishpc", "W&ish%");
    // One item ticked at a time; none is ticked until start-up ticks "100%".
    auto *odds = new QActionGroup(wishpc);
    odds->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (int i = 0; i <= 10; ++i) {
        auto *action = new QAction(QStringLiteral("%1%").arg(i * 10), odds);
        action->setObjectName(QStringLiteral("MnuFact%1").arg(i));
        action->setProperty("Index", i);
        action->setCheckable(true);
        wishpc->addAction(action);
        connect(action, &QAction::triggered, this, [this, i] { setWishOdds(i); });
        m_oddsItems[std::size_t(i)] = action;
    }

    command(bar, "MnuKick", "&Kick Table Over", &MainWindow::kick);
    command(bar, "MnuWin", "M&anual  Win", &MainWindow::manualWin);

    // However a menu is closed, by Escape, a click elsewhere or Alt, the keys
    // go back to the table: the menu bar would otherwise keep them after
    // Escape, its title lit, until a second Escape. Left and Right go on
    // along the bar, as far as Deal, Kick Table Over and Manual Win, which
    // open no menu: the bar keeps the keys there.
    auto *along = new AlongTheBar(bar);
    for (QMenu *menu : bar->findChildren<QMenu *>()) {
        menu->installEventFilter(along);
        connect(menu, &QMenu::aboutToHide, this, [this, along] {
            QMetaObject::invokeMethod(this, [this, along] {
                if (!QApplication::activePopupWidget() && menuBar()->hasFocus()
                    && !(along->moved && menuBar()->activeAction()))
                    m_table->setFocus(Qt::PopupFocusReason);
            }, Qt::QueuedConnection);
        });
    }
}
