// SPDX-License-Identifier: MIT
// tst_commands.cpp: Deal, Kick Table Over, the messages, View Web Page and End.
#include "harness.h"
#include "tablestate.h"

#include <QCoreApplication>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <vector>

namespace {

// Triggers menu commands by item name on a real main window and compares the table before and
// after. Each test that plays starts its own TestGame, may arrange awkward state in it, and for
// the random commands queues values in its outside object before the trigger. That same outside
// object records the messages, addresses, draws and reseeds the command caused, so nothing is
// really shown or opened. Commands that must leave the table alone are checked by comparing two
// TableState snapshots; Deal and Kick are checked card by card.
const int FaceUp[7] = {51, 44, 38, 33, 29, 26, 24};

// The largest float under 1, 1 - 2^-24, stands for the highest value a random draw below 1 can
// give.
const float JustBelowOne = std::nextafter(1.0f, 0.0f);

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake. No state passes from one test to the next, as no TestGame is shared.
class Commands : public QObject
{
    Q_OBJECT
private slots:
    // Each message command shows its text once and changes nothing.
    void messages_data()
    {
        // The column names and types have to match the QFETCH lines in messages(), which look them
        // up by name at run time.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text");
        QTest::newRow("Manual Win") << QStringLiteral("MnuWin") << QStringLiteral("You Win!!");
        QTest::newRow("Rules") << QStringLiteral("MnuRules") << QStringLiteral("Make your own rules!!");
        QTest::newRow("Hints") << QStringLiteral("MnuHints") << QStringLiteral("Hint: Having Trouble? Make easier rules!");
        QTest::newRow("About") << QStringLiteral("MnuAbt") << QStringLiteral("Korvane Software ") + QLatin1String(Game::HomePageAddress);
        QTest::newRow("Instructions")
                << QStringLiteral("MnuInst")
                << QStringLiteral("Left Click To turn a card face up & Drag a single card.\r\n"
                                  "Right click to drag a row of cards.\r\n"
                                  "Double click to put cards up.");
    }
    void messages()
    {
        QFETCH(QString, item);
        QFETCH(QString, text);
        TestGame g;
        g.arrange([](Game &m) { GameSetup::slotCount(m, 0) = 13; }); // a counted card or two, which Manual Win must leave alone
        // Taken after the arranging, so the 13 belongs to the expected state and a command that
        // resets the count fails.
        const TableState before = TableState::of(g);
        g.trigger(item);
        // Comparing whole lists checks the number of messages too: a text shown twice fails as
        // surely as a wrong one.
        QCOMPARE(g.outside.messages, QStringList{text});
        QVERIFY(g.outside.addresses.isEmpty());
        COMPARE_STATE(before, TableState::of(g));
    }

    void addresses()
    {
        for (const QString &address : {QString::fromLatin1(Game::HomePageAddress), QString::fromLatin1(Game::GamesPageAddress)}) {
            // StrictMode rejects a malformed address instead of repairing it. The .example domain
            // is reserved, so the address can't lead to a real site.
            const QUrl url(address, QUrl::StrictMode);
            QVERIFY2(url.isValid() && url.host().endsWith(QLatin1String(".example")), qPrintable(address));
        }
        // If the two were equal, viewWebPage() could not tell which page was opened.
        QVERIFY(QLatin1String(Game::HomePageAddress) != QLatin1String(Game::GamesPageAddress));
    }

    void viewWebPage()
    {
        TestGame g;
        const TableState before = TableState::of(g);
        g.trigger(QStringLiteral("MnuView"));
        QCOMPARE(g.outside.addresses, QStringList{QString::fromLatin1(Game::GamesPageAddress)});
        QVERIFY(g.outside.messages.isEmpty());
        COMPARE_STATE(before, TableState::of(g));
    }

