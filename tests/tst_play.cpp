// SPDX-License-Identifier: MIT
// tst_play.cpp: pressing, dragging and dropping cards with real mouse events.
#include "harness.h"
#include "mouse.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

using CardsLib::CardStandIn;

namespace {

constexpr QRgb Red = 0xffff0000;

// Slot j's count, in the slot order 0 Spades, 1 Hearts, 2 Clubs, 3 Diamonds.
std::int32_t slotCount(const MainWindow &f, int j)
{
    const std::int32_t counts[4] = {f.game().slotCount(0), f.game().slotCount(1), f.game().slotCount(2), f.game().slotCount(3)};
    return counts[j];
}

long long countSum(const MainWindow &f)
{
    return (long long)f.game().slotCount(0) + f.game().slotCount(1) + f.game().slotCount(2) + f.game().slotCount(3);
}

int slotOfSuit(int suit)
{
    static const int slot[4] = {3, 1, 2, 0};
    return slot[suit];
}

QList<int> captioned(const TestGame &g, const QString &caption)
{
    QList<int> found;
    for (int i = 0; i <= 51; ++i)
        if (::caption(g.card(i)) == caption)
            found << i;
    return found;
}

// The restack written the long way: every threshold from 1900 in steps of 250
// up to LowestTop, and in each pass every card of the group in index order
// brought to the front when it lies below the threshold. A raise puts a card
// in front of everything, so the stacking it leaves is the order of the
// cards' last raises in front of all that was never raised.
QList<QWidget *> thresholdLoop(QList<QWidget *> order, const TestGame &g, const QString &dragRow,
                               std::int32_t lowestTop)
{
    std::vector<int> group;
    for (int i = 0; i <= 51; ++i)
        if (::caption(g.card(i)) == dragRow)
            group.push_back(i);
    std::vector<unsigned long long> lastRaise(52, 0);
    unsigned long long clock = 0;
    for (long long off = 1900; off <= lowestTop; off += 250)
        for (int i : group)
            if (double(g.card(i)->top()) > double(off))
                lastRaise[i] = ++clock;
    std::vector<int> raised;
    for (int i : group)
        if (lastRaise[i])
            raised.push_back(i);
    std::sort(raised.begin(), raised.end(), [&](int a, int b) { return lastRaise[a] < lastRaise[b]; });
    for (int i : raised) {
        order.removeOne(g.card(i));
        order.append(g.card(i));
    }
    return order;
}

// Indices of the cards from the front of the table to the back.
QList<int> frontToBack(const TestGame &g, const QList<int> &cards)
{
    QList<int> order;
    const QList<QWidget *> stack = g.stacking();
    for (auto it = stack.crbegin(); it != stack.crend(); ++it)
        for (int i : cards)
            if (*it == g.card(i))
                order << i;
    return order;
}

struct Placed
{
    int index;
    QString caption;
    double top;
};

// Counts paint events per widget.
class PaintCounter : public QObject
{
public:
    QHash<QObject *, int> paints;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        return false;
    }
};

} // namespace

Q_DECLARE_METATYPE(QList<Placed>)

class Play : public QObject
{
    Q_OBJECT
private slots:
    void releaseZones_data();
    void releaseZones();
    void rightPressStops_data();
    void rightPressStops();
    void releaseWithoutDrag();
    void restackExample();
    void restackMatchesThresholdLoop_data();
    void restackMatchesThresholdLoop();
    void lowestTop_data();
    void lowestTop();
    void doubleClickCounts_data();
    void doubleClickCounts();
    void doubleClickAfterAnotherButton_data();
    void doubleClickAfterAnotherButton();
    void leftDragLightsLabelAndClamps_data();
    void leftDragLightsLabelAndClamps();
    void labelFollowsTheCard();
    void dropOnLabel();
    void rowDragIntoAnotherRow();
    void rowDragOfLooseCardsTakesTheDeck();
    void pressTakesGrantedWish();
    void moveRepaintsOnlyTheCard();
    void wholeGame();
};

