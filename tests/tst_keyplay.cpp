// SPDX-License-Identifier: MIT
// tst_keyplay.cpp: the keys over a plain game, with no window: where the arrows go, what a carry does.
#include "app/cardplace.h"
#include "app/cardaccessible.h"
#include "app/keyplay.h"
#include "game/gamesetup.h"
#include "game/tablegeometry.h"

#include <QTest>

#include <set>

using CardsLib::Scale;
using TableGeometry::Area;
using TableGeometry::DropPlace;

namespace {

class Seeded : public Outside
{
public:
    explicit Seeded(std::uint32_t seed) : m_random(seed) {}
    float nextRandom() override { return m_random.next(); }
    void reseedFromClock() override { m_random.mix(1); }
    void openAddress(const QString &) override {}
    void setPointer(Pointer) override {}

private:
    UniformSource m_random;
};

// The game played by the keys, shown at a scale in a client area of so many
// pixels; what the keys say and where their ring is are kept.
struct KeyTable
{
    KeyTable(std::uint32_t seed, QSize pixels, Scale s)
        : outside(seed), game(outside), scale(s), keys(nullptr, view())
    {
        resize(pixels, s);
        game.start();
        keys.start();
    }

    KeyPlay::View view()
    {
        const auto sized = [this](auto op) {
            game.setTableSize(width(), height());
            return op();
        };
        return {&game,
                [this] { return scale; },
                [this, sized](int i, Button b, float x, float y) { return sized([&] { return game.press(i, b, x, y); }); },
                [this, sized](int i, Buttons b, float x, float y) { return sized([&] { return game.move(i, b, x, y); }); },
                [this, sized](int i, Button b, float x, float y) { return sized([&] { return game.release(i, b, x, y); }); },
                [this, sized](int i) { return sized([&] { return game.doubleClick(i); }); },
                [this](const QString &m) { said << m; },
                [this](int i, bool focused, bool) {
                    if (focused)
                        ring = i;
                    else if (ring == i)
                        ring = -1;
                },
                [](int) {},
                [this](int i, const QString &o) { over[i] = o; },
                [this](int i) {
                    const Card &c = game.card(i);
                    if (c.face == 0)
                        return QStringLiteral("Face-down card");
                    return QLatin1String(Places::rankWord(c.face)) + QLatin1String(" of ")
                            + QLatin1String(Places::suitWord(c.suit));
                },
                [this](int i) { return placeWords(Places::placeOf(game.card(i), game.tableWidth())); }};
    }

    float width() const { return CardsLib::pixelsToTwips(pixels.width(), scale); }
    float height() const { return CardsLib::pixelsToTwips(pixels.height(), scale); }

    // A window resized or zoomed: the game is laid out anew, then the keys hear of it.
    void resize(QSize to, Scale s)
    {
        pixels = to;
        scale = s;
        game.resize(width(), height());
        keys.tableChanged();
    }

    void type(const QString &words)
    {
        static const QHash<QString, int> named = {
            {"Home", Qt::Key_Home}, {"Space", Qt::Key_Space}, {"Return", Qt::Key_Return},
            {"Escape", Qt::Key_Escape}, {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right},
            {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down},
        };
        for (const QString &w : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const bool shift = w.startsWith(QLatin1String("S-"));
            const QString name = shift ? w.mid(2) : w;
            const int key = name.size() == 1 ? Qt::Key_0 + name.toInt() : named.value(name);
            QVERIFY2(key, qPrintable(w));
            QVERIFY2(keys.key(key, shift ? Qt::ShiftModifier : Qt::NoModifier), qPrintable(w));
        }
    }

    int focus() const { return keys.focusedCard(); }

