// SPDX-License-Identifier: MIT
// game.h: the game itself: the 52 cards, the record the rules keep, and the rules as its operations.
//
// A plain value: copying a Game copies the whole table, so that a game can
// be kept and put back. It knows nothing of widgets or pixels: places are
// twips of the table, and the world outside comes in through Outside.
#pragma once

#include "game/outside.h"
#include "game/places.h"

#include <array>
#include <cstdint>
#include <vector>

// Where a card lies, in the distinctions the rules make.
struct Lie
{
    enum Kind : std::uint8_t {
        Deck,     // on the deck or loose on the table ("Golly")
        PutUnder, // just put on the bottom of the deck ("golly")
        Stacked,  // on a slot
        Row,      // face up in row `row`
        DealtRow, // dealt face down into row `row`, which no row operation takes along
    };
    Kind kind = Deck;
    std::int8_t row = 0; // 1..7 for Row and DealtRow

    static Lie inRow(int k) { return {Row, std::int8_t(k)}; }
    static Lie dealt(int k) { return {DealtRow, std::int8_t(k)}; }
    // The row 1..7 this names, face up or dealt face down, else 0.
    int rowNumber() const { return kind == Row || kind == DealtRow ? row : 0; }
    bool operator==(const Lie &o) const { return kind == o.kind && row == o.row; }
    bool operator!=(const Lie &o) const { return !(*this == o); }
};

struct Card
{
    std::int16_t rank = 0; // 1..13 once the card has an identity, else 0
    std::int16_t suit = 0; // kept when the deck is gathered, though the rank is not
    std::int16_t face = 0; // the rank it shows, 0 face down
    float left = Places::DeckLeft;
    float top = Places::DeckTop;
    Lie lie;

    bool operator==(const Card &o) const
    {
        return rank == o.rank && suit == o.suit && face == o.face && left == o.left && top == o.top
                && lie == o.lie;
    }
};

enum Button { NoButton = 0, LeftButton = 1, RightButton = 2, MiddleButton = 4 };
// The buttons held during a move, a set of Button bits.
using Buttons = int;

// The row a drag carries: none before any right press, the one card of a
// left drag, or every card that lies as the card taken up lay.
struct DraggedRow
{
    enum Kind : std::uint8_t { None, SingleCard, LyingAs };
    Kind kind = None;
    Lie lie; // for LyingAs

    static DraggedRow singleCard() { return {SingleCard, Lie()}; }
    static DraggedRow lyingAs(const Lie &lie) { return {LyingAs, lie}; }
    // Whether a card that lies so goes with the row.
    bool holds(const Lie &cardLie) const { return kind == LyingAs && lie == cardLie; }
    bool operator==(const DraggedRow &o) const { return kind == o.kind && lie == o.lie; }
    bool operator!=(const DraggedRow &o) const { return !(*this == o); }
};

// A press takes up a card, or with the right button a row, until its release.
struct Drag
{
    bool dragging = false;
    DraggedRow row;
    float grabX = 0;      // the pointer inside the card at the last press, twips
    float grabY = 0;
    bool rightPress = false; // the last press was not made with the left button

    bool operator==(const Drag &o) const
    {
        return dragging == o.dragging && row == o.row && grabX == o.grabX && grabY == o.grabY
                && rightPress == o.rightPress;
    }
};

// The boxes the rules show, each with its own text.
enum class Message : std::uint8_t {
    YouWon,          // the four slots hold 52 cards between them
    YouWin,          // Manual Win
    Rules,
    Hints,
    About,
    Instructions,
    AlreadySelected, // a wish for an identity already handed out
};
// The box's text, its lines joined by "\r\n".
QString messageText(Message message);

// A card as a player sees it and a screen reader names it, by the face it
// shows (0 for its back) and its suit: "Queen of Hearts", "Face-down card".
QString cardName(int face, int suit);

// What an operation changed, for the view to show and a screen reader to tell.
struct Changes
{
    using CardSet = std::uint64_t; // bit i: card i
    CardSet moved = 0;   // its place
    CardSet turned = 0;  // its face or identity
    CardSet relaid = 0;  // where it lies
    // Each raise (to the front) or lowering (to the very back, behind the
    // table's outlines and label) in the order the rules made them.
    struct Restack { std::int8_t card; bool toBack; };
    std::vector<Restack> restacks;
    bool labelLit = false; // the label's light changed
    bool grabbed = false;  // a press took up a card or a row
    // The boxes to show once the table shows the rest, in the order the
    // rules showed them.
    std::vector<Message> messages;

    bool any() const { return moved || turned || relaid || !restacks.empty() || labelLit; }
    // The operation completed the four slots, or found them complete.
    bool won() const;
    void add(const Changes &o);
};

class Game
{
public:
    static constexpr int CardCount = 52;

    explicit Game(Outside &outside);