// Left releases drop deck card 0, right releases drag row card 51 ("row1" at
// 480, 1920). Positions marked fromRight are measured from ScaleWidth.
void Play::releaseZones_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("fromRight");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("endLeft");
    QTest::addColumn<double>("endTop");
    QTest::addColumn<int>("slot");

    const QString golly = QStringLiteral("Golly");
    const QString stacked = QStringLiteral("stacked");
    auto row = [](const char *name, int button, bool fromRight, double left, double top,
                  const QString &caption, double endLeft, double endTop, int slot) {
        QTest::newRow(name) << button << fromRight << left << top << caption << endLeft << endTop << slot;
    };
    row("Spades", 1, true, -1889, 240, stacked, -1260, 240, 0);
    row("Spades zone has no right bound", 1, true, 5000, 0, stacked, -1260, 240, 0);
    row("Spades lower bound", 1, true, -1890, 240, golly, -1890, 240, -1);
    row("Hearts", 1, true, -2969, 240, stacked, -2340, 240, 1);
    row("Hearts lower bound", 1, true, -2970, 240, golly, -2970, 240, -1);
    row("Clubs", 1, true, -4049, 100, stacked, -3420, 240, 2);
    row("Clubs lower bound", 1, true, -4050, 100, golly, -4050, 100, -1);
    row("Diamonds", 1, true, -5129, 1679.5, stacked, -4500, 240, 3);
    row("Diamonds lower bound", 1, true, -5130, 240, golly, -5130, 240, -1);
    row("slot top bound", 1, true, -1500, 1680, golly, -1500, 1680, -1);
    row("left row1", 1, false, 1, 2500, "row1", 480, 2500, -1);
    row("left at 0", 1, false, 0, 2500, golly, 0, 2500, -1);
    row("left at 1080", 1, false, 1080, 2500, golly, 1080, 2500, -1);
    row("left row2", 1, false, 1081, 2500, "row2", 1680, 2500, -1);
    row("left row4", 1, false, 4679.5, 3000, "row4", 4080, 3000, -1);
    row("left at 5880", 1, false, 5880, 3000, golly, 5880, 3000, -1);
    row("left row7", 1, false, 8279, 2500, "row7", 7680, 2500, -1);
    row("left at 8280", 1, false, 8280, 2500, golly, 8280, 2500, -1);
    row("left top 1900", 1, false, 2000, 1900, golly, 2000, 1900, -1);
    row("left below the row line", 1, false, 2000, 1900.5, "row2", 1680, 1900.5, -1);
    row("right into row4", 2, false, 4081, 2600, "row4", 4080, 2600, -1);
    row("right at 1080 keeps its row", 2, false, 1080, 2500, "row1", 1080, 2500, -1);
    row("right at 7080 keeps its row", 2, false, 7080, 2500, "row1", 7080, 2500, -1);
    row("right top 1900 keeps its row", 2, false, 2000, 1900, "row1", 2000, 1900, -1);
    row("right left of 0 keeps its row", 2, false, -500, 2500, "row1", -500, 2500, -1);
    row("right above the row line", 2, false, 2000, 1800, golly, 2000, 1800, -1);
    row("right at 8280", 2, false, 8280, 2500, golly, 8280, 2500, -1);
    row("right on a slot counts nothing", 2, true, -1500, 240, golly, -1500, 240, -1);
    row("right on the label stays face up", 2, true, -1000, 20000, golly, -1000, 20000, -1);
}

void Play::releaseZones()
{
    QFETCH(int, button);
    QFETCH(bool, fromRight);
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(QString, caption);
    QFETCH(double, endLeft);
    QFETCH(double, endTop);
    QFETCH(int, slot);

    TestGame g;
    const double sw = fromRight ? g.form.tableWidth() : 0;
    CardStandIn *card = g.card(button == 1 ? 0 : 51);
    mouse::drag(card, button == 1 ? Qt::LeftButton : Qt::RightButton, sw + left, top);

    QCOMPARE(::caption(card), caption);
    QCOMPARE(card->left(), float(sw + endLeft));
    QCOMPARE(card->top(), float(endTop));
    QVERIFY(card->face() != 0);
    for (int j = 0; j <= 3; ++j)
        QCOMPARE(slotCount(g.form, j), j == slot ? 1 : 0);
    // A landing on a slot skips the rest of the release, which leaves the drag on.
    QCOMPARE(g.form.game().drag().dragging, slot >= 0 );
    QVERIFY(g.outside.messages.isEmpty());
}

// Card 24 (face up, "row7") is placed and pressed with the right button; a
// press that stops leaves everything but RightPress as it was. LowestTop is
// set so that a card below 1900 would come forward.
void Play::rightPressStops_data()
{
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<bool>("faceDown");
    QTest::addColumn<bool>("grabs");

    QTest::newRow("on the row line") << 7680.0 << 1900.0 << false << true;
    QTest::newRow("above the row line") << 7680.0 << 1899.5 << false << false;
    QTest::newRow("left of 8280") << 8279.5 << 2220.0 << false << true;
    QTest::newRow("at 8280") << 8280.0 << 2220.0 << false << false;
    QTest::newRow("face down with its identity") << 7680.0 << 2220.0 << true << false;
}

void Play::rightPressStops()
{
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(bool, faceDown);
    QFETCH(bool, grabs);

    TestGame g;
    CardStandIn *card = g.card(24);
    g.place(card, float(left), float(top));
    if (faceDown)
        g.setFace(card, 0);
    g.arrange([](Game &m) {
        GameSetup::lowestTop(m) = 3000;
        GameSetup::drag(m).row = DraggedRow::lyingAs(Lie::dealt(3));
        GameSetup::drag(m).grabX = 7;
    });
    const QList<QWidget *> stack = g.stacking();
    mouse::press(card, Qt::RightButton, left + 100, top + 200);

    QCOMPARE(g.form.game().drag().rightPress, true);
    QCOMPARE(g.form.game().drag().dragging, grabs );
    QCOMPARE(Labels::of(g.form.game().drag().row), grabs ? QStringLiteral("row7") : QStringLiteral("row 3"));
    QCOMPARE(g.form.game().drag().grabX, grabs ? 100.0f : 7.0f);
    QCOMPARE(g.outside.pointers.size(), grabs ? 2 : 0);
    // At 1900 the card meets no threshold and stays where it was stacked.
    if (top <= 1900 || !grabs)
        QCOMPARE(g.stacking(), stack);
    else
        QCOMPARE(g.stacking().last(), card);
}