    Seeded outside;
    Game game;
    QSize pixels;
    Scale scale;
    QStringList said;
    int ring = -1;
    QHash<int, QString> over;
    KeyPlay keys;
};

// The cards the keys can reach from the start, by Home, the digits and the arrows.
std::set<int> reachable(KeyTable &t)
{
    static const char *const every[] = {"Home", "1", "2", "3", "4", "5", "6", "7", "Left", "Right", "Up", "Down"};
    std::set<int> found;
    std::vector<int> next;
    const auto visit = [&](int from) {
        for (const char *key : every) {
            if (from >= 0)
                t.keys.focusCard(from);
            t.type(QLatin1String(key));
            const int to = t.focus();
            if (to >= 0 && found.insert(to).second)
                next.push_back(to);
        }
    };
    visit(t.focus());
    while (!next.empty()) {
        const int from = next.back();
        next.pop_back();
        visit(from);
    }
    return found;
}

std::set<int> inView(const KeyTable &t)
{
    std::set<int> seen;
    for (int i = 0; i < Game::CardCount; ++i)
        if (TableGeometry::inView(t.game, i, t.keys.grid()))
            seen.insert(i);
    return seen;
}

// Rank 1 of each suit taken from the deal's rows onto its slot, as a
// landing there would leave it.
void stackAces(KeyTable &t)
{
    for (int suit = 0; suit < 4; ++suit) {
        const int slot = Places::slotOfSuit(suit);
        int card = -1;
        for (int i = 0; i < 24 && card < 0; ++i)
            if (t.game.card(i).lie.kind == Lie::Deck)
                card = i;
        Card &c = GameSetup::card(t.game, card);
        c.rank = c.face = 1;
        c.suit = std::int16_t(suit);
        c.lie = Lie{Lie::Stacked};
        c.left = t.game.slotLeft(slot);
        c.top = Places::SlotTop;
        GameSetup::raise(t.game, card);
        GameSetup::slotCount(t.game, slot) = 1;
    }
}

int onSlot(const Game &g, int j)
{
    for (int i = 0; i < Game::CardCount; ++i)
        if (g.card(i).lie.kind == Lie::Stacked && g.card(i).left == g.slotLeft(j))
            return i;
    return -1;
}

QString show(const std::set<int> &cards)
{
    QStringList s;
    for (int i : cards)
        s << QString::number(i);
    return s.join(QLatin1Char(' '));
}

} // namespace

class KeyPlayTest : public QObject
{
    Q_OBJECT
private slots:
    // The part of a card in view, as the stacking and the label leave it.
    void partInView()
    {
        KeyTable t(1, {1024, 768}, Scale());
        const Game &g = t.game;
        // Row 3 as dealt: 49 at 1920, 43 at 1970, 38 face up at 2020.
        const std::vector<Area> strip = TableGeometry::partInView(g, 43);
        QCOMPARE(int(strip.size()), 1);
        QCOMPARE(strip[0].left, 2880.0f);
        QCOMPARE(strip[0].top, 1970.0f);
        QCOMPARE(strip[0].width, 1080.0f);
        QCOMPARE(strip[0].height, 50.0f);
        const auto aim = TableGeometry::aimPoint(g, 43);
        QVERIFY(aim);
        QCOMPARE(aim->x, 3420.0f);
        QCOMPARE(aim->y, 1995.0f);
        // As drawn on pixels of 15 twips, 43 starts at 1965 and 38 at 2010:
        // the three pixel rows between show 43.
        const std::vector<Area> drawn = TableGeometry::partInView(g, 43, t.keys.grid());
        QCOMPARE(int(drawn.size()), 1);
        QCOMPARE(drawn[0].top, 1965.0f);
        QCOMPARE(drawn[0].height, 45.0f);
        QCOMPARE(TableGeometry::cardAt(g, {3420, 2005}, t.keys.grid()), 43);
        QCOMPARE(TableGeometry::cardAt(g, {3420, 2010}, t.keys.grid()), 38);
        QCOMPARE(TableGeometry::cardAt(g, {3420, 2010}), 43);
        QVERIFY(TableGeometry::inView(g, 38));
        QCOMPARE(TableGeometry::aimPoint(g, 38)->y, 2020.0f + 720);
        // Under the deck's top card nothing of the deck shows.
        QVERIFY(TableGeometry::inView(g, g.deckTop()));
        QVERIFY(!TableGeometry::inView(g, g.deckTop() == 0 ? 1 : 0));

        // Half beyond the right edge, half behind the label.
        KeyTable u(1, {1024, 768}, Scale());
        Game &h = u.game;
        const int i = 38;
        GameSetup::card(h, i).left = h.tableWidth() - 540;
        GameSetup::card(h, i).top = h.labelTop() - 720;
        GameSetup::lower(h, i);
        const std::vector<Area> part = TableGeometry::partInView(h, i);
        double size = 0;
        for (const Area &a : part) {
            QVERIFY(a.right() <= h.tableWidth());
            QVERIFY(a.bottom() <= h.labelTop() || a.right() <= h.labelLeft());
            size += a.size();
        }
        // 540 wide, 720 above the label plus what shows left of the label
        // below it: the label is 735 wide, the card's half 540, so none.
        QCOMPARE(size, 540.0 * 720);
        GameSetup::card(h, i).top = h.tableHeight();
        QVERIFY(!TableGeometry::inView(h, i));
    }

