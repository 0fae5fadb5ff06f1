// SPDX-License-Identifier: MIT
// mainwindow.h: the one window of the game: the view of its Game, the menus and the table's controls.
//
// Every gesture and command runs one operation of the game and then shows
// what it changed: the card widgets moved, raised and turned to match.
#pragma once

#include "app/cardplace.h"
#include "game/game.h"
#include "game/outside.h"

#include <QList>
#include <QMainWindow>

#include <array>
#include <functional>

class QAction;
class Frame;
class KeyPlay;
class UndoPlay;
struct GameSnapshot;
class Table;
class TableLabel;
namespace CardsLib { class Cards; }

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(Outside &outside, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Start-up, run once by the program's entry.
    void Load();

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
    Frame *rowArea() const { return m_rowArea; }
    // Slot j's outline: 0 Spades, 1 Hearts, 2 Clubs, 3 Diamonds.
    Frame *slotFrame(int j) const { return m_slotFrames[std::size_t(j)]; }
    // "Put on bottom of deck".
    TableLabel *label() const { return m_label; }
    // The label's colour when it is not lit.
    QRgb labelColour() const { return m_labelColour; }
    // Null until start-up has created that card.
    CardsLib::Cards *cardWidget(int i) const { return m_cards[std::size_t(i)]; }
    const std::array<CardsLib::Cards *, 52> &cardWidgets() const { return m_cards; }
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
    // The game as plain numbers, and the game laid out again from them.
    GameSnapshot snapshot() const;
    void restore(const GameSnapshot &s);

private:
    // The outside world as the game sees it: before a message box stands
    // over the table, the table shows what the game has done so far.
    class GameOutside : public Outside
    {
    public:
        GameOutside(MainWindow &view, Outside &outside) : m_view(view), m_outside(outside) {}
        void showMessage(const QString &text) override;
        float nextRandom() override { return m_outside.nextRandom(); }
        void reseedFromClock() override { m_outside.reseedFromClock(); }
        void openAddress(const QString &address) override { m_outside.openAddress(address); }
        void setPointer(Pointer pointer) override { m_outside.setPointer(pointer); }

    private:
        MainWindow &m_view;
        Outside &m_outside;
    };

    void createControls();
    void createMenuBar();
    void loadBackPictures();
    void connectCard(CardsLib::Cards *card);
    void tableResized();
    void placeRowAreaAndLabel();

    // Runs one operation on the game, at the table's present size, and shows it.
    Changes play(const std::function<Changes(Game &)> &operation);
    void showChanges(const Changes &changes);
    void showCard(int i, bool moved, bool turned);
    bool changesReading(const Changes &changes) const;
    void lightLabel();
    void showStacking();
    // What a player's eyes take in after Deal and after Kick Table Over.
    QString dealSummary() const;
    QString kickSummary() const;
    // Runs the change with the table's repainting held, then repaints it once, whole.
    void withRepaintHeld(const std::function<void()> &change);

    GameOutside m_outside;
    Game m_game;
    Table *m_table = nullptr;
    Frame *m_rowArea = nullptr;
    std::array<Frame *, 4> m_slotFrames{};
    TableLabel *m_label = nullptr;
    QRgb m_labelColour = 0;
    std::array<CardsLib::Cards *, 52> m_cards{};
    std::array<QAction *, 11> m_oddsItems{};
    KeyPlay *m_keyPlay = nullptr;
    UndoPlay *m_undo = nullptr;
};