// Without a drag under way a release labels nothing; after a slot drop has
// left the drag on, a middle click on a face-down card snaps it into its row
// under the row's own label, face down and anonymous.
void Play::releaseWithoutDrag()
{
    TestGame g;
    CardStandIn *faceDown = g.card(50);
    QCOMPARE(::caption(faceDown), QStringLiteral("row 2"));
    const float top = faceDown->top();
    auto middleClick = [&] {
        mouse::press(faceDown, Qt::MiddleButton, 1700 + 300, top + 300);
        mouse::release(faceDown, Qt::MiddleButton, 1700 + 300, top + 300);
    };
    g.place(faceDown, 1700, faceDown->top());
    middleClick();
    QCOMPARE(g.form.game().drag().rightPress, true);
    QCOMPARE(::caption(faceDown), QStringLiteral("row 2"));
    QCOMPARE(faceDown->left(), 1700.0f);

    mouse::drag(g.card(0), Qt::LeftButton, g.form.tableWidth() - 1500, 240);
    QCOMPARE(::caption(g.card(0)), QStringLiteral("stacked"));
    QCOMPARE(g.form.game().drag().dragging, true);
    middleClick();
    QCOMPARE(::caption(faceDown), QStringLiteral("row2"));
    QCOMPARE(faceDown->left(), 1680.0f);
    QCOMPARE(faceDown->top(), top);
    QCOMPARE(faceDown->face(), short(0));
    QCOMPARE(tag(faceDown), QStringLiteral("0"));
    QCOMPARE(g.form.game().drag().dragging, false);
}

// Cards 24 (dealt face up into row 7 at 2220), 23 and 22 are put into row 7
// lower down; a right press then restacks the row in bands.
void Play::restackExample()
{
    TestGame g;
    mouse::drag(g.card(23), Qt::LeftButton, 7700, 2400);
    mouse::drag(g.card(22), Qt::LeftButton, 7700, 2600);
    QCOMPARE(captioned(g, "row7"), QList<int>({22, 23, 24}));
    QCOMPARE(g.card(23)->top(), 2400.0f);
    QCOMPARE(g.form.game().lowestTop(), 2600);
    QCOMPARE(frontToBack(g, {22, 23, 24}), QList<int>({22, 23, 24}));

    g.outside.pointers.clear();
    CardStandIn *pressed = g.card(24);
    mouse::press(pressed, Qt::RightButton, pressed->left() + 500, pressed->top() + 100);
    QCOMPARE(frontToBack(g, {22, 23, 24}), QList<int>({22, 24, 23}));
    // The three are in front of everything else.
    const QList<QWidget *> stack = g.stacking();
    QCOMPARE(stack.mid(stack.size() - 3), QList<QWidget *>({g.card(23), g.card(24), g.card(22)}));
    QCOMPARE(g.outside.pointers,
             QList<Outside::Pointer>({Outside::Pointer::Hourglass, Outside::Pointer::Arrow}));
    QCOMPARE(Labels::of(g.form.game().drag().row), QStringLiteral("row7"));
    QCOMPARE(g.form.game().drag().dragging, true);
    QCOMPARE(g.form.game().drag().grabX, 500.0f);
    QCOMPARE(g.form.game().drag().grabY, 100.0f);
}

