// SPDX-License-Identifier: MIT
// tst_sequences.cpp: sequences of gestures and commands on a seeded game, each
// compared line by line with what the game gave when they were first recorded.
//
// The expected lines are what changed against the freshly dealt table; they
// were recorded once from a build whose play was known good (run with
// PAVINTO_RECORD=1 to print them again) and are kept as they are: a
// difference is a change of behaviour.
#include "harness.h"
#include "mouse.h"
#include "tablestate.h"

#include <cstdio>
#include <functional>

using CardsLib::CardStandIn;

namespace {

// Dealt from card 51 down: the face-up cards of rows 1..7 are 51, 44, 38,
// 33, 29, 26, 24; row 7's face-down cards are 45, 39, 34, 30, 27, 25. The
// deck holds 0..23, card 23 on top.
constexpr int Row1 = 51, Row2 = 44, Row3 = 38, Row5 = 29, Row7 = 24;

// Read afresh at each call, since the slots keep to the table's right edge: after a resize the
// same j gives another value.
double slotLeft(const TestGame &g, int j) { return g.form.slotLeft(j); }

// The table's client area in pixels, as a window resized by the player leaves it.
void tableSize(TestGame &g, int w, int h)
{
    // Takes pixels, while the gestures below take twips. At scale 1 a pixel holds 15 twips, so 300
    // pixels are 4500 twips.
    g.form.table()->resize(w, h);
}

// x and y are the pointer's place on the table in twips, not an offset within the card: sameTable
// presses the card at 7680, 2220 with 7680 + 300, 2220 + 400.
void press(TestGame &g, int i, Qt::MouseButton b, double x, double y) { mouse::press(g.card(i), b, x, y); }
void move(TestGame &g, int i, Qt::MouseButtons held, double x, double y) { mouse::move(g.card(i), held, x, y); }
void release(TestGame &g, int i, Qt::MouseButton b, double x, double y) { mouse::release(g.card(i), b, x, y); }
// Unlike press and move, this takes the left and top the card is to be dragged to, not the
// pointer's place.
void drag(TestGame &g, int i, Qt::MouseButton b, double left, double top) { mouse::drag(g.card(i), b, left, top); }

// One recorded case. The name is also the key by which expected() finds its lines, so renaming a
// case here without the recorded entry leaves it with no expected lines.
struct Sequence
{
    const char *name;
    // Gets a freshly dealt game and may leave it in any state, even with a button still held, as
    // each test row builds its own TestGame.
    std::function<void(TestGame &)> play;
};

// "dealt" must stay first: sameAsRecorded treats row 0 as the full listing. Names must be unique,
// because expected() returns the first match. The dealt face-up card of row r lies at left 480 +
// 1200 * (r - 1), top 1920 + 50 * (r - 1): row 2 at 1680, 1970 and row 7 at 7680, 2220.
const Sequence sequences[] = {
    {"dealt", [](TestGame &) {}},
    {"deck turned up in place", [](TestGame &g) { drag(g, 23, Qt::LeftButton, 480, 240); }},
    {"deck to row 3", [](TestGame &g) { drag(g, 23, Qt::LeftButton, 2700, 2600); }},
    {"deck to every slot zone in turn",
     [](TestGame &g) {
         // Takes cards 23, 22, 21 and 20, each the deck's top card once the one before has gone,
         // and aims 200 twips left of the slot rather than exactly on it.
         for (int j = 0; j < 4; ++j)
             drag(g, 23 - j, Qt::LeftButton, slotLeft(g, j) - 200, 300);
     }},
    {"row card to the slot zones' bounds",
     [](TestGame &g) {
         // Exactly on a bound lies in no zone; a twip inside does.
         drag(g, Row1, Qt::LeftButton, g.form.tableWidth() - 1890, 240);
         drag(g, Row2, Qt::LeftButton, g.form.tableWidth() - 1889, 240);
         // The height is tried at its bound too: 1679 here, and 1680 in the next drag.
         drag(g, Row3, Qt::LeftButton, g.form.tableWidth() - 1890 - 1080, 1679);
         drag(g, Row5, Qt::LeftButton, g.form.tableWidth() - 1800, 1680);
     }},
    {"off a slot onto another",
     [](TestGame &g) {
         drag(g, 23, Qt::LeftButton, slotLeft(g, 2), 240);
         drag(g, 23, Qt::LeftButton, slotLeft(g, 0), 240);
         // Pressed 10 twips inside the slot's corner, whose top is 240, and let go at the same
         // point, so the pointer never moves in between.
         press(g, 23, Qt::LeftButton, slotLeft(g, 0) + 10, 250);
         release(g, 23, Qt::LeftButton, slotLeft(g, 0) + 10, 250);
     }},
    {"row drag to another row",
     [](TestGame &g) {
         drag(g, 23, Qt::LeftButton, 480, 2300);
         drag(g, 22, Qt::LeftButton, 480, 2600);
         // Card 23 went to the row before card 22, so this takes hold of a card that has a later
         // one after it.
         drag(g, 23, Qt::RightButton, 3700, 2400);
     }},
    {"row drag with LowestTop deep",
     [](TestGame &g) {
         // Drops cards 23 down to 18 at tops 2200, 2460 and so on to 3500, making a long row
         // before cards are taken out of its middle.
         for (int k = 0; k < 6; ++k)
             drag(g, 23 - k, Qt::LeftButton, 480, 2200 + 260 * k);
         drag(g, 20, Qt::RightButton, 6000, 2500);
         drag(g, 22, Qt::RightButton, 1700, 1901);
     }},
    {"right press outside the rows and on a face-down card",
     [](TestGame &g) {
         // Three different refusals or acceptances to record: a card still on the deck, a
         // face-down card of row 7, and a face-up card let go at 9000, more than a row's step of
         // 1200 beyond row 7's left.
         drag(g, 23, Qt::RightButton, 2000, 2500);
         drag(g, 45, Qt::RightButton, 2000, 2500);
         drag(g, Row7, Qt::RightButton, 9000, 2500);
     }},
    {"middle button",
     [](TestGame &g) {
         drag(g, 23, Qt::MiddleButton, 2000, 2500);
         drag(g, Row1, Qt::MiddleButton, 2000, 2500);
     }},
    {"both buttons held while moving",
     [](TestGame &g) {
         press(g, Row2, Qt::LeftButton, 2000, 2400);
         // The held mask names both buttons although only the left was pressed, and only the left
         // is released afterwards.
         move(g, Row2, Qt::LeftButton | Qt::RightButton, 3000, 3000);
         release(g, Row2, Qt::LeftButton, 3000, 3000);
     }},
    {"moved past the top left corner",
     [](TestGame &g) {
         press(g, Row3, Qt::LeftButton, 2900, 2300);
         // The press was 20 twips right of and 280 below the card's corner at 2880, 2020.
         // Following the pointer to 100, 50 would put the corner at 80, -230, above the table.
         move(g, Row3, Qt::LeftButton, 100, 50);
         release(g, Row3, Qt::LeftButton, 100, 50);
     }},
    {"onto the label and lit while over it",
     [](TestGame &g) {
         const double w = g.form.tableWidth(), h = g.form.tableHeight();
         press(g, Row1, Qt::LeftButton, 900, 2400);
         // No release follows, so linesOf reads the table in the middle of the drag, together with
         // the label's colour at that moment.
         move(g, Row1, Qt::LeftButton, w - 700, h - 500);
     }},
    {"onto the label, let go",
     [](TestGame &g) {
         const double w = g.form.tableWidth(), h = g.form.tableHeight();
         drag(g, Row1, Qt::LeftButton, w - 1000, h - 1500);
         // Aims 5000 twips beyond both far edges of the table.
         drag(g, 23, Qt::LeftButton, w + 5000, h + 5000);
         drag(g, 22, Qt::RightButton, w - 1000, h - 1500);
     }},
    {"put under, then taken again",
     [](TestGame &g) {
         const double w = g.form.tableWidth(), h = g.form.tableHeight();
         drag(g, Row2, Qt::LeftButton, w - 1000, h - 1000);
         drag(g, Row2, Qt::LeftButton, 2000, 2500);
     }},
    {"double-clicks",
     [](TestGame &g) {
         mouse::doubleClick(g.card(Row5));
         mouse::doubleClick(g.card(23));
         mouse::doubleClick(g.card(45));
         // A double-click with the right button, spelled out in the order Qt delivers one: press,
         // release, double-click event, release.
         press(g, Row3, Qt::RightButton, 3000, 2300);
         release(g, Row3, Qt::RightButton, 3000, 2300);
         mouse::send(g.card(Row3), QEvent::MouseButtonDblClick, Qt::RightButton, Qt::RightButton, 3000, 2300);
         release(g, Row3, Qt::RightButton, 3000, 2300);
     }},
    {"a right release on a slot",
     [](TestGame &g) { drag(g, Row7, Qt::RightButton, slotLeft(g, 1), 240); }},
    {"Deal after play",
     [](TestGame &g) {
         // Puts a card on a slot first, so that the Deal has something to clear away.
         drag(g, 23, Qt::LeftButton, slotLeft(g, 0), 240);
         g.trigger(QStringLiteral("MnuDeal"));
     }},
    {"Kick, then a row press",
     [](TestGame &g) {
         g.trigger(QStringLiteral("MnuKick"));
         drag(g, Row1, Qt::RightButton, 3000, 3000);
         drag(g, 0, Qt::LeftButton, 3000, 3000);
     }},
    {"wishes",
     [](TestGame &g) {
         g.trigger(QStringLiteral("MnuSpAce"));
         drag(g, 23, Qt::LeftButton, 480, 2500);
         // The same item again after a deck card has been played, so the record also holds the
         // answer to a repeated wish.
         g.trigger(QStringLiteral("MnuSpAce"));
         g.trigger(QStringLiteral("MnuFact0"));
         g.trigger(QStringLiteral("MnuHeKing"));
         drag(g, 22, Qt::LeftButton, 1680, 2500);
         g.trigger(QStringLiteral("MnuFact10"));
         g.trigger(QStringLiteral("MnuDiQueen"));
         g.trigger(QStringLiteral("MnuFact5"));
     }},
    {"the other menu items",
     [](TestGame &g) {
         for (const char *item : {"MnuWin", "MnuRules", "MnuHints", "MnuAbt", "MnuInst", "MnuView"})
             g.trigger(QString::fromLatin1(item));
     }},
    {"narrow table",
     [](TestGame &g) {
         drag(g, 23, Qt::LeftButton, slotLeft(g, 0), 240);
         tableSize(g, 300, 500);
         // slotLeft is evaluated after the resize, so this aims at the slot's place on the narrow
         // table.
         drag(g, 22, Qt::LeftButton, slotLeft(g, 3) - 100, 240);
         drag(g, Row1, Qt::LeftButton, 0, 5000);
     }},
    {"short table",
     [](TestGame &g) {
         // At scale 1 this is 1500 twips high, less than the 1920 at which row 1 begins.
         tableSize(g, 700, 100);
         drag(g, 23, Qt::LeftButton, 3000, 500);
         drag(g, Row2, Qt::LeftButton, 480, 240);
         tableSize(g, 900, 700);
     }},
    {"a stacked card follows its suit's slot on resize",
     [](TestGame &g) {
         drag(g, 23, Qt::LeftButton, slotLeft(g, 3), 240);
         drag(g, 22, Qt::LeftButton, slotLeft(g, 0), 240);
         tableSize(g, 1000, 600);
     }},
};

// The table as lines, with what the outside world was told.
QStringList linesOf(const TestGame &g)
{
    // The order of these lines is part of the record: changes() compares by index and prints the
    // index, so a line added or moved here shifts the recorded numbers.
    QStringList lines = TableState::of(g).lines;
    lines << QStringLiteral("label shows %1").arg(g.form.label()->backColour());
    lines << QStringLiteral("messages ") + g.outside.messages.join(QLatin1Char('|'));
    lines << QStringLiteral("addresses ") + g.outside.addresses.join(QLatin1Char('|'));
    QStringList pointers;
    for (Outside::Pointer p : g.outside.pointers)
        pointers << (p == Outside::Pointer::Hourglass ? QStringLiteral("hourglass") : QStringLiteral("arrow"));
    lines << QStringLiteral("pointers ") + pointers.join(QLatin1Char(' '));
    lines << QStringLiteral("draws %1 reseeds %2").arg(g.outside.draws).arg(g.outside.reseeds);
    return lines;
}

// The lines that differ from the dealt table, each with its number.
QStringList changes(const QStringList &dealt, const QStringList &now)
{
    // For example, dealt {a, b} and now {a, c, d} give "1: c" and "2: d".
    QStringList out;
    for (int i = 0; i < now.size(); ++i)
        if (i >= dealt.size() || dealt[i] != now[i])
            out << QStringLiteral("%1: %2").arg(i).arg(now[i]);
    // The number is filled in before the text, so a percent sign within a line is not taken for a
    // placeholder.
    return out;
}

#include "sequences.expected.h"

const QStringList &expected(const char *name)
{
    // Static because a reference to it is returned. A name without a record gets this empty list,
    // and the comparison of sizes then fails as soon as the sequence changed a line.
    static const QStringList none;
    for (const Expected &e : expectations)
        if (qstrcmp(e.name, name) == 0)
            return e.lines;
    return none;
}

} // namespace