    // Deal gathers everything, from the slots and from under the deck, and
    // keeps the odds and the drag state.
    void dealMidGame()
    {
        TestGame g;
        MainWindow &f = g.form;
        g.form.doubleClickCard(51);
        QCOMPARE(caption(g.card(51)), QStringLiteral("stacked"));
        // None of the four counts is 0, and one is negative, so a deal that skips a slot or only
        // adjusts the counts is caught.
        g.arrange([](Game &m) {
            GameSetup::slotCount(m, 0) = 3;
            GameSetup::slotCount(m, 1) = -1;
            GameSetup::slotCount(m, 2) = 7;
            GameSetup::slotCount(m, 3) = 2;
            // Card 10 was revealed and then put face down under the deck.
            Card &under = GameSetup::card(m, 10);
            // The rank is set but the face is left alone, unlike card 23 below: this card has an
            // identity while showing its back.
            under.rank = 4;
            under.suit = 1;
            GameSetup::lower(m, 10);
            GameSetup::drawn(m, 4, 1) = true;
            // Card 23 was taken off the deck and left loose on the table.
            Card &loose = GameSetup::card(m, 23);
            loose.rank = 12;
            loose.suit = 2;
            loose.face = 12;
            loose.left = 3000;
            loose.top = 4000;
            GameSetup::drawn(m, 12, 2) = true;
        });
        g.trigger(QStringLiteral("MnuFact3"));
        g.arrange([](Game &m) {
            Drag &d = GameSetup::drag(m);
            d.dragging = true;
            d.row = DraggedRow::lyingAs(Lie::inRow(3));
            d.grabX = 12.5f;
            d.grabY = 700.25f;
            d.rightPress = true;
            GameSetup::lowestTop(m) = 4321;
        });
        struct Id { int rank, suit; };
        // The second and third pairs repeat the identities marked as drawn on cards 10 and 23, so
        // Deal has to clear those marks before it can hand them out again.
        const Id dealt[7] = {{1, 0}, {4, 1}, {12, 2}, {13, 3}, {2, 2}, {7, 0}, {10, 3}};
        for (const Id &id : dealt)
            scriptIdentity(g.outside, id.rank, id.suit);

        g.trigger(QStringLiteral("MnuDeal"));

        QCOMPARE(f.game().slotCount(0), 0);
        QCOMPARE(f.game().slotCount(1), 0);
        QCOMPARE(f.game().slotCount(2), 0);
        QCOMPARE(f.game().slotCount(3), 0);
        // Ranks index the array directly, so it has 14 rows; row 0 stays false, which also checks
        // that no mark is set for rank 0.
        bool drawn[14][4] = {};
        for (int k = 0; k < 7; ++k) {
            // FaceUp lists the first card of each layer, in the order they draw identities. Layers
            // shrink from 7 cards to 1, so the first starts at 51, the next at 51 - 7 = 44, then
            // 44 - 6 = 38, down to 24.
            CardsLib::CardStandIn *c = g.card(FaceUp[k]);
            QCOMPARE(tag(c), QString::number(dealt[k].rank));
            QCOMPARE(c->face(), dealt[k].rank);
            QCOMPARE(c->suit(), dealt[k].suit);
            drawn[dealt[k].rank][dealt[k].suit] = true;
        }
        for (int rank = 0; rank <= 13; ++rank)
            for (int suit = 0; suit < 4; ++suit)
                QVERIFY2(f.game().drawn(rank, suit) == drawn[rank][suit],
                         qPrintable(QStringLiteral("Drawn(%1, %2)").arg(rank).arg(suit)));
        for (int i = 0; i < 52; ++i) {
            if (std::find(std::begin(FaceUp), std::end(FaceUp), i) != std::end(FaceUp))
                continue;
            // The tag matters as well as the face: card 10 already had face 0 before the deal, and
            // only its tag shows that its old rank is gone.
            QVERIFY2(tag(g.card(i)) == QLatin1String("0") && g.card(i)->face() == 0,
                     qPrintable(QStringLiteral("card %1").arg(i)));
        }
        for (int i = 0; i <= 23; ++i) {
            QCOMPARE(g.card(i)->left(), 480.0f);
            QCOMPARE(g.card(i)->top(), 240.0f);
            QCOMPARE(caption(g.card(i)), QStringLiteral("Golly"));
        }
        // The deck from card 0 at the bottom to 23 on top, then the rows as laid.
        QList<QWidget *> expected;
        for (int i = 0; i <= 23; ++i)
            expected << g.card(i);
        for (int i = 51; i >= 24; --i)
            expected << g.card(i);
        // Only the top 52 entries are compared, so anything else in the stacking has to lie below
        // all the cards.
        QCOMPARE(g.stacking().mid(g.stacking().size() - 52), expected);

        QCOMPARE(f.game().wishPercent(), 30);
        QCOMPARE(f.oddsItem(3)->isChecked(), true);
        QCOMPARE(f.oddsItem(10)->isChecked(), false);
        QCOMPARE(f.game().wishGranted(), false);
        QCOMPARE(f.game().drag().dragging, true);
        QCOMPARE(Labels::of(f.game().drag().row), QStringLiteral("row3"));
        QCOMPARE(f.game().drag().grabX, 12.5f);
        QCOMPARE(f.game().drag().grabY, 700.25f);
        QCOMPARE(f.game().lowestTop(), 4321);
        QCOMPARE(f.game().drag().rightPress, true);
        // An empty queue proves that the deal drew at least as many values as the seven identities
        // needed.
        QVERIFY(g.outside.scripted.empty());
    }