// Each layout puts the listed cards at x 7680 with the listed label and Top;
// card 24, face up, is the one pressed.
void Play::restackMatchesThresholdLoop_data()
{
    QTest::addColumn<QList<Placed>>("layout");
    QTest::addColumn<qint32>("lowestTop");

    QTest::newRow("example") << QList<Placed>{{24, "row7", 2220}, {23, "row7", 2400}, {22, "row7", 2600}}
                             << qint32(2600);
    QTest::newRow("thresholds, bounds and other labels")
            << QList<Placed>{{24, "row7", 2220},   {0, "row7", 1900},    {1, "row7", 1000},
                             {2, "Row7", 3000},    {3, "row 7", 3000},   {4, "row7", 2150},
                             {5, "row7", 2150.5},  {6, "row7", 5000},    {7, "row7", 2900},
                             {8, "row7", 2901},    {9, "row7", 2400},    {10, "row7 ", 2600},
                             {30, "row7", 2650},   {47, "row7", 2649.5}}
            << qint32(2900);
    QTest::newRow("no threshold below 1900")
            << QList<Placed>{{24, "row7", 2220}, {23, "row7", 2600}, {5, "row7", 2400}} << qint32(1899);
    QTest::newRow("the row line alone")
            << QList<Placed>{{24, "row7", 2220}, {23, "row7", 2600}, {5, "row7", 1900.5}, {6, "row7", 1900}}
            << qint32(1900);
    QTest::newRow("16-bit end")
            << QList<Placed>{{24, "row7", 2220},    {0, "row7", 32650},   {1, "row7", 32650.5},
                             {2, "row7", 32767},    {3, "row7", 40000},   {4, "row7", 32400},
                             {5, "row7", 32399.5},  {6, "row7", 2220}}
            << qint32(32767);
    QTest::newRow("far beyond")
            << QList<Placed>{{24, "row7", 2220},     {0, "row7", 999999}, {1, "row7", 1000000.5},
                             {2, "row7", 500000},    {3, "row7", 1e9},    {4, "row7", 2300},
                             {5, "row7", 40000}}
            << qint32(1000000);
    QTest::newRow("largest")
            << QList<Placed>{{24, "row7", 2220},       {0, "row7", 2147483520.0}, {1, "row7", 3e9},
                             {2, "row7", 1e30},        {3, "row7", 40000},        {4, "row7", 2147483392.0},
                             {5, "row7", 2147483520.0}}
            << qint32(INT32_MAX);
}

void Play::restackMatchesThresholdLoop()
{
    QFETCH(QList<Placed>, layout);
    QFETCH(qint32, lowestTop);

    TestGame g;
    for (const Placed &p : layout) {
        g.setLie(g.card(p.index), Labels::lie(p.caption));
        g.place(g.card(p.index), 7680, float(p.top));
    }
    g.arrange([&](Game &m) { GameSetup::lowestTop(m) = lowestTop; });
    const QList<QWidget *> expected = thresholdLoop(g.stacking(), g, "row7", lowestTop);

    CardStandIn *pressed = g.card(24);
    mouse::press(pressed, Qt::RightButton, pressed->left() + 200, pressed->top() + 200);
    QCOMPARE(g.form.game().drag().dragging, true);
    QCOMPARE(g.stacking(), expected);
}

// A card lands at the given Top, by a drag or, where events cannot aim that
// finely, placed there before a click elsewhere; the release measures
// LowestTop, and the next right press restacks by it.
void Play::lowestTop_data()
{
    QTest::addColumn<bool>("dragged");
    QTest::addColumn<double>("top");
    QTest::addColumn<qint32>("lowestTop");

    QTest::newRow("half rounds down to even") << true << 2400.5 << qint32(2400);
    QTest::newRow("half rounds up to even") << true << 2401.5 << qint32(2402);
    QTest::newRow("just above half") << true << 2400.75 << qint32(2401);
    QTest::newRow("16-bit end") << true << 32767.0 << qint32(32767);
    QTest::newRow("past the 16-bit end") << true << 32767.5 << qint32(32768);
    QTest::newRow("40000") << true << 40000.0 << qint32(40000);
    QTest::newRow("ten million") << true << 1e7 << qint32(10000000);
    QTest::newRow("beyond 32 bits") << true << 3e9 << qint32(INT32_MAX);
    QTest::newRow("largest float below 2^31") << false << 2147483520.0 << qint32(2147483520);
    QTest::newRow("2^31") << false << 2147483648.0 << qint32(INT32_MAX);
    QTest::newRow("far beyond") << false << 1e30 << qint32(INT32_MAX);
}

void Play::lowestTop()
{
    QFETCH(bool, dragged);
    QFETCH(double, top);
    QFETCH(qint32, lowestTop);

    TestGame g;
    // Two cards in row 4: the far one and one near the row line.
    mouse::drag(g.card(1), Qt::LeftButton, 4000, 2100);
    if (dragged) {
        mouse::drag(g.card(0), Qt::LeftButton, 4000, top);
    } else {
        g.setLie(g.card(0), Labels::lie("row4"));
        g.setRank(g.card(0), 5);
        g.setFace(g.card(0), 5);
        g.place(g.card(0), 4080, float(top));
        mouse::drag(g.card(51), Qt::LeftButton, 480, 2000);
    }
    // Far down a float has no room for twips; the pointer's place rounds.
    if (top < 1e7)
        QCOMPARE(g.card(0)->top(), float(top));
    else
        QVERIFY(std::abs(g.card(0)->top() / top - 1) < 1e-6);
    QCOMPARE(::caption(g.card(0)), QStringLiteral("row4"));
    QCOMPARE(g.form.game().lowestTop(), lowestTop);

    const QList<QWidget *> expected = thresholdLoop(g.stacking(), g, "row4", g.form.game().lowestTop());
    CardStandIn *far = g.card(0);
    mouse::press(far, Qt::RightButton, far->left() + 100, far->top() + 100);
    QCOMPARE(Labels::of(g.form.game().drag().row), QStringLiteral("row4"));
    QCOMPARE(g.stacking(), expected);
    mouse::move(far, Qt::RightButton, far->left() + 100, far->top() - 900);
    mouse::release(far, Qt::RightButton, far->left() + 100, far->top() + 100);
    QCOMPARE(g.form.game().drag().dragging, false);
}

