// SPDX-License-Identifier: MIT
// tst_game.cpp: the game alone, with no window: its operations, what they report, and copies.
#include "game/game.h"
#include "game/gamesetup.h"

#include <QTest>

#include <deque>

namespace {

// The world as a test sees it: a scripted or fixed sequence of random values.
class Quiet : public Outside
{
public:
    float nextRandom() override
    {
        if (scripted.empty())
            return 0.5f;
        const float r = scripted.front();
        scripted.pop_front();
        return r;
    }
    void reseedFromClock() override {}
    void openAddress(const QString &) override {}
    void setPointer(Pointer) override { ++pointers; }

    std::deque<float> scripted;
    int pointers = 0;
};

// Each draw of the deal takes the next free identity from a fixed script.
struct Dealt
{
    Dealt() : game(outside)
    {
        for (int k = 0; k < 7; ++k)
            outside.scripted.insert(outside.scripted.end(), {(float(k) + 0.5f) / 13, 0.1f});
        game.setTableSize(12000, 9000);
        game.start();
    }
    Quiet outside;
    Game game;
};

constexpr Changes::CardSet bit(int i) { return Changes::CardSet(1) << i; }

} // namespace

class GameTest : public QObject
{
    Q_OBJECT
private slots:
    // The pointer's card, as the table's stacking and the label decide it.
    void cardAtPoint()
    {
        Dealt d;
        Game &g = d.game;
        // The card at a place, found by its place alone.
        const auto lyingAt = [&g](float left, float top) {
            for (int i = 0; i < Game::CardCount; ++i)
                if (g.card(i).left == left && g.card(i).top == top)
                    return i;
            return -1;
        };
        const int row7First = lyingAt(7680, 1920);
        const int row7Front = lyingAt(7680, 2220);
        QVERIFY(row7First >= 0 && row7Front >= 0);
        QCOMPARE(g.cardAt(480, 240), g.deckTop());
        QCOMPARE(g.cardAt(1559.5f, 1679.5f), g.deckTop());
        QCOMPARE(g.cardAt(1560, 300), -1);   // the right edge is outside
        QCOMPARE(g.cardAt(479.9f, 300), -1);
        QCOMPARE(g.cardAt(7700, 1930), row7First); // only its top band shows
        QCOMPARE(g.cardAt(7700, 3600), row7Front);
        QCOMPARE(g.cardAt(7700, 3659.5f), row7Front);
        QCOMPARE(g.cardAt(7700, 3660), -1);

        // Behind the outlines the label hides a card; in front of them it does not.
        const int loose = row7Front;
        GameSetup::card(g, loose).left = 11000;
        GameSetup::card(g, loose).top = 8000;
        QCOMPARE(g.cardAt(11100, 8100), loose);
        QCOMPARE(g.cardAt(11300, 8400), loose);
        GameSetup::lower(g, loose);
        QCOMPARE(g.cardAt(11100, 8100), loose);
        QCOMPARE(g.cardAt(11300, 8400), -1);
    }
    void startDeals()
    {
        Dealt d;
        const Game &g = d.game;
        for (int i = 0; i <= 23; ++i) {
            QCOMPARE(g.card(i).left, 480.0f);
            QCOMPARE(g.card(i).lie.kind, Lie::Deck);
        }
        // Layer 1's first card ends row 1, face up, with the first identity.
        QCOMPARE(g.card(51).lie, Lie::inRow(1));
        QCOMPARE(g.card(51).rank, std::int16_t(1));
        QCOMPARE(g.card(51).face, std::int16_t(1));
        QCOMPARE(g.card(50).lie, Lie::dealt(2));
        QCOMPARE(g.card(50).face, std::int16_t(0));
        QCOMPARE(g.card(24).top, 2220.0f);
        QCOMPARE(g.wishPercent(), std::int16_t(100));
        QCOMPARE(g.stacking().back(), std::int8_t(24));
        QCOMPARE(g.deckTop(), 23);
    }