    // Two values per card, x first, and nothing but the places changes.
    void kick()
    {
        TestGame g;
        g.form.doubleClickCard(44);
        g.arrange([](Game &m) { GameSetup::slotCount(m, 2) = 5; });
        const TableState before = TableState::of(g, TableState::LeavePlaces);
        std::vector<float> r;
        // Card i gets x = i/52 and y = 1 - (i+1)/53, so card 0 gets 0 and about 0.981. Swapped
        // axes or a shifted order would put cards in the wrong places.
        for (int i = 0; i < 52; ++i)
            r.insert(r.end(), {float(i) / 52, 1 - float(i + 1) / 53});
        // Entries 102 and 103 are card 51's pair (2 * 51 and the one after), replaced by the two
        // ends of the range.
        r[102] = JustBelowOne;
        r[103] = 0;
        g.outside.scripted.assign(r.begin(), r.end());
        // Starting the game may already have drawn values, so only the difference across the kick
        // counts.
        const int draws = g.outside.draws, reseeds = g.outside.reseeds;

        g.trigger(QStringLiteral("MnuKick"));

        QCOMPARE(g.outside.draws - draws, 104);
        QCOMPARE(g.outside.reseeds, reseeds);
        const double w = g.form.tableWidth(), h = g.form.tableHeight();
        for (int i = 0; i < 52; ++i) {
            QCOMPARE(g.card(i)->left(), float(std::floor(w * r[2 * i])));
            QCOMPARE(g.card(i)->top(), float(std::floor(h * r[2 * i + 1])));
        }
        // Just under the full width rounds down to the last twip inside the table, not to the edge
        // itself.
        QCOMPARE(g.card(51)->left(), float(w - 1));
        COMPARE_STATE(before, TableState::of(g, TableState::LeavePlaces));
        QVERIFY(g.outside.messages.isEmpty());
    }

    // A table wider and higher than 32767 twips: every card still lands inside it.
    void kickLargeTable_data()
    {
        QTest::addColumn<float>("r");
        QTest::newRow("0") << 0.0f;
        QTest::newRow("middle") << 0.6f;
        QTest::newRow("just below 1") << JustBelowOne;
    }
    void kickLargeTable()
    {
        QFETCH(float, r);
        TestGame g;
        g.form.showNormal();
        g.form.resize(3000, 2500);
        // 32767 is the largest signed 16-bit number. The resize may take effect only after events
        // are handled, hence the waiting check.
        QTRY_VERIFY(g.form.tableWidth() > 32767 && g.form.tableHeight() > 32767);
        // One value for all 104 draws sends every card to the same spot, so each row tests one
        // position on both axes.
        g.outside.scripted.assign(104, r);

        g.trigger(QStringLiteral("MnuKick"));

        const float w = g.form.tableWidth(), h = g.form.tableHeight();
        for (int i = 0; i < 52; ++i) {
            CardsLib::CardStandIn *c = g.card(i);
            QCOMPARE(c->left(), float(std::floor(double(w) * r)));
            QCOMPARE(c->top(), float(std::floor(double(h) * r)));
            // The far edges are excluded: a card's corner may reach w - 1 but not w.
            QVERIFY(c->left() >= 0 && c->left() < w && c->top() >= 0 && c->top() < h);
            // No wrap-around on the way to the widget either.
            QVERIFY(c->geometry().left() >= 0 && c->geometry().left() <= g.form.table()->width());
            QVERIFY(c->geometry().top() >= 0 && c->geometry().top() <= g.form.table()->height());
        }
        if (r == JustBelowOne) {
            QCOMPARE(g.card(0)->left(), w - 1);
            QCOMPARE(g.card(0)->top(), h - 1);
        }
    }

    // End closes the window and leaves the event loop with 0.
    void end()
    {
        TestGame g;
        QTimer hang; // several seconds: only a hang trips it
        hang.setSingleShot(true);
        // Code 99 differs from the expected 0, so a loop that End failed to leave shows up as a
        // failed comparison.
        connect(&hang, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        hang.start(20000);
        // Queued to run once the loop has started, because a request to quit made before exec()
        // has no effect.
        QTimer::singleShot(0, &g.form, [&g] { g.trigger(QStringLiteral("MnuEnd")); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!g.form.isVisible());
    }
};

// Supplies main() with the application object that the widgets need. The moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(Commands)
#include "tst_commands.moc"