// Press, release, double-click, release: the card goes to its suit's slot and
// is counted there once, whatever it was before.
void Play::doubleClickCounts_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("face-up row card") << 51;
    QTest::newRow("face-down row card") << 46;
    QTest::newRow("deck card") << 0;
}

void Play::doubleClickCounts()
{
    QFETCH(int, index);
    TestGame g;
    CardStandIn *card = g.card(index);
    const int reseeds = g.outside.reseeds;
    mouse::doubleClick(card);

    QVERIFY(card->face() > 0);
    QCOMPARE(card->face(), short(tag(card).toInt()));
    QCOMPARE(g.outside.reseeds, reseeds + (index == 51 ? 0 : 1));
    const int slot = slotOfSuit(card->suit());
    QCOMPARE(::caption(card), QStringLiteral("stacked"));
    QCOMPARE(card->left(), g.form.slotLeft(slot));
    QCOMPARE(card->top(), 240.0f);
    for (int j = 0; j <= 3; ++j)
        QCOMPARE(slotCount(g.form, j), j == slot ? 1 : 0);
    QCOMPARE(g.stacking().last(), card);
    QVERIFY(g.outside.messages.isEmpty());

    // Once more on the slot: the press takes it off, both releases count it.
    mouse::doubleClick(card);
    QCOMPARE(countSum(g.form), 2);
    QCOMPARE(::caption(card), QStringLiteral("stacked"));
}

// When the press before it was not a left one, a double-click does nothing.
void Play::doubleClickAfterAnotherButton_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("right") << int(Qt::RightButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
}

void Play::doubleClickAfterAnotherButton()
{
    QFETCH(int, button);
    const auto b = Qt::MouseButton(button);
    TestGame g;
    CardStandIn *card = g.card(51);
    const double x = card->left() + 300, y = card->top() + 300;
    mouse::press(card, b, x, y);
    mouse::release(card, b, x, y);
    mouse::send(card, QEvent::MouseButtonDblClick, b, b, x, y);
    mouse::release(card, b, x, y);
    QCOMPARE(::caption(card), QStringLiteral("row1"));
    QCOMPARE(card->left(), 480.0f);
    QCOMPARE(card->top(), 1920.0f);
    QCOMPARE(countSum(g.form), 0);
}

// Deck card 0 is grabbed at (GrabX, GrabY) and the pointer goes to where the
// card's corner would be (left, top) without the clamp. fromRight positions
// are from ScaleWidth and ScaleHeight; the label is 735 x 615.
void Play::leftDragLightsLabelAndClamps_data()
{
    QTest::addColumn<bool>("fromRight");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("endLeft");
    QTest::addColumn<double>("endTop");
    QTest::addColumn<bool>("lit");

    QTest::newRow("over the label") << true << -1814.0 << -2054.0 << -1814.0 << -2054.0 << true;
    QTest::newRow("right edge on the label's left edge")
            << true << -1815.0 << -2000.0 << -1815.0 << -2000.0 << false;
    QTest::newRow("bottom edge on the label's top edge")
            << true << -1000.0 << -2055.0 << -1000.0 << -2055.0 << false;
    QTest::newRow("half a twip over") << true << -1814.5 << -2054.5 << -1814.5 << -2054.5 << true;
    QTest::newRow("beyond both edges") << true << 3000.0 << 3000.0 << 3000.0 << 3000.0 << true;
    QTest::newRow("level with it, further left") << true << -4000.0 << -1000.0 << -4000.0 << -1000.0 << false;
    QTest::newRow("clamped at the left") << false << -700.0 << 3000.0 << 0.0 << 3000.0 << false;
    QTest::newRow("clamped at the top") << false << 3000.0 << -700.0 << 3000.0 << 0.0 << false;
    QTest::newRow("clamped at the corner") << false << -5000.0 << -5000.0 << 0.0 << 0.0 << false;
    QTest::newRow("exactly at 0") << false << 0.0 << 0.0 << 0.0 << 0.0 << false;
}

void Play::leftDragLightsLabelAndClamps()
{
    QFETCH(bool, fromRight);
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(double, endLeft);
    QFETCH(double, endTop);
    QFETCH(bool, lit);

    TestGame g;
    const double sw = fromRight ? g.form.tableWidth() : 0;
    const double sh = fromRight ? g.form.tableHeight() : 0;
    CardStandIn *card = g.card(0);
    const QString dragRowBefore = Labels::of(g.form.game().drag().row);
    mouse::press(card, Qt::LeftButton, card->left() + mouse::GrabX, card->top() + mouse::GrabY);
    QCOMPARE(Labels::of(g.form.game().drag().row), dragRowBefore);
    mouse::move(card, Qt::LeftButton, sw + left + mouse::GrabX, sh + top + mouse::GrabY);
    QCOMPARE(card->left(), float(sw + endLeft));
    QCOMPARE(card->top(), float(sh + endTop));
    QCOMPARE(g.form.label()->backColour(), lit ? Red : g.form.labelColour());
    QCOMPARE(Labels::of(g.form.game().drag().row), QStringLiteral("nothing"));
    QCOMPARE(::caption(card), QStringLiteral("Golly"));
}

