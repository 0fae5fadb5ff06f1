// SPDX-License-Identifier: MIT
// tst_table.cpp: the table as start-up lays it, its menu bar, resizing and the deal.
#include "harness.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

// The largest float below 1, so the top end of a random value in [0, 1). The draw tests use it to
// show that this end still gives rank 13 and suit 3, not 14 or 4.
const float JustBelowOne = std::nextafter(1.0f, 0.0f);

// The seven rows as the deal leaves them, each from the back to the front.
const std::vector<std::vector<int>> DealtRows = {
    {51},
    {50, 44},
    {49, 43, 38},
    {48, 42, 37, 33},
    {47, 41, 36, 32, 29},
    {46, 40, 35, 31, 28, 26},
    {45, 39, 34, 30, 27, 25, 24},
};

// Joins the object names in list order with single spaces, so a whole stacking order can be
// compared as one string.
QString names(const QList<QWidget *> &widgets)
{
    QStringList out;
    for (const QWidget *w : widgets)
        out << w->objectName();
    return out.join(QLatin1Char(' '));
}

// The menu bar from left to right and each submenu from top to bottom, one
// line per item, indented by depth.
void walkMenus(const QList<QAction *> &actions, int depth, QStringList &lines, QList<QAction *> &all)
{
    for (QAction *a : actions) {
        // One arg() call with all three values replaces the markers in a single pass, so a percent
        // sign inside a menu text is not taken for a marker.
        lines << QStringLiteral("%1%2 \"%3\"").arg(QString(depth * 2, QLatin1Char(' ')), a->objectName(), a->text());
        all << a;
        // An action without a submenu gives null here and ends the recursion. A submenu's title is
        // listed before its items, in both lists.
        if (QMenu *menu = a->menu<QMenu *>())
            walkMenus(menu->actions(), depth + 1, lines, all);
    }
}

// Builds the text that walkMenus must produce, in menu order: 9 lines down to MnuWish, 4 suits of
// 14 lines, 12 for the odds and 2 at the end, 79 in all.
QStringList expectedMenus()
{
    QStringList lines = {
        QStringLiteral("MnuMnu \"&Menu\""),
        QStringLiteral("  MnuRules \"&Rules\""),
        QStringLiteral("  MnuHints \"&Hints\""),
        QStringLiteral("  MnuAbt \"&About\""),
        QStringLiteral("  MnuInst \"&Instructions\""),
        QStringLiteral("  MnuEnd \"&End\""),
        QStringLiteral("  MnuView \"&View Web Page\""),
        QStringLiteral("MnuDeal \"&Deal\""),
        QStringLiteral("MnuWish \"&Wish\""),
    };
    // For each suit the item's object name, its text, and the two letters that go into the names
    // of its rank items: "Cl" and "Ace" give MnuClAce.
    const char *const suits[4][3] = {
        {"MnuClubs", "Clubs", "Cl"},
        {"MnuDiamonds", "Diamonds", "Di"},
        {"MnuSpades", "&Spades", "Sp"},
        {"MnuHearts", "&Hearts", "He"},
    };
    const char *const ranks[13] = {"Ace", "Deuce", "Trey", "Four", "Five", "Six", "Seven",
                                   "Eight", "Nine", "Ten", "Jack", "Queen", "King"};
    for (const auto &s : suits) {
        lines << QStringLiteral("  %1 \"%2\"").arg(QLatin1String(s[0]), QLatin1String(s[1]));
        // The rank stands twice, in the object name and in the text, so %2 is used twice and
        // filled by the one value.
        for (const char *rank : ranks)
            lines << QStringLiteral("    Mnu%1%2 \"%2\"").arg(QLatin1String(s[2]), QLatin1String(rank));
    }
    lines << QStringLiteral("MnuWishpc \"W&ish%\"");
    // Eleven items, 0% to 100% in steps of ten. The last percent sign has no digit after it and so
    // stays as it is.
    for (int i = 0; i <= 10; ++i)
        lines << QStringLiteral("  MnuFact%1 \"%2%\"").arg(i).arg(i * 10);
    lines << QStringLiteral("MnuKick \"&Kick Table Over\"") << QStringLiteral("MnuWin \"M&anual  Win\"");
    return lines;
}

// Counts from rank 0, which no card identity uses, so a mark set there by mistake also changes the
// sum.
int markedCount(const MainWindow &f)
{
    int n = 0;
    for (int rank = 0; rank <= 13; ++rank)
        for (int suit = 0; suit < 4; ++suit)
            n += f.game().drawn(rank, suit);
    return n;
}

// Tells whether the four marks at rank 0 are unset. Together with markedCount it shows that the
// marks counted belong to ranks 1 to 13.
bool rankZeroClear(const MainWindow &f)
{
    for (int suit = 0; suit < 4; ++suit)
        if (f.game().drawn(0, suit))
            return false;
    return true;
}

