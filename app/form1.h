// SPDX-License-Identifier: MIT
// form1.h: the one window of the game, which owns all of its behaviour.
//
// The members are defined by topic: app/ (controls, menu bar, Load, Resize),
// deal/, wish/, play/ and commands/.
#pragma once

#include "app/gamerecord.h"
#include "app/outside.h"
#include "app/places.h"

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

class Form1 : public QMainWindow, public GameRecord
{
    Q_OBJECT
public:
    explicit Form1(Outside &outside, QWidget *parent = nullptr);
    ~Form1() override;

    // Start-up, run once by the program's entry.
    void Load();
    void Resize();

    // The client area in twips, read afresh at every use.
    float ScaleWidth() const;
    float ScaleHeight() const;

    // Card identities and the deal.
    void DrawRandomCard();
    void RevealDealtCard(std::int16_t index);
    void CollectCards();
    void DealTableau();

    // Wishes.
    void Wish_Click(std::int16_t suit, std::int16_t rank);
    void TryWish();
    void ClaimWishedCard();
    void MnuFact_Click(int Index);

    // Slots and play by mouse.
    void StackCard(std::int16_t index);
    void CheckWin();
    void Cards1_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void Cards1_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void Cards1_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void Cards1_DblClick(int Index);

    // The other menu commands.
    void MnuDeal_Click();
    void MnuKick_Click();
    void MnuWin_Click();
    void MnuRules_Click();
    void MnuHints_Click();
    void MnuAbt_Click();
    void MnuInst_Click();
    void MnuEnd_Click();
    void MnuView_Click();

    static const QString HomePageAddress;
    static const QString GamesPageAddress;

    // Slot j's Left at the present width of the table.
    float SlotLeft(int j) const { return Places::SlotLeft(j, ScaleWidth()); }
    // Where the card lies, as a player sees it.
    Places::Place placeOf(const CardsLib::Cards &card) const;

    // The controls of the table, created in this order (back to front).
    Table *table() const { return m_table; }
    Frame *Frame5 = nullptr;
    Frame *Frame4 = nullptr;
    Frame *Frame3 = nullptr;
    Frame *Frame2 = nullptr;
    Frame *Frame1 = nullptr;
    TableLabel *Label1 = nullptr;
    // A slot holds null until start-up has created that card.
    std::array<CardsLib::Cards *, 52> Cards1{};
    std::array<QAction *, 11> MnuFact{};

    // The menu item or submenu action of that name, or null.
    QAction *menuItem(const QString &name) const;
    // Position of a control among the table's controls, 0 at the back.
    int stackPosition(const QWidget *control) const;

    // Play by keys, through the handlers above.
    KeyPlay *keyPlay() const { return m_keyPlay; }

    // Moves taken back and made again.
    UndoPlay *undoPlay() const { return m_undo; }
    // The table and the record as plain numbers, and back.
    GameSnapshot snapshot() const;
    void restore(const GameSnapshot &s);
    // How often the game has said "YouWon!".
    int winsShown() const { return m_winsShown; }

private:
    void createControls();
    void createMenuBar();
    void loadBackPictures();
    void connectCard(CardsLib::Cards *card);
    void placeRowAreaAndLabel();
    void showMessage(const QString &text) { m_outside.showMessage(this, text); }

    // The steps of the handlers, in the game's words.
    void showPickedIdentity(CardsLib::Cards *card);
    void takeCard(int index, float x, float y);
    void takeRow(int index, float x, float y);
    void bringRowForward();
    void startDrag(float x, float y);
    void landOnSlots(int index);
    void putUnderDeck(CardsLib::Cards *card);
    void joinRow(CardsLib::Cards *card, bool withRow);
    void measureLowestTop();

    // The table as the rules see it, kept apart from how it is painted.
    bool inSlotZone(int j, const CardsLib::Cards &card) const;
    bool overLabel(const CardsLib::Cards &card) const;
    void lightLabel(bool lit);
    // Runs the change with the table's repainting held, then repaints it once, whole.
    void withRepaintHeld(const std::function<void()> &change);

    Outside &m_outside;
    Table *m_table = nullptr;
    KeyPlay *m_keyPlay = nullptr;
    UndoPlay *m_undo = nullptr;
    int m_winsShown = 0;
};