// Red exactly while the last move left the card over the label; the pointer
// slides within a card held at the edge and takes it along again once it is
// more than the grab point away from it.
void Play::labelFollowsTheCard()
{
    TestGame g;
    MainWindow &f = g.form;
    CardStandIn *card = g.card(0);
    const double sw = f.tableWidth(), sh = f.tableHeight();
    mouse::press(card, Qt::LeftButton, 480 + 300, 240 + 400);
    mouse::move(card, Qt::LeftButton, sw - 100, sh - 100);
    QCOMPARE(f.label()->backColour(), Red);
    mouse::move(card, Qt::LeftButton, sw - 3000, sh - 100);
    QCOMPARE(f.label()->backColour(), f.labelColour());
    mouse::move(card, Qt::LeftButton, sw - 200, sh - 200);
    QCOMPARE(f.label()->backColour(), Red);
    // Moves with no button, or two, change nothing.
    mouse::move(card, Qt::NoButton, 5000, 5000);
    mouse::move(card, Qt::LeftButton | Qt::RightButton, 5000, 5000);
    QCOMPARE(f.label()->backColour(), Red);
    QCOMPARE(card->left(), float(sw - 200 - 300));

    mouse::move(card, Qt::LeftButton, -2000, -2000);
    QCOMPARE(f.label()->backColour(), f.labelColour());
    QCOMPARE(card->left(), 0.0f);
    QCOMPARE(card->top(), 0.0f);
    mouse::move(card, Qt::LeftButton, 200, 300);
    QCOMPARE(card->left(), 0.0f);
    QCOMPARE(card->top(), 0.0f);
    mouse::move(card, Qt::LeftButton, 450, 500);
    QCOMPARE(card->left(), 150.0f);
    QCOMPARE(card->top(), 100.0f);
    // The pointer is back on the grab point.
    mouse::move(card, Qt::LeftButton, 1450, 2900);
    QCOMPARE(card->left(), 1150.0f);
    QCOMPARE(card->top(), 2500.0f);
    mouse::release(card, Qt::LeftButton, 1450, 2900);
    QCOMPARE(::caption(card), QStringLiteral("row2"));
    // With no drag under way, a move does nothing.
    mouse::move(card, Qt::LeftButton, sw - 100, sh - 100);
    QCOMPARE(card->left(), 1680.0f);
    QCOMPARE(f.label()->backColour(), f.labelColour());
}

void Play::dropOnLabel()
{
    TestGame g;
    MainWindow &f = g.form;
    CardStandIn *card = g.card(0);
    mouse::press(card, Qt::LeftButton, 480 + 300, 240 + 400);
    const QString rankText = tag(card);
    const short suit = card->suit();
    const int rank = rankText.toInt();
    QVERIFY(rank >= 1 && rank <= 13);
    const int reseeds = g.outside.reseeds;
    const int draws = g.outside.draws;
    mouse::move(card, Qt::LeftButton, f.tableWidth() - 100, f.tableHeight() - 100);
    QCOMPARE(f.label()->backColour(), Red);
    mouse::release(card, Qt::LeftButton, f.tableWidth() - 100, f.tableHeight() - 100);

    QCOMPARE(card->left(), 480.0f);
    QCOMPARE(card->top(), 240.0f);
    QCOMPARE(card->face(), short(0));
    QCOMPARE(tag(card), rankText);
    QCOMPARE(card->suit(), suit);
    QCOMPARE(f.game().drawn(rank, suit), true);
    QCOMPARE(::caption(card), QStringLiteral("Golly"));
    QCOMPARE(g.stacking().first(), card);
    QCOMPARE(f.label()->backColour(), f.labelColour());
    QCOMPARE(f.game().drag().dragging, false);

    // Turned up again, it shows the same face and nothing is drawn.
    mouse::press(card, Qt::LeftButton, 480 + 300, 240 + 400);
    QCOMPARE(card->face(), short(rank));
    QCOMPARE(card->suit(), suit);
    QCOMPARE(tag(card), rankText);
    QCOMPARE(g.outside.reseeds, reseeds);
    QCOMPARE(g.outside.draws, draws);
    QCOMPARE(g.stacking().last(), card);
    mouse::release(card, Qt::LeftButton, 480 + 300, 240 + 400);

    // Only a release that skips the rows leaves the lower-case label.
    g.place(card, f.tableWidth() - 1000, f.tableHeight() - 1000);
    g.arrange([](Game &m) { GameSetup::drag(m).row = DraggedRow::lyingAs(Lie{Lie::Stacked}); });
    mouse::press(card, Qt::LeftButton, f.tableWidth() - 700, f.tableHeight() - 700);
    mouse::release(card, Qt::LeftButton, f.tableWidth() - 700, f.tableHeight() - 700);
    QCOMPARE(card->left(), 480.0f);
    QCOMPARE(::caption(card), QStringLiteral("golly"));
    QCOMPARE(f.game().drag().dragging, true);
}