// Qt Test calls each test slot once per row of its _data slot. Both data-driven tests share the
// same rows, so a sequence added to the table is checked against its record and for being put
// back.
class Sequences : public QObject
{
    Q_OBJECT
private slots:
    void sameAsRecorded_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(sequences)); ++i)
            QTest::newRow(sequences[i].name) << i;
    }
    void sameAsRecorded()
    {
        QFETCH(int, row);
        const Sequence &s = sequences[row];
        // The recorded lines belong to the deal that 11 gives; another number would invalidate
        // them.
        TestGame g(11);
        const QStringList dealt = linesOf(g);
        s.play(g);
        // Row 0 changes nothing and would give an empty list, so it keeps the full listing, to
        // which the line numbers of the other rows refer.
        const QStringList now = row == 0 ? dealt : changes(dealt, linesOf(g));
        // Recording prints the entry and returns before the checks below, so such a run compares
        // nothing.
        if (qEnvironmentVariableIsSet("PAVINTO_RECORD")) {
            std::printf("    {\"%s\",\n     {\n", s.name);
            for (const QString &l : now)
                std::printf("         QStringLiteral(\"%s\"),\n",
                            qPrintable(QString(l)
                                               .replace(QLatin1Char('"'), QLatin1String("\\\""))
                                               .replace(QLatin1Char('\r'), QLatin1String("\\r"))
                                               .replace(QLatin1Char('\n'), QLatin1String("\\n"))));
            std::printf("     }},\n");
            return;
        }
        // The widgets show the game.
        for (int i = 0; i < 52; ++i) {
            const CardStandIn *c = g.card(i);
            const Card &m = g.model(i);
            // A face of 0 is a card lying face down; its suit is then left out of the comparison.
            QVERIFY2(c->left() == m.left && c->top() == m.top && c->face() == m.face
                             && (m.face == 0 || c->suit() == m.suit),
                     qPrintable(QStringLiteral("card %1").arg(i)));
        }
        const QStringList &want = expected(s.name);
        // Common lines are compared first, so a failure names the first differing line; the sizes
        // afterwards catch missing or extra ones.
        for (int i = 0; i < want.size() && i < now.size(); ++i)
            QCOMPARE(now[i], want[i]);
        QCOMPARE(now.size(), want.size());
    }

    // A copy of the game taken before, shown again, puts the whole table
    // back: what undoing a move will do.
    void aCopyPutsTheTableBack_data() { sameAsRecorded_data(); }
    void aCopyPutsTheTableBack()
    {
        QFETCH(int, row);
        TestGame g(11);
        const Game before = g.game();
        // Uses the table's lines alone, not linesOf: messages and counts already given to the
        // outside are not undone by showing an earlier game.
        const QStringList dealt = TableState::of(g).lines;
        sequences[row].play(g);
        g.form.showGame(before);
        QVERIFY(g.game() == before);
        const QStringList now = TableState::of(g).lines;
        for (int i = 0; i < now.size(); ++i)
            QCOMPARE(now[i], dealt[i]);
    }

    // Each box stands over the table as the operation that asked for it
    // left it, and the boxes come in the order the rules showed them: the
    // card that completed the slots lies on its slot under "YouWon!".
    void boxesOverTheTableShown()
    {
        TestGame g(11);
        QStringList seen;
        int card = -1;
        // Runs at the moment a message is given, so it reads model and widget as they stand then.
        // While card is -1 only the text is kept.
        g.outside.onMessage = [&](const QString &text) {
            QString line = text;
            if (card >= 0)
                line += QStringLiteral(" over card %1 at %2,%3 shown at %4,%5")
                                .arg(card)
                                .arg(g.model(card).left)
                                .arg(g.model(card).top)
                                .arg(g.card(card)->left())
                                .arg(g.card(card)->top());
            seen << line;
        };
        g.trigger(QStringLiteral("MnuFact0"));
        g.trigger(QStringLiteral("MnuDiAce")); // dealt to a row
        for (int i = 0; i < 51; ++i)
            mouse::doubleClick(g.card(i));
        // Set just before the last double-click, so that the messages from here on carry the
        // card's place.
        card = 51;
        mouse::doubleClick(g.card(card));
        g.trigger(QStringLiteral("MnuWin"));
        // Each %1 in the expected text below is replaced by this, so the model's place and the
        // widget's must both be the slot's.
        const QString slot = QStringLiteral("%1,240").arg(slotLeft(g, Places::slotOfSuit(g.model(card).suit)));
        QCOMPARE(seen, QStringList({QStringLiteral("That Card has already been selected, Sorry."),
                                    QStringLiteral("YouWon! over card 51 at %1 shown at %1").arg(slot),
                                    QStringLiteral("You Win!! over card 51 at %1 shown at %1").arg(slot)}));
    }

    // A press and release that moved nothing leaves the same table; one that
    // moved a card does not.
    void sameTable()
    {
        TestGame g(11);
        const Game before = g.game();
        press(g, Row7, Qt::LeftButton, 7680 + 300, 2220 + 400);
        release(g, Row7, Qt::LeftButton, 7680 + 300, 2220 + 400);
        QVERIFY(g.game().sameTable(before));
        QVERIFY(g.game() != before); // the drag's record is the press's
        // Keeps the left at 7680 and only lowers the card by 780 twips, which is enough to make
        // the table differ.
        drag(g, Row7, Qt::LeftButton, 7680, 3000);
        QVERIFY(!g.game().sameTable(before));
    }
};

QTEST_MAIN(Sequences)
#include "tst_sequences.moc"