// Every identity free, or every one but the one given.
void setDrawn(TestGame &g, int freeRank = -1, int freeSuit = -1)
{
    // With the default -1 every mark is cleared. With a rank and suit given, 51 marks are set and
    // that one is left clear. Rank 0 stays clear either way, as the tests demand of it afterwards.
    g.arrange([&](Game &m) {
        for (int rank = 0; rank <= 13; ++rank)
            for (int suit = 0; suit < 4; ++suit)
                GameSetup::drawn(m, rank, suit) =
                        freeRank >= 0 && rank >= 1 && !(rank == freeRank && suit == freeSuit);
    });
}

// A press on the deck's top card, which draws it an identity.
void drawOnDeck(TestGame &g)
{
    // Looked up before the press, and the release goes to the same card at the same point, with no
    // move between them.
    const int top = g.topOfDeck();
    g.form.pressCard(top, LeftButton, 300, 400);
    g.form.releaseCard(top, LeftButton, 300, 400);
}

// The places of every card that Resize must leave alone.
std::vector<std::pair<float, float>> places(const MainWindow &f)
{
    // The position in the result is the card's index. Each entry is dereferenced, so this is only
    // for a window whose start-up has made all 52 cards.
    std::vector<std::pair<float, float>> out;
    for (const CardsLib::CardStandIn *c : f.cardWidgets())
        out.emplace_back(c->left(), c->top());
    return out;
}