// Row 7 holds card 24 face up and, put there by a drag, deck card 23; its
// face-down cards carry "row 7".
void Play::rowDragIntoAnotherRow()
{
    TestGame g;
    mouse::drag(g.card(23), Qt::LeftButton, 7680, 2500);
    QCOMPARE(::caption(g.card(23)), QStringLiteral("row7"));
    const QList<int> faceDown = captioned(g, "row 7");
    QCOMPARE(faceDown.size(), 6);
    QList<QPointF> faceDownPlaces;
    for (int i : faceDown)
        faceDownPlaces << QPointF(g.card(i)->left(), g.card(i)->top());

    CardStandIn *pressed = g.card(24);
    const double x = 7680 + 500, y = 2220 + 300;
    mouse::press(pressed, Qt::RightButton, x, y);
    // In steps, checking that the grab point stays under the pointer.
    const double dx[] = {-700, -1500, -3600}, dy[] = {50, 400, 100};
    for (int s = 0; s < 3; ++s) {
        mouse::move(pressed, Qt::RightButton, x + dx[s], y + dy[s]);
        QCOMPARE(pressed->left(), float(7680 + dx[s]));
        QCOMPARE(pressed->top(), float(2220 + dy[s]));
        QCOMPARE(g.card(23)->left(), float(7680 + dx[s]));
        QCOMPARE(g.card(23)->top(), float(2500 + dy[s]));
    }
    QCOMPARE(g.form.label()->backColour(), g.form.labelColour());
    mouse::release(pressed, Qt::RightButton, x - 3600, y + 100);

    QCOMPARE(captioned(g, "row4"), QList<int>({23, 24, 33}));
    QCOMPARE(pressed->left(), 4080.0f);
    QCOMPARE(pressed->top(), 2320.0f);
    QCOMPARE(g.card(23)->left(), 4080.0f);
    QCOMPARE(g.card(23)->top(), 2600.0f);
    QVERIFY(captioned(g, "row7").isEmpty());
    QCOMPARE(captioned(g, "row 7"), faceDown);
    for (int n = 0; n < faceDown.size(); ++n)
        QCOMPARE(QPointF(g.card(faceDown[n])->left(), g.card(faceDown[n])->top()), faceDownPlaces[n]);
    QCOMPARE(g.form.game().drag().dragging, false);
    QCOMPARE(g.form.game().lowestTop(), 2600);
    // Measured afresh at every release, so it also comes back up.
    mouse::drag(g.card(23), Qt::LeftButton, 4080, 1000);
    QCOMPARE(g.form.game().lowestTop(), 2320);
}

// A card left "Golly" below the row line by a bound makes "Golly" the dragged
// label: the anonymous deck cards stay behind during the drag, but the
// release, which tests no identity, gives them the row's label and x.
void Play::rowDragOfLooseCardsTakesTheDeck()
{
    TestGame g;
    CardStandIn *loose = g.card(23);
    mouse::drag(loose, Qt::LeftButton, 1080, 2500);
    QCOMPARE(::caption(loose), QStringLiteral("Golly"));
    const QList<int> deck = captioned(g, "Golly");
    QCOMPARE(deck.size(), 24);

    mouse::press(loose, Qt::RightButton, 1080 + 300, 2500 + 300);
    QCOMPARE(Labels::of(g.form.game().drag().row), QStringLiteral("Golly"));
    mouse::move(loose, Qt::RightButton, 2880 + 300, 2600 + 300);
    QCOMPARE(loose->left(), 2880.0f);
    QCOMPARE(g.card(0)->left(), 480.0f);
    mouse::release(loose, Qt::RightButton, 2880 + 300, 2600 + 300);

    QCOMPARE(captioned(g, "row3"), QList<int>(deck) << 38);
    for (int i : deck) {
        if (i == 23)
            continue;
        QCOMPARE(g.card(i)->left(), 2880.0f);
        QCOMPARE(g.card(i)->top(), 240.0f);
        QCOMPARE(tag(g.card(i)), QStringLiteral("0"));
    }
    QCOMPARE(loose->top(), 2600.0f);
}