    // On the dealt table, whatever the window and the scale, the arrows go
    // along the line of the deck and the slots, down into the rows and back.
    void arrowsGoByPlaces_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<int>("steps");
        QTest::newRow("1024x768 at 1") << QSize(1024, 768) << 20;
        QTest::newRow("1920x1080 at 1") << QSize(1920, 1080) << 20;
        QTest::newRow("1920x1080 at 1.4") << QSize(1920, 1080) << 28;
        QTest::newRow("1920x1080 at 2") << QSize(1920, 1080) << 40;
        QTest::newRow("1280x720 at 0.75") << QSize(1280, 720) << 15;
        QTest::newRow("3840x2160 at 1.5") << QSize(3840, 2160) << 30;
    }
    void arrowsGoByPlaces()
    {
        QFETCH(QSize, pixels);
        QFETCH(int, steps);
        KeyTable t(3, pixels, Scale(steps));
        stackAces(t);
        const int deck = t.game.deckTop();
        // From the deck along the top: the slots from the left, Diamonds first.
        t.type("Home");
        QCOMPARE(t.focus(), deck);
        for (int j = 3; j >= 0; --j) {
            t.type("Right");
            QCOMPARE(t.focus(), onSlot(t.game, j));
        }
        t.said.clear();
        t.type("Right");
        QCOMPARE(t.focus(), onSlot(t.game, 0));
        QCOMPARE(t.said, QStringList{"No card to the right"});
        t.type("Left Left Left Left");
        QCOMPARE(t.focus(), deck);
        // Down into row 1, up the row and out of it to the deck.
        t.type("Down");
        QCOMPARE(t.focus(), 51);
        t.type("Up");
        QCOMPARE(t.focus(), deck);
        // Up row 7, past its top card out of it, to the line of the deck and slots.
        t.type("7");
        for (int n = 0; n < 6; ++n) {
            t.type("Up");
            QCOMPARE(t.game.card(t.focus()).lie, Lie::dealt(7));
        }
        t.type("Up");
        const int top = t.focus();
        QVERIFY(top == deck || t.game.card(top).lie.kind == Lie::Stacked);
        // Every card the table shows is within reach.
        const std::set<int> seen = inView(t), found = reachable(t);
        QVERIFY2(found == seen, qPrintable(show(seen) + " / " + show(found)));
    }

    // After Kick Table Over, in a large window and then a small one, at
    // several scales: every card with any part in view can be reached.
    void afterKickEveryCardInViewIsReached_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<QSize>("then");
        for (int steps : {15, 20, 28, 40})
            for (QSize then : {QSize(1920, 1080), QSize(700, 500)})
                QTest::addRow("at %d/20, then %dx%d", steps, then.width(), then.height()) << steps << then;
    }
    void afterKickEveryCardInViewIsReached()
    {
        QFETCH(int, steps);
        QFETCH(QSize, then);
        for (std::uint32_t seed = 1; seed <= 60; ++seed) {
            KeyTable t(seed, {1920, 1080}, Scale(steps));
            t.game.setTableSize(t.width(), t.height());
            t.game.kick();
            t.resize(then, Scale(steps));
            const std::set<int> seen = inView(t), found = reachable(t);
            QVERIFY2(found == seen, qPrintable(QStringLiteral("seed %1: in view %2, reached %3")
                                                       .arg(seed).arg(show(seen), show(found))));
        }
    }

    void anArrowWithNoCardSaysSo_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("heard");
        QTest::newRow("left") << "1 Left" << "No card to the left";
        QTest::newRow("up") << "Home Up" << "No card above";
        QTest::newRow("right") << "Home Right" << "No card to the right";
        QTest::newRow("down") << "7 Down" << "No card below";
    }
    void anArrowWithNoCardSaysSo()
    {
        QFETCH(QString, keys);
        QFETCH(QString, heard);
        KeyTable t(1, {1024, 768}, Scale());
        const QStringList words = keys.split(QLatin1Char(' '));
        t.type(words[0]);
        const int was = t.focus();
        t.said.clear();
        t.type(words[1]);
        QCOMPARE(t.focus(), was);
        QCOMPARE(t.said, QStringList{heard});
    }

    // A zoom or a resize between carrying and letting go: the card lands
    // where it was said to lie.
    void aCarryLandsWhereItWasSaidAfterAZoom_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("lands");
        for (int steps : {16, 24}) {
            const QString at = QStringLiteral(" at %1/20").arg(steps);
            QTest::newRow(qPrintable("Spades" + at)) << "Right Right Right Right" << steps << "on the Spades slot";
            QTest::newRow(qPrintable("Clubs" + at)) << "Right Right" << steps << "on the Clubs slot";
            QTest::newRow(qPrintable("Diamonds" + at)) << "Right" << steps << "on the Diamonds slot";
            QTest::newRow(qPrintable("label" + at)) << "7 Right" << steps << "deck";
            QTest::newRow(qPrintable("row 6" + at)) << "6" << steps << "row 6";
        }
    }
    void aCarryLandsWhereItWasSaidAfterAZoom()
    {
        QFETCH(QString, keys);
        QFETCH(int, steps);
        QFETCH(QString, lands);
        KeyTable t(1, {1600, 900}, Scale(20));
        // The deck's top card turned up is an ace, whatever lies on its slot.
        t.type("Home Space " + keys);
        const int i = t.keys.carriedCard();
        QVERIFY(i >= 0);
        const QString over = t.over.value(i);
        t.resize(t.pixels, Scale(steps));
        QCOMPARE(t.keys.carriedCard(), i);
        QCOMPARE(t.over.value(i), over);
        const TableGeometry::CarrySpot spot = TableGeometry::carrySpot(
                t.game, {i, {i}}, t.keys.carriedOver(), CardsLib::pixelsToTwips(1, t.scale));
        QVERIFY(std::fabs(t.game.card(i).left - spot.left) <= CardsLib::pixelsToTwips(1, t.scale));
        QVERIFY(t.game.card(i).left + Places::CardWidth <= t.width() + CardsLib::pixelsToTwips(1, t.scale));
        t.type("Space");
        QCOMPARE(placeWords(Places::placeOf(t.game.card(i), t.game.tableWidth())), lands);
    }

    // A window made so small that the focused card leaves it: the focus goes
    // to the nearest card in view, and says so.
    void aResizeBringsTheFocusIntoSight()
    {
        KeyTable t(1, {1024, 768}, Scale());
        t.type("7");
        QCOMPARE(t.focus(), 24);
        t.said.clear();
        t.resize({300, 200}, Scale());
        QVERIFY(t.focus() >= 0);
        QVERIFY(TableGeometry::inView(t.game, t.focus(), t.keys.grid()));
        QCOMPARE(t.ring, t.focus());
        QCOMPARE(t.said, QStringList{"The focused card went out of sight"});
        // In view it stays.
        t.said.clear();
        t.resize({320, 220}, Scale());
        QVERIFY(t.said.isEmpty());
    }
};

QTEST_GUILESS_MAIN(KeyPlayTest)
#include "tst_keyplay.moc"