void resizeClientArea(MainWindow &f, int widthPx, int heightPx)
{
    // The window's height includes the menu bar, so its height is added to leave heightPx for the
    // table. The new size may arrive late, hence the waiting compare. If that fails it returns
    // from this helper only, and the caller goes on.
    f.resize(widthPx, heightPx + f.menuBar()->height());
    QTRY_COMPARE(f.table()->size(), QSize(widthPx, heightPx));
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test
// itself but supplies the rows for the one it is named after. Each test builds its own window or
// generator, so none depends on what an earlier one left.
class TableTest : public QObject
{
    Q_OBJECT

private slots:
    void gameRecordAfterStartUp();
    void menuTree();
    void controlsAtCreation();
    void controlsAfterStartUp();
    void slotsReadAsFourPlaces();
    void rowAreaOutlineIsTheStyles();
    void firstResizeInsideShowing();
    void deal_data();
    void deal();
    void dealStacking();
    void restoreMovesStackedCardsBySuit();
    void lowClientAreaKeepsRowFrame();
    void draw_data();
    void draw();
    void drawSkipsHandedOutIdentities();
    void drawEndsWithTheLastFreeIdentity();
    void clockStirChangesTheSequence();
};

// Reads the game record after start-up has dealt once: nothing counted on the slots, no drag under
// way, odds at 100, and marks for just the cards that lie face up.
void TableTest::gameRecordAfterStartUp()
{
    TestGame g;
    const MainWindow &f = g.form;
    QCOMPARE(f.windowTitle(), QStringLiteral("Pavinto"));
    QVERIFY(f.isMaximized());
    const QList<QSize> iconSizes = f.windowIcon().availableSizes();
    QVERIFY2(iconSizes.contains(QSize(16, 16)) && iconSizes.contains(QSize(32, 32)), "icon lacks 16 or 32");

    // The last reveal of the deal is card 24's.
    QCOMPARE(f.game().pickRank(), std::int16_t(tag(g.card(24)).toInt()));
    QCOMPARE(f.game().pickSuit(), g.card(24)->suit());
    QCOMPARE(f.game().drag().grabX, 0.0f);
    QCOMPARE(f.game().drag().grabY, 0.0f);
    QCOMPARE(f.game().wishGranted(), false);
    QCOMPARE(f.game().wishPercent(), std::int16_t(100));
    QCOMPARE(f.game().slotCount(0), 0);
    QCOMPARE(f.game().slotCount(2), 0);
    QCOMPARE(f.game().slotCount(1), 0);
    QCOMPARE(f.game().slotCount(3), 0);
    QCOMPARE(f.game().drag().dragging, false);
    QCOMPARE(Labels::of(f.game().drag().row), QString());
    QCOMPARE(f.game().lowestTop(), 0);
    QCOMPARE(f.game().drag().rightPress, false);
    // Three readings of the label's colour must agree: the one the window keeps, the label's own,
    // and the one in its palette.
    QCOMPARE(f.labelColour(), f.label()->backColour());
    QCOMPARE(QColor::fromRgba(f.labelColour()), f.label()->palette().color(QPalette::Window));

    // Drawn holds exactly the seven face-up identities, all different.
    std::set<std::pair<int, int>> faceUp;
    // The last card of each row is the front one, the only one dealt face up. Were two of them
    // given the same rank and suit, the set would hold fewer than seven.
    for (const auto &row : DealtRows) {
        const CardsLib::CardStandIn *c = g.card(row.back());
        faceUp.emplace(tag(c).toInt(), c->suit());
    }
    QCOMPARE(int(faceUp.size()), 7);
    // Checks all 56 marks, rank 0 included, so a mark without a face-up card fails as surely as a
    // face-up card without its mark.
    for (int rank = 0; rank <= 13; ++rank)
        for (int suit = 0; suit <= 3; ++suit) {
            const bool up = faceUp.count({rank, suit}) > 0;
            QVERIFY2(f.game().drawn(rank, suit) == up, qPrintable(QStringLiteral("Drawn(%1, %2)").arg(rank).arg(suit)));
        }
    // One reseed for each of the seven cards revealed, since a draw reseeds once however many
    // passes it takes.
    QCOMPARE(g.outside.reseeds, 7);
    QVERIFY(g.outside.messages.isEmpty());

    for (int i = 0; i <= 10; ++i)
        QCOMPARE(f.oddsItem(i)->isChecked(), i == 10);
}

// Compares the whole menu tree as text first, so order, depth, names and captions are covered at
// once, then checks the properties of each action.
void TableTest::menuTree()
{
    TestGame g;
    QStringList lines;
    QList<QAction *> all;
    walkMenus(g.form.menuBar()->actions(), 0, lines, all);
    QCOMPARE(lines, expectedMenus());

    for (QAction *a : all) {
        const QString name = a->objectName();
        // The look-up by name must lead back to this very action. Two actions sharing a name could
        // not both pass, so this also proves the names unique.
        QCOMPARE(g.form.menuItem(name), a);
        QVERIFY2(a->shortcuts().isEmpty(), qPrintable(name));
        QVERIFY2(!a->isSeparator() && a->isEnabled() && a->isVisible(), qPrintable(name));
        const bool fact = name.startsWith(QLatin1String("MnuFact"));
        QCOMPARE(a->isCheckable(), fact);
        QCOMPARE(a->isChecked(), name == QLatin1String("MnuFact10"));
        // Dropping the seven letters of "MnuFact" leaves the number, so MnuFact10 must carry Index
        // 10.
        if (fact)
            QCOMPARE(a->property("Index").toInt(), name.mid(7).toInt());
    }
}

// Looks at the window as the constructor leaves it, before start() is called: two cards exist, and
// the controls stand at their design places.
void TableTest::controlsAtCreation()
{
    RecorderOutside outside;
    MainWindow f(outside);
    // At 1, as the pixels below are written.
    f.table()->setPlayersScale(CardsLib::Scale());
    // Qt keeps child widgets in stacking order, the backmost first, so this list also tells what
    // covers what. Children that are not widgets are passed over.
    const QList<QWidget *> order = [&] {
        QList<QWidget *> list;
        for (QObject *o : f.table()->children())
            if (o->isWidgetType())
                list << static_cast<QWidget *>(o);
        return list;
    }();
    QCOMPARE(names(order), QStringLiteral("Frame5 Frame4 Frame3 Frame2 Frame1 Label1 Cards1(1) Cards1(0)"));
    // The other fifty cards are made during start-up, so until then their widgets are null.
    for (int i = 2; i <= 51; ++i)
        QVERIFY(!f.cardWidget(i));

    // Each control is given twice, once as the widget whose pixel geometry is read and once as the
    // TwipPlace that holds its place in twips.
    struct Row { QWidget *widget; const TwipPlace *control; float left, top, width, height; QRect pixels; QString text; };
    // At this scale a pixel holds 15 twips and fractions are cut off: the row area's left of 100
    // twips falls in pixel 6, while its width of 8790 makes exactly 586.
    const Row rows[] = {
        {f.rowArea(), f.rowArea(), 100, 1800, 8790, 6495, QRect(6, 120, 586, 433), QString()},
        {f.slotFrame(3), f.slotFrame(3), 4080, 240, 1080, 1440, QRect(272, 16, 72, 96), QStringLiteral("Diamonds")},
        {f.slotFrame(2), f.slotFrame(2), 5160, 240, 1080, 1440, QRect(344, 16, 72, 96), QStringLiteral("Clubs")},
        {f.slotFrame(1), f.slotFrame(1), 6240, 240, 1080, 1440, QRect(416, 16, 72, 96), QStringLiteral("Hearts")},
        {f.slotFrame(0), f.slotFrame(0), 7320, 240, 1080, 1440, QRect(488, 16, 72, 96), QStringLiteral("Spades")},
        {f.label(), f.label(), 1920, 1080, 735, 615, QRect(128, 72, 49, 41), QStringLiteral("Put on bottom of deck")},
    };
    for (const Row &r : rows) {
        QWidget *w = r.widget;
        QCOMPARE(r.control->left(), r.left);
        QCOMPARE(r.control->top(), r.top);
        QCOMPARE(r.control->widthTwips(), r.width);
        QCOMPARE(r.control->heightTwips(), r.height);
        QCOMPARE(w->geometry(), r.pixels);
        // The frames are group boxes with a title, and whatever is not one is cast to QLabel
        // unchecked. A row added to the table above must be one or the other.
        if (auto *frame = qobject_cast<QGroupBox *>(w))
            QCOMPARE(frame->title(), r.text);
        else
            QCOMPARE(static_cast<QLabel *>(w)->text(), r.text);
    }
    QCOMPARE(f.label()->alignment(), Qt::AlignCenter);
    QVERIFY(f.label()->wordWrap());

    for (int i : {0, 1}) {
        const CardsLib::CardStandIn *c = f.cardWidget(i);
        QCOMPARE(c->left(), 480.0f);
        QCOMPARE(c->top(), 240.0f);
        QCOMPARE(c->widthTwips(), 1080.0f);
        QCOMPARE(c->heightTwips(), 1440.0f);
        QCOMPARE(tag(c), QStringLiteral("0"));
        QCOMPARE(caption(c), QStringLiteral("Golly"));
    }

    // The record starts all zero, and nothing is ticked before start-up.
    QCOMPARE(f.game().wishPercent(), std::int16_t(0));
    QCOMPARE(f.labelColour(), QRgb(0));
    QCOMPARE(markedCount(f), 0);
    for (int i = 0; i <= 10; ++i)
        QVERIFY(!f.oddsItem(i)->isChecked());
}

// The same controls once the window is maximised. The size then depends on the screen, so the
// expected places are worked out from the table's actual width and height.
void TableTest::controlsAfterStartUp()
{
    TestGame g;
    MainWindow &f = g.form;
    const float sw = f.tableWidth(), sh = f.tableHeight();
    // The client area in pixels.
    const int w = f.table()->width(), h = f.table()->height();
    QCOMPARE(f.centralWidget(), static_cast<QWidget *>(f.table()));
    // The row area's expected height of sh - 1950 holds only above this bound; at or below it the
    // frame keeps the height it had.
    QVERIFY(sh > 1950);

    struct Row { QWidget *widget; const TwipPlace *control; float left, top, width, height; QRect pixels; };
    // Slot n starts 1260 + 1080 * n twips from the right edge. In pixels that is 84 + 72 * n, so
    // 84, 156, 228 and 300. The label sits in the bottom right corner.
    const Row rows[] = {
        {f.rowArea(), f.rowArea(), 100, 1800, 8790, sh - 1950, QRect(6, 120, 586, h - 130)},
        {f.slotFrame(0), f.slotFrame(0), sw - 1260, 240, 1080, 1440, QRect(w - 84, 16, 72, 96)},
        {f.slotFrame(1), f.slotFrame(1), sw - 1260 - 1080, 240, 1080, 1440, QRect(w - 156, 16, 72, 96)},
        {f.slotFrame(2), f.slotFrame(2), sw - 1260 - 2160, 240, 1080, 1440, QRect(w - 228, 16, 72, 96)},
        {f.slotFrame(3), f.slotFrame(3), sw - 1260 - 3240, 240, 1080, 1440, QRect(w - 300, 16, 72, 96)},
        {f.label(), f.label(), sw - 735, sh - 615, 735, 615, QRect(w - 49, h - 41, 49, 41)},
    };
    for (const Row &r : rows) {
        const QString name = r.widget->objectName();
        QVERIFY2(r.control->left() == r.left && r.control->top() == r.top, qPrintable(name));
        QVERIFY2(r.control->widthTwips() == r.width && r.control->heightTwips() == r.height, qPrintable(name));
        QCOMPARE(r.widget->geometry(), r.pixels);
    }
    // The rightmost slot ends 180 twips before the right edge.
    QCOMPARE(f.slotFrame(0)->left() + f.slotFrame(0)->widthTwips(), sw - 180);
    // The first six places from the back belong to the frames and the label, so every card lies in
    // front of them. The stacking tests count on this number.
    QCOMPARE(names(g.stacking().mid(0, 6)), QStringLiteral("Frame5 Frame4 Frame3 Frame2 Frame1 Label1"));
}

// The outline as the table paints it, alone on a clear image.
static QImage outlineOf(Outline *outline, qreal dpr)
{
    // The image has the outline's size in device pixels. With the ratio set on it, the painter
    // goes on working in the widget's own units.
    QImage img(outline->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // The outline paints at its place in the table. Shifting the painter back by that place brings
    // its top left corner to the image's origin; without this it would fall largely or wholly
    // outside.
    p.translate(-outline->pos());
    outline->paintOn(p, outline->geometry());
    return img;
}

// Side by side, the four slots' outlines keep apart inside their places,
// and their captions share one size, "Diamonds" too.
void TableTest::slotsReadAsFourPlaces()
{
    TestGame g;
    MainWindow &f = g.form;
    for (SlotFrame *slot : {f.slotFrame(0), f.slotFrame(1), f.slotFrame(2), f.slotFrame(3)}) {
        const QString name = slot->title();
        // All are measured against slot 3, whose caption "Diamonds" is the longest. A size chosen
        // for each caption on its own would fail here.
        QCOMPARE(slot->font(), f.slotFrame(3)->font());
        QVERIFY2(QFontMetrics(slot->font()).horizontalAdvance(name) < slot->width() - 6, qPrintable(name));
        const QImage img = outlineOf(slot, 1);
        // Nothing on the place's outer pixels; the outline a little inside.
        for (int y = 0; y < img.height(); ++y)
            for (int x : {0, 1, img.width() - 2, img.width() - 1})
                QVERIFY2(qAlpha(img.pixel(x, y)) == 0, qPrintable(name + QStringLiteral(" at %1, %2").arg(x).arg(y)));
        // The left stroke has to show at half height. Without this check an outline that paints
        // nothing would pass the one for clear edges. As neighbouring slots touch, two clear
        // columns on each side keep their outlines at least four pixels apart.
        QVERIFY2(qAlpha(img.pixel(3, img.height() / 2)) > 0, qPrintable(name));
    }
}

// The row area's outline, painted by the table, is the outline the style
// draws at the frame's own size, at every scale.
void TableTest::rowAreaOutlineIsTheStyles()
{
    TestGame g;
    MainWindow &f = g.form;
    auto *area = f.findChild<QGroupBox *>(QStringLiteral("Frame5"));
    QVERIFY(area);
    // At the frame's pixel ratio, as the window draws it.
    const qreal dpr = area->devicePixelRatioF();
    // Only DrawChildren is passed, so the window background is not filled in and the image stays
    // clear wherever the style draws nothing, just as in outlineOf.
    auto render = [dpr](QWidget *w) {
        QImage img(w->size() * dpr, QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(dpr);
        img.fill(Qt::transparent);
        w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        return img;
    };
    // Compares at the starting scale and after each of the next three steps of zooming in; the
    // zoom that ends the last pass is not compared.
    for (int step = 0; step < 4; ++step) {
        // Made afresh in each pass, since its size must be the frame's at the current scale. It
        // has no title, as the row area has none.
        QGroupBox styled;
        styled.setStyleSheet(area->styleSheet());
        styled.setFont(area->font());
        styled.resize(area->size());
        QCOMPARE(outlineOf(f.rowArea(), dpr), render(&styled));
        f.table()->zoomIn();
    }
}

// Showing the window resizes it while only cards 0 and 1 exist: the frames
// and the label are placed, card 1 (stacked) is moved, and the loop ends
// quietly at the missing card 2.
void TableTest::firstResizeInsideShowing()
{
    // What one resize left behind. Values are copied out at once because later resizes during
    // start-up move the same controls again.
    struct Seen { int cards; float sw, sh, frame1, frame4, labelLeft, labelTop, card1Left, card1Top; };
    std::vector<Seen> seen;
    RecorderOutside outside;
    MainWindow f(outside);
    // A copy of the record is changed and then handed back through showGame. Card 1 gets suit 1,
    // so the resize must take it to slot 1.
    Game m = f.game();
    GameSetup::card(m, 1).lie = Lie{Lie::Stacked};
    GameSetup::card(m, 1).suit = 1;
    f.showGame(m);
    // Connected after MainWindow's own handler, so it sees what Resize left.
    QObject::connect(f.table(), &Table::resized, &f, [&] {
        int cards = 0;
        for (const CardsLib::CardStandIn *c : f.cardWidgets())
            cards += c != nullptr;
        seen.push_back({cards, f.tableWidth(), f.tableHeight(), f.slotFrame(0)->left(), f.slotFrame(3)->left(),
                        f.label()->left(), f.label()->top(), f.cardWidget(1)->left(), f.cardWidget(1)->top()});
    });
    f.start();

    QVERIFY(!seen.empty());
    // Only the first resize matters here. The count of two proves that it came before the other
    // cards were made.
    const Seen &first = seen.front();
    QCOMPARE(first.cards, 2);
    QCOMPARE(first.frame1, first.sw - 1260);
    QCOMPARE(first.frame4, first.sw - 1260 - 3240);
    QCOMPARE(first.labelLeft, first.sw - 735);
    QCOMPARE(first.labelTop, first.sh - 615);
    // Slot 1 lies one slot width of 1080 twips to the left of slot 0, which is at sw - 1260.
    QCOMPARE(first.card1Left, first.sw - 1260 - 1080);
    QCOMPARE(first.card1Top, 240.0f);
    // Start-up went on to the end.
    QVERIFY(f.cardWidget(51));
    QCOMPARE(caption(f.cardWidget(24)), QStringLiteral("row7"));
    QCOMPARE(f.game().wishPercent(), std::int16_t(100));
    QVERIFY(outside.messages.isEmpty());
}

// One row for each of the 52 cards, once as start-up deals them and once after a new deal, so 104
// rows with the same expected places for both.
void TableTest::deal_data()
{
    QTest::addColumn<bool>("redealt");
    QTest::addColumn<int>("index");
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("faceUp");
    for (bool redealt : {false, true}) {
        const char *when = redealt ? "new deal" : "start-up";
        for (int row = 1; row <= 7; ++row) {
            const std::vector<int> &cards = DealtRows[row - 1];
            for (size_t p = 0; p < cards.size(); ++p) {
                const bool up = p + 1 == cards.size();
                // Rows are 1200 twips apart and each card lies 50 lower than the one behind it.
                // Card 24, the seventh in row 7, comes to left 7680 and top 2220. The caption
                // tells the sides apart by a space: "row7" is face up, "row 7" face down.
                QTest::addRow("%s: card %d", when, cards[p])
                        << redealt << cards[p] << float(480 + 1200 * (row - 1)) << float(1920 + 50 * p)
                        << (up ? QStringLiteral("row%1") : QStringLiteral("row %1")).arg(row) << up;
            }
        }
        // The other 24 cards form the deck, all at one place and face down.
        for (int i = 0; i <= 23; ++i)
            QTest::addRow("%s: card %d", when, i) << redealt << i << 480.0f << 240.0f
                                                  << QStringLiteral("Golly") << false;
    }
}

void TableTest::deal()
{
    QFETCH(bool, redealt);
    QFETCH(int, index);
    QFETCH(float, left);
    QFETCH(float, top);
    QFETCH(QString, caption);
    QFETCH(bool, faceUp);

    TestGame g;
    // Start-up has already dealt once, so this is a second deal over a table in use.
    if (redealt) {
        g.form.deal();
    }
    const CardsLib::CardStandIn *c = g.card(index);
    QCOMPARE(c->left(), left);
    QCOMPARE(c->top(), top);
    QCOMPARE(c->widthTwips(), 1080.0f);
    QCOMPARE(c->heightTwips(), 1440.0f);
    // Every deal place is on the pixel grid across; 1970 twips lies in pixel 131
    // on the test's screen, where the table is shown at 1.
    QCOMPARE(g.form.table()->scale().steps(), 20);
    QCOMPARE(c->geometry(), QRect(int(left) / 15, int(top) / 15, 72, 96));
    // The local variable hides the helper of the same name, so the helper is called with its
    // scope.
    QCOMPARE(::caption(c), caption);
    QVERIFY(c->shown());
    // A face-up card carries its rank both as its tag's text and as its face, and its identity
    // must be marked as handed out. A face-down one still has 0 in both.
    if (faceUp) {
        const int rank = tag(c).toInt();
        QVERIFY2(rank >= 1 && rank <= 13, qPrintable(tag(c)));
        QCOMPARE(tag(c), QString::number(rank));
        QCOMPARE(int(c->face()), rank);
        QVERIFY(c->suit() >= 0 && c->suit() <= 3);
        QCOMPARE(g.form.game().drawn(rank, c->suit()), true);
    } else {
        QCOMPARE(tag(c), QStringLiteral("0"));
        QCOMPARE(c->face(), short(0));
    }
    // Seven after a new deal as well, so the marks of the deal before must have been cleared and
    // not added to.
    QCOMPARE(markedCount(g.form), 7);
    QVERIFY(rankZeroClear(g.form));
}

// Card 24 is the frontmost control; the rows lie back to front as dealt, and
// in front of the deck and the row frame.
void TableTest::dealStacking()
{
    TestGame g;
    auto dealtOrder = [&g] {
        QStringList out;
        // Skips the six frames and label and the 24 deck cards, which leaves the 28 cards of the
        // rows from back to front.
        for (QWidget *w : g.stacking().mid(6 + 24))
            out << QString::number(static_cast<CardsLib::CardStandIn *>(w)->index());
        return out.join(QLatin1Char(' '));
    };
    QStringList expected;
    for (int i = 51; i >= 24; --i)
        expected << QString::number(i);
    QCOMPARE(dealtOrder(), expected.join(QLatin1Char(' ')));

    auto deckIndices = [&g] {
        QList<int> out;
        for (QWidget *w : g.stacking().mid(6, 24)) {
            auto *c = qobject_cast<CardsLib::CardStandIn *>(w);
            // Anything in the deck's range that is not a card shows as -1 and so fails the
            // comparison instead of being cast wrongly.
            out << (c ? c->index() : -1);
        }
        return out;
    };
    // After start-up the deck need only hold cards 0 to 23 in some order, so they are sorted
    // first. Only after a new deal is the order itself compared.
    QList<int> deck = deckIndices();
    std::sort(deck.begin(), deck.end());
    for (int i = 0; i <= 23; ++i)
        QCOMPARE(deck[i], i);

    for (const auto &row : DealtRows)
        for (size_t p = 1; p < row.size(); ++p)
            QVERIFY(g.form.stackPosition(g.card(row[p - 1])) < g.form.stackPosition(g.card(row[p])));

    // After a new deal the deck reads 23 on top down to 0 at the bottom.
    g.form.deal();
    QList<int> redealt = deckIndices();
    QList<int> ascending;
    for (int i = 0; i <= 23; ++i)
        ascending << i;
    QCOMPARE(redealt, ascending);
    QCOMPARE(dealtOrder(), expected.join(QLatin1Char(' ')));
    QCOMPARE(g.stacking().last(), static_cast<QWidget *>(g.card(24)));
}

// A card on a slot follows its own suit's slot, wherever it was dropped.
void TableTest::restoreMovesStackedCardsBySuit()
{
    TestGame g;
    MainWindow &f = g.form;
    // Four cards of four suits, all dropped on the Spades slot and counted there.
    const int stacked[4] = {51, 44, 38, 33};
    const short suits[4] = {3, 1, 2, 0};
    const float restoredLeft[4] = {7200, 6120, 5040, 3960}; // 8460 - 1260 - 1080 * slot of the suit
    const float spadesLeft = f.slotLeft(0);
    g.arrange([&](Game &m) {
        for (int k = 0; k < 4; ++k) {
            Card &c = GameSetup::card(m, stacked[k]);
            c.suit = suits[k];
            c.lie = Lie{Lie::Stacked};
            c.left = spadesLeft;
            c.top = 240;
        }
        GameSetup::slotCount(m, 0) = 4;
    });
    const auto before = places(f);
    const QList<QWidget *> stackingBefore = g.stacking();

    // Leaving the maximised state gives the window its normal size, a table of 564 by 387 pixels,
    // which is 8460 by 5805 twips.
    f.showNormal();
    QTRY_COMPARE(f.tableWidth(), 8460.0f);
    QCOMPARE(f.tableHeight(), 5805.0f);
    // At 1, as on the test's screen, a pixel holds 15 twips.
    QCOMPARE(f.table()->scale().steps(), 20);
    QCOMPARE(f.table()->mapToGlobal(QPoint(0, 0)), QPoint(1620 / 15, 1980 / 15));

    for (int k = 0; k < 4; ++k) {
        QCOMPARE(g.card(stacked[k])->left(), restoredLeft[k]);
        QCOMPARE(g.card(stacked[k])->top(), 240.0f);
        QCOMPARE(caption(g.card(stacked[k])), QStringLiteral("stacked"));
    }
    const auto after = places(f);
    // The four stacked cards are left out; the other 48 must be exactly where they were, in the
    // rows and on the deck.
    for (int i = 0; i <= 51; ++i)
        if (std::find(std::begin(stacked), std::end(stacked), i) == std::end(stacked))
            QVERIFY2(after[i] == before[i], qPrintable(QStringLiteral("card %1 moved").arg(i)));
    // Moving the cards must neither raise them nor change the counts: all four still count on slot
    // 0, though three of them now lie on other slots.
    QCOMPARE(g.stacking(), stackingBefore);
    QCOMPARE(f.game().slotCount(0), 4);
    QCOMPARE(f.game().slotCount(1) + f.game().slotCount(2) + f.game().slotCount(3), 0);

    QCOMPARE(f.slotFrame(0)->left(), 7200.0f);
    QCOMPARE(f.slotFrame(1)->left(), 6120.0f);
    QCOMPARE(f.slotFrame(2)->left(), 5040.0f);
    QCOMPARE(f.slotFrame(3)->left(), 3960.0f);
    QCOMPARE(f.label()->left(), 8460.0f - 735);
    QCOMPARE(f.label()->top(), 5805.0f - 615);
    QCOMPARE(f.rowArea()->heightTwips(), 5805.0f - 1950);

    // Maximised again, everything follows the right edge back.
    f.showMaximized();
    QTRY_VERIFY(f.tableWidth() > 8460);
    QCOMPARE(g.card(44)->left(), f.slotLeft(1));
    QCOMPARE(f.slotFrame(3)->left(), f.slotLeft(3));
    QVERIFY(g.outside.messages.isEmpty());
}

// At 1950 twips or less the row frame keeps its height; everything else
// still moves, to negative places if need be.
void TableTest::lowClientAreaKeepsRowFrame()
{
    TestGame g;
    MainWindow &f = g.form;
    g.arrange([](Game &m) {
        GameSetup::card(m, 24).lie = Lie{Lie::Stacked};
        GameSetup::card(m, 24).suit = 2;
    });
    f.showNormal();
    QTRY_COMPARE(f.tableHeight(), 5805.0f);

    // The order matters. The first step sets the height to 1965 - 1950 = 15, and the next two must
    // keep that value; starting with 130 pixels would keep 3855 instead. The last step shows that
    // the frame grows again.
    const struct { int heightPx; float frame5; } steps[] = {
        {131, 15},  // 1965 twips: still above the bound
        {130, 15},  // 1950: kept
        {20, 15},   // 300: kept, the label goes above the top
        {387, 3855},
    };
    for (const auto &step : steps) {
        resizeClientArea(f, 564, step.heightPx);
        const float sh = f.tableHeight();
        QCOMPARE(sh, float(step.heightPx * 15));
        QCOMPARE(f.rowArea()->heightTwips(), step.frame5);
        // At 20 pixels the table is 300 twips high, so the label's top is -315.
        QCOMPARE(f.label()->top(), sh - 615);
        QCOMPARE(f.label()->left(), 8460.0f - 735);
        QCOMPARE(f.slotFrame(2)->left(), 5040.0f);
        // Card 24 was given suit 2, so it follows slot 2: 8460 - 1260 - 2 * 1080 = 5040.
        QCOMPARE(g.card(24)->left(), 5040.0f);
    }
    QVERIFY(g.outside.messages.isEmpty());
}

// The expected results fit a rank of 1 plus the whole part of 13 times the first value, and a suit
// of the whole part of 4 times the second. So 0.3 gives 3.9 and rank 4, and 0.75 gives suit 3.
void TableTest::draw_data()
{
    QTest::addColumn<float>("rankValue");
    QTest::addColumn<float>("suitValue");
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("suit");
    QTest::newRow("both 0") << 0.0f << 0.0f << 1 << 0;
    QTest::newRow("both just below 1") << JustBelowOne << JustBelowOne << 13 << 3;
    QTest::newRow("rank 0, suit just below 1") << 0.0f << JustBelowOne << 1 << 3;
    QTest::newRow("rank just below 1, suit 0") << JustBelowOne << 0.0f << 13 << 0;
    QTest::newRow("halves") << 0.5f << 0.5f << 7 << 2;
    QTest::newRow("quarter steps") << 0.3f << 0.75f << 4 << 3;
}

// The rank comes from the first value and the suit from the second.
void TableTest::draw()
{
    QFETCH(float, rankValue);
    QFETCH(float, suitValue);
    QFETCH(int, rank);
    QFETCH(int, suit);
    TestGame g;
    // With every identity free the first pair of values is accepted, so exactly two values are
    // used.
    setDrawn(g);
    g.outside.scripted = {rankValue, suitValue};
    // Start-up has already drawn and reseeded, so the counters are noted here and only the
    // difference is compared.
    const int draws = g.outside.draws, reseeds = g.outside.reseeds;
    drawOnDeck(g);
    QCOMPARE(int(g.form.game().pickRank()), rank);
    QCOMPARE(int(g.form.game().pickSuit()), suit);
    QCOMPARE(g.form.game().drawn(rank, suit), true);
    QCOMPARE(markedCount(g.form), 1);
    QVERIFY(rankZeroClear(g.form));
    QCOMPARE(g.outside.draws - draws, 2);
    QCOMPARE(g.outside.reseeds - reseeds, 1);
}

void TableTest::drawSkipsHandedOutIdentities()
{
    TestGame g;
    setDrawn(g);
    g.arrange([](Game &m) { GameSetup::drawn(m, 1, 0) = true; });
    // Three passes: the first two pairs give rank 1 and suit 0, which is taken, and the third
    // gives rank 13 and suit 3. The empty script afterwards shows that all six values were used.
    g.outside.scripted = {0.0f, 0.0f, 0.0f, 0.0f, JustBelowOne, JustBelowOne};
    const int reseeds = g.outside.reseeds;
    drawOnDeck(g);
    QCOMPARE(g.form.game().pickRank(), std::int16_t(13));
    QCOMPARE(g.form.game().pickSuit(), std::int16_t(3));
    QCOMPARE(g.form.game().drawn(13, 3), true);
    QVERIFY(g.outside.scripted.empty());
    // Reseeded once for the call, not once per pass.
    QCOMPARE(g.outside.reseeds - reseeds, 1);
}

// With 51 identities handed out the draw still ends, with the one left,
// whichever it is.
void TableTest::drawEndsWithTheLastFreeIdentity()
{
    TestGame g;
    for (int rank = 1; rank <= 13; ++rank)
        for (int suit = 0; suit <= 3; ++suit) {
            // No values are scripted, so each draw has to go on until it happens on the single
            // free identity. All 52 cases run in one game.
            setDrawn(g, rank, suit);
            // The press before gave card 0 an identity. Setting its rank back to 0 makes the next
            // press draw again.
            g.arrange([](Game &m) { GameSetup::card(m, 0).rank = 0; });
            g.form.pressCard(0, LeftButton, 300, 400);
            g.form.releaseCard(0, LeftButton, 300, 400);
            QCOMPARE(int(g.form.game().pickRank()), rank);
            QCOMPARE(int(g.form.game().pickSuit()), suit);
            // The 51 marks set beforehand and the one just drawn.
            QCOMPARE(markedCount(g.form), 52);
            QVERIFY(rankZeroClear(g.form));
        }
}

// The player's generator as each random draw reseeds it: the clock's value
// changes what comes next, and so does a second reseed within the same tick.
void TableTest::clockStirChangesTheSequence()
{
    // Compares eight values and not one, so that a single chance match does not decide. Reading
    // them moves the source on, so every source is read just once.
    auto nextEight = [](UniformSource &source) {
        QList<float> values;
        for (int i = 0; i < 8; ++i)
            values << source.next();
        return values;
    };
    // Both start from the same seed, so whatever differs afterwards comes from stir alone.
    UniformSource plain(7), stirred(7);
    stirred.stir(0x0123456789abcdefull);
    QVERIFY(nextEight(plain) != nextEight(stirred));

    // Two clock values one apart must already lead to different sequences.
    UniformSource early(7), late(7);
    early.stir(1000);
    late.stir(1001);
    QVERIFY(nextEight(early) != nextEight(late));

    // Stirring again with the same value must neither be ignored nor undo the first stir.
    UniformSource twice(7), once(7);
    twice.stir(1000);
    twice.stir(1000);
    once.stir(1000);
    QVERIFY(nextEight(twice) != nextEight(once));
}

// Supplies main() with the application object that the widgets need. The moc file is included
// after it because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TableTest)
#include "tst_table.moc"
