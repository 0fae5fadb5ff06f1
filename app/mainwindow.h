// SPDX-License-Identifier: MIT
// mainwindow.h: the one window of the game: the view of its Game, the menus and the table's controls.
//
// Every gesture and command runs one operation of the game and then shows
// what it changed: the card widgets moved, raised and turned to match.
#pragma once

#include "app/cardplace.h"
#include "app/qtoutside.h"
#include "cardwidget/twips.h"
#include "game/game.h"
#include "game/outside.h"

#include <QList>
#include <QMainWindow>

#include <array>
#include <functional>

class QAction;
class RowArea;
class SlotFrame;
class KeyPlay;
class TableKeys;
class UndoPlay;
class Table;
class TableLabel;
namespace CardsLib { class CardStandIn; }

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    MainWindow(Outside &outside, MessageBoxes &boxes, QWidget *parent = nullptr);
    // One object that is both, as the player's and the tests' are.
    template <typename World>
    explicit MainWindow(World &world, QWidget *parent = nullptr)
        : MainWindow(static_cast<Outside &>(world), static_cast<MessageBoxes &>(world), parent)
    {
    }
    ~MainWindow() override;

    // Start-up, run once by the program's entry.
    void start();

    const Game &game() const { return m_game; }
    // The client area in twips, read afresh at every use.
    float tableWidth() const;
    float tableHeight() const;
    float slotLeft(int j) const { return Places::SlotLeft(j, tableWidth()); }

    // The gestures on card i, as the mouse and the keys make them.
    Changes pressCard(int i, Button button, float x, float y);
    Changes moveCard(int i, Buttons held, float x, float y);
    Changes releaseCard(int i, Button button, float x, float y);
    Changes doubleClickCard(int i);

    // The menu commands.
    void deal();
    void kick();
    void wish(int suit, int rank);
    void setWishOdds(int tenths);
    void manualWin();
    void rules();
    void hints();
    void about();
    void instructions();
    void endGame();
    void viewWebPage();

    // Lays the game out anew, as a test or a benchmark set it, and shows it whole.
    void showGame(const Game &game);

    // The controls of the table, created in this order (back to front).
    Table *table() const { return m_table; }
    RowArea *rowArea() const { return m_rowArea; }
    // Slot j's outline: 0 Spades, 1 Hearts, 2 Clubs, 3 Diamonds.
    SlotFrame *slotFrame(int j) const { return m_slotFrames[std::size_t(j)]; }
    // "Put on bottom of deck".
    TableLabel *label() const { return m_label; }
    // The label's colour when it is not lit.
    QRgb labelColour() const { return m_labelColour; }
    // Null until start-up has created that card.
    CardsLib::CardStandIn *cardWidget(int i) const { return m_cards[std::size_t(i)]; }
    const std::array<CardsLib::CardStandIn *, 52> &cardWidgets() const { return m_cards; }
    // The Wish% items 0%, 10%, ..., 100%.
    QAction *oddsItem(int tenths) const { return m_oddsItems[std::size_t(tenths)]; }

    // The menu item or submenu action of that name, or null.
    QAction *menuItem(const QString &name) const;
    // The table's controls from the back to the front.
    QList<QWidget *> controls() const;
    // Position of a control among the table's controls, 0 at the back.
    int stackPosition(const QWidget *control) const { return int(controls().indexOf(control)); }

    // Play by keys, through the gestures above.
    KeyPlay *keyPlay() const { return m_keyPlay; }

    // Moves taken back and made again.
    UndoPlay *undoPlay() const { return m_undo; }
    // A game come back by undo or redo, laid out at the table's present size.
    void restore(const Game &game);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createControls();
    void createMenuBar();
    void loadBackPictures();
    void connectCard(CardsLib::CardStandIn *card);
    void tableResized();
    void placeRowAreaAndLabel();
    // The restored window where Places puts it below the menu bar on its
    // screen, at the table's scale.
    void placeRestored();

    // Runs one operation on the game, at the table's present size, shows
    // what it changed and then each box it asked for.
    Changes play(const std::function<Changes(Game &)> &operation);
    void showChanges(const Changes &changes);
    // The boxes waiting, once no key is being handled: what the key made
    // the screen reader say is said before a box takes the keys.
    void showMessages();
    // Says the table's new size after a zoom key.
    void tellScale();
    void showCard(int i, bool moved, bool turned);
    bool changesReading(const Changes &changes) const;
    void lightLabel();
    void showStacking();
    // What a player's eyes take in after Deal and after Kick Table Over.
    QString dealSummary() const;
    QString kickSummary() const;
    // Runs the change with the table's repainting held, then repaints it once, whole.
    void withRepaintHeld(const std::function<void()> &change);

    MessageBoxes &m_boxes;
    Game m_game;
    std::vector<Message> m_waitingBoxes;
    bool m_inKey = false;
    // The scale the restored window was last placed at.
    CardsLib::Scale m_restoredAt;
    Table *m_table = nullptr;
    RowArea *m_rowArea = nullptr;
    std::array<SlotFrame *, 4> m_slotFrames{};
    TableLabel *m_label = nullptr;
    QRgb m_labelColour = 0;
    std::array<CardsLib::CardStandIn *, 52> m_cards{};
    std::array<QAction *, 11> m_oddsItems{};
    KeyPlay *m_keyPlay = nullptr;
    TableKeys *m_tableKeys = nullptr; // a child of m_keyPlay
    UndoPlay *m_undo = nullptr;
};