void Play::pressTakesGrantedWish()
{
    TestGame g;
    MainWindow &f = g.form;
    // The first identity the deal left free.
    static const char *const letters[4] = {"Di", "He", "Cl", "Sp"};
    static const char *const words[13] = {"Ace", "Deuce", "Trey", "Four", "Five", "Six", "Seven",
                                          "Eight", "Nine", "Ten", "Jack", "Queen", "King"};
    int rank = 12, suit = 1;
    for (int n = 0; f.game().drawn(rank, suit); ++n) {
        rank = 1 + n % 13;
        suit = n / 13;
    }
    g.trigger(QStringLiteral("Mnu%1%2").arg(letters[suit], words[rank - 1]));
    QCOMPARE(f.game().wishGranted(), true);

    // A card that has its identity leaves the wish waiting.
    mouse::doubleClick(g.card(51));
    QCOMPARE(f.game().wishGranted(), true);

    const int reseeds = g.outside.reseeds;
    CardStandIn *card = g.card(5);
    mouse::press(card, Qt::LeftButton, 480 + 300, 240 + 400);
    QCOMPARE(tag(card), QString::number(rank));
    QCOMPARE(card->face(), short(rank));
    QCOMPARE(card->suit(), short(suit));
    QCOMPARE(f.game().wishGranted(), false);
    QCOMPARE(f.game().drawn(rank, suit), true);
    QCOMPARE(g.outside.reseeds, reseeds);
    mouse::release(card, Qt::LeftButton, 480 + 300, 240 + 400);

    // The next card draws again.
    mouse::press(g.card(6), Qt::LeftButton, 480 + 300, 240 + 400);
    QCOMPARE(g.outside.reseeds, reseeds + 1);
}

// A card dragged over bare felt moves by its geometry alone: no other card
// and not the label repaints, and nothing else moves.
void Play::moveRepaintsOnlyTheCard()
{
    TestGame g;
    CardStandIn *card = g.card(0);
    // Bare felt right of the row area, below the slots and above the label.
    mouse::drag(card, Qt::LeftButton, 9015, 3000);
    QCOMPARE(card->left(), 9015.0f);
    QTest::qWait(50);

    QHash<QWidget *, QRect> before;
    for (QWidget *w : g.stacking())
        before[w] = w->geometry();
    PaintCounter counter;
    for (QWidget *w : g.stacking())
        w->installEventFilter(&counter);
    g.form.table()->installEventFilter(&counter);

    double x = 9015 + mouse::GrabX, y = 3000 + mouse::GrabY;
    mouse::press(card, Qt::LeftButton, x, y);
    QTest::qWait(20);
    counter.paints.clear();
    for (int s = 0; s < 10; ++s) {
        x += 15 + s;
        y += 30;
        mouse::move(card, Qt::LeftButton, x, y);
        // Wait for the repaint, wherever Qt does it.
        QTRY_VERIFY(counter.paints.value(card) + counter.paints.value(g.form.table()) > 0);
        counter.paints.remove(card);
        counter.paints.remove(g.form.table());
    }
    for (QWidget *w : g.stacking()) {
        if (w == card)
            continue;
        QVERIFY2(counter.paints.value(w) == 0, qPrintable(w->objectName()));
        QCOMPARE(w->geometry(), before[w]);
    }
    QVERIFY(card->geometry() != before[card]);
    mouse::release(card, Qt::LeftButton, x, y);
}

// From a seeded deal, by mouse alone: a few deck cards go into the rows, then
// the front card (as the player sees the table) is double-clicked onto its
// slot until none is left.
void Play::wholeGame()
{
    TestGame g(20240917);
    MainWindow &f = g.form;
    for (int k = 1; k <= 7; ++k) {
        const QList<QWidget *> stack = g.stacking();
        CardStandIn *top = nullptr;
        for (QWidget *w : stack)
            if (auto *c = qobject_cast<CardStandIn *>(w); c && c->left() == 480 && c->top() == 240)
                top = c;
        QVERIFY(top);
        mouse::drag(top, Qt::LeftButton, Places::RowLeft(k) + 40, 3000 + 100 * k);
        QCOMPARE(::caption(top), QStringLiteral("row%1").arg(k));
    }

    int counted = 0;
    for (;;) {
        CardStandIn *front = nullptr;
        const QList<QWidget *> stack = g.stacking();
        for (auto it = stack.crbegin(); it != stack.crend() && !front; ++it)
            if (auto *c = qobject_cast<CardStandIn *>(*it); c && ::caption(c) != QLatin1String("stacked"))
                front = c;
        if (!front)
            break;
        QVERIFY2(g.outside.messages.isEmpty(), qPrintable(QString::number(counted)));
        mouse::doubleClick(front);
        ++counted;
        QCOMPARE(::caption(front), QStringLiteral("stacked"));
        QCOMPARE(front->left(), f.slotLeft(slotOfSuit(front->suit())));
        QCOMPARE(countSum(f), counted);
        QVERIFY(counted <= 52);
    }
    QCOMPARE(counted, 52);
    QCOMPARE(g.outside.messages, QStringList{"YouWon!"});
    QSet<int> identities;
    for (int i = 0; i <= 51; ++i)
        identities << g.card(i)->suit() * 100 + g.card(i)->face();
    QCOMPARE(identities.size(), 52);
}

QTEST_MAIN(Play)
#include "tst_play.moc"
