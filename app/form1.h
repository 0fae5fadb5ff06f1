// SPDX-License-Identifier: MIT
// form1.h: the one window of the game, which owns all of its behaviour.
//
// The members are defined by topic: app/ (controls, menu bar, Load, Resize),
// deal/, wish/, play/ and commands/.
#pragma once

#include "app/gamerecord.h"
#include "app/outside.h"

#include <QMainWindow>

#include <array>

class QAction;
class Frame;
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

    // Places on the table, in twips.
    static constexpr float DeckLeft = 480;
    static constexpr float DeckTop = 240;
    static constexpr float RowLine = 1900;
    float SlotLeft(int j) const { return ScaleWidth() - 1260 - 1080 * j; }
    static float RowLeft(int k) { return 480 + 1200 * (k - 1); }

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

    Outside &outside() { return m_outside; }


private:
    void createControls();
    void createMenuBar();
    void loadBackPictures();
    void connectCard(CardsLib::Cards *card);
    void showMessage(const QString &text) { m_outside.showMessage(this, text); }

    Outside &m_outside;
    Table *m_table = nullptr;
};