    // ---- what the view reads -----------------------------------------
    const Card &card(int i) const { return m_cards[std::size_t(i)]; }
    // Card indices from the back of the table to the front; the first
    // cardsBehindOutlines() of them lie behind the outlines and the label.
    const std::array<std::int8_t, CardCount> &stacking() const { return m_order; }
    int cardsBehindOutlines() const { return m_behind; }
    // Index i's position in stacking(), 0 at the back.
    int stackPosition(int i) const;
    // The card in front of those that lie exactly on the deck, or -1.
    int deckTop() const;
    // The card a pointer at (x, y) twips of the table would press: the
    // frontmost whose body holds the point, or -1. The label stands in front
    // of the cards behind the outlines and takes the press where it lies.
    int cardAt(float x, float y) const;
    const Drag &drag() const { return m_drag; }
    bool labelLit() const { return m_labelLit; }
    float tableWidth() const { return m_width; }
    float tableHeight() const { return m_height; }
    float slotLeft(int j) const { return Places::SlotLeft(j, m_width); }
    float labelLeft() const { return Places::LabelLeft(m_width, Places::LabelWidth); }
    float labelTop() const { return Places::LabelTop(m_height, Places::LabelHeight); }
    // The count of slot j: 0 Spades, 1 Hearts, 2 Clubs, 3 Diamonds.
    std::int32_t slotCount(int j) const { return m_slotCounts[std::size_t(j)]; }
    std::int16_t pickRank() const { return m_pickRank; }
    std::int16_t pickSuit() const { return m_pickSuit; }
    bool drawn(int rank, int suit) const { return m_drawn[rank][suit]; }
    bool wishGranted() const { return m_wishGranted; }
    std::int16_t wishPercent() const { return m_wishPercent; }
    std::int32_t lowestTop() const { return m_lowestTop; }
    // The cards a right press on card i would take: all that lie as it does
    // and have an identity, itself included.
    bool inDraggedRow(int i) const;

    // ---- the player's operations ---------------------------------------
    // The table as the window first shows it: dealt, every wish granted.
    Changes start();
    Changes press(int i, Button button, float x, float y);
    Changes move(int i, Buttons held, float x, float y);
    Changes release(int i, Button button, float x, float y);
    Changes doubleClick(int i);
    Changes deal();
    Changes kick();
    Changes wish(int suit, int rank);
    void setWishOdds(int tenths);
    // The client area changed its size, in twips; the stacked cards follow their slots.
    Changes resize(float width, float height);
    // The size alone, as the view reads it afresh before every operation.
    void setTableSize(float width, float height)
    {
        m_width = width;
        m_height = height;
    }
    Changes manualWin();
    Changes rules();
    Changes hints();
    Changes about();
    Changes instructions();
    void viewWebPage();
    // "YouWon!" again when the four slots hold 52 cards between them, as
    // the move that made them so said it.
    Changes checkWin();

    static const char *const HomePageAddress;
    static const char *const GamesPageAddress;

    // Everything alike, the record included.
    bool operator==(const Game &o) const;
    bool operator!=(const Game &o) const { return !(*this == o); }
    // The table a player sees alike: the cards, their stacking, the slot
    // counts and the label. A press and release that moved nothing leaves
    // the same table, though the drag's record differs.
    bool sameTable(const Game &o) const;

    // The same game, come back by undo or redo, keeps what has been drawn
    // since in `live`: an identity once drawn stays its card's, face down
    // where this game had none.
    void keepIdentitiesOf(const Game &live);

    // Lets a test or a benchmark lay out a table the rules would take long
    // to reach; the view is told the whole table changed.
    friend struct GameSetup;

private:
    Card &at(int i) { return m_cards[std::size_t(i)]; }
    void putAt(int i, float left, float top);
    void putLeft(int i, float left) { putAt(i, left, card(i).top); }
    void putTop(int i, float top) { putAt(i, card(i).left, top); }
    void setFace(int i, std::int16_t face);
    void setIdentity(int i, std::int16_t rank, std::int16_t suit);
    void setLie(int i, Lie lie);
    void toFront(int i);
    void toBack(int i);
    void setLabelLit(bool lit);
    void addToCount(int slot, int by);
    Changes finish();

    void tell(Message message);
    void sayIfWon();
    void drawRandomCard();
    void showPickedIdentity(int i);
    void collectCards();
    void dealTableau();
    void clearDrawn();
    void tryWish();
    void claimWishedCard();
    void stackCard(int i);
    void takeCard(int i, float x, float y);
    void takeRow(int i, float x, float y);
    void bringRowForward();
    void startDrag(float x, float y);
    void landOnSlots(int i);
    void putUnderDeck(int i);
    void joinRow(int i, bool withRow);
    void measureLowestTop();
    bool inSlotZone(int j, int i) const;
    bool overLabel(int i) const;

    Outside *m_outside;
    std::array<Card, CardCount> m_cards{};
    std::array<std::int8_t, CardCount> m_order{};
    int m_behind = 0;
    float m_width = 0;
    float m_height = 0;

    std::int16_t m_pickRank = 0; // rank 1..13 last drawn or wished
    std::int16_t m_pickSuit = 0; // suit 0..3 of that identity
    bool m_drawn[14][4] = {};    // (rank, suit) handed out in this deal; rank 0 never marked
    bool m_wishGranted = false;  // a granted wish waits for the next reveal by a press
    std::int16_t m_wishPercent = 0; // chance of a wish: 0, 10, ..., 100
    // 32 bits wide: as 16-bit values a long session (32768 landings on one
    // slot) or a card dragged far below the window would overflow them.
    std::array<std::int32_t, 4> m_slotCounts{}; // by slot
    std::int32_t m_lowestTop = 0; // greatest Top of any card at the last release, twips
    Drag m_drag;
    bool m_labelLit = false;

    Changes m_changes;
};