    // A press on the deck reports the card turned and raised; a move reports it moved.
    void changesSayWhatChanged()
    {
        Dealt d;
        const Changes pressed = d.game.press(23, LeftButton, 300, 400);
        QVERIFY(pressed.grabbed);
        QCOMPARE(pressed.turned, bit(23));
        QCOMPARE(pressed.moved, Changes::CardSet(0));
        QCOMPARE(int(pressed.restacks.size()), 1);
        QCOMPARE(pressed.restacks[0].card, std::int8_t(23));
        const Changes moved = d.game.move(23, LeftButton, 400, 500);
        QCOMPARE(moved.moved, bit(23));
        QCOMPARE(d.game.card(23).left, 580.0f);
        QVERIFY(!moved.labelLit);
    }

    // Let go on a slot, the card is counted there and the drag is never ended.
    void slotDropLeavesTheDragOn()
    {
        Dealt d;
        Game &g = d.game;
        g.press(51, LeftButton, 300, 400);
        g.move(51, LeftButton, 300 + 10740 - 480, 400 + 240 - 1920); // onto slot 0 at 12000 - 1260
        g.release(51, LeftButton, 0, 0);
        QCOMPARE(g.card(51).lie.kind, Lie::Stacked);
        QCOMPARE(g.card(51).left, 10740.0f);
        QCOMPARE(g.slotCount(0), 1);
        QVERIFY(g.drag().dragging);
    }

    // Over the label it lights; let go there, the card goes under the deck face
    // down and, lying above the rows, is loose again.
    void labelPutsUnder()
    {
        Dealt d;
        Game &g = d.game;
        g.press(51, LeftButton, 0, 0);
        const Changes lit = g.move(51, LeftButton, 12000 - 735 - 1080 + 1 - 480, 9000 - 615 - 1440 + 1 - 1920);
        QVERIFY(lit.labelLit);
        QVERIFY(g.labelLit());
        const Changes put = g.release(51, LeftButton, 0, 0);
        QVERIFY(put.labelLit);
        QVERIFY(!g.labelLit());
        QCOMPARE(g.card(51).left, 480.0f);
        QCOMPARE(g.card(51).face, std::int16_t(0));
        QCOMPARE(g.card(51).rank, std::int16_t(1));
        QCOMPARE(g.card(51).lie.kind, Lie::Deck);
        QCOMPARE(g.stacking().front(), std::int8_t(51));
        QCOMPARE(g.cardsBehindOutlines(), 1);
    }

    // A right press on a card it cannot take grabs nothing, and says so.
    void rightPressOnFaceDownGrabsNothing()
    {
        Dealt d;
        const Changes c = d.game.press(25, RightButton, 100, 100);
        QVERIFY(!c.grabbed);
        QVERIFY(!c.any());
        QVERIFY(d.game.drag().rightPress);
        QCOMPARE(d.outside.pointers, 0);
    }

    // A copy is a game of its own: what is done to one leaves the other.
    void copiesAreValues()
    {
        Dealt d;
        const Game before = d.game;
        d.game.press(44, RightButton, 100, 100);
        d.game.move(44, RightButton, 1300, 1100);
        d.game.release(44, RightButton, 0, 0);
        QVERIFY(d.game != before);
        QCOMPARE(before.card(44).left, 1680.0f);
        QCOMPARE(d.game.card(44).lie, Lie::inRow(3));
        Game back = before;
        QVERIFY(back == before);
        QVERIFY(back.sameTable(before));
    }

    // The boxes come back as data, in the order shown; the win is a kind of
    // message, found without reading any text.
    void messagesAreData()
    {
        Dealt d;
        QCOMPARE(d.game.rules().messages, std::vector<Message>{Message::Rules});
        QCOMPARE(messageText(Message::About), QStringLiteral("Korvane Software https://korvane.example/"));
        // Row 1's card is dealt: wished for, it is refused with a box.
        const Changes refused = d.game.wish(d.game.card(51).suit, d.game.card(51).rank);
        QCOMPARE(refused.messages, std::vector<Message>{Message::AlreadySelected});
        QVERIFY(!refused.won());
        for (int j = 0; j < 4; ++j)
            GameSetup::slotCount(d.game, j) = 13;
        const Changes won = d.game.doubleClick(51);
        QCOMPARE(won.messages, std::vector<Message>{Message::YouWon});
        QVERIFY(won.won());
        QVERIFY(!d.game.manualWin().won());
        QVERIFY(d.game.checkWin().won());
    }
};

QTEST_APPLESS_MAIN(GameTest)
#include "tst_game.moc"
