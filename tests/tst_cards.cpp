// SPDX-License-Identifier: MIT
// tst_cards.cpp: what the game relies on of a card: copies, the mouse on it through the table, stacking.
#include "harness.h"

#include "cardwidget/twips.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QWindow>

#include <cmath>

namespace {

using CardsLib::CardStandIn;

// Every event of one card, in the order they came, as "down 1 150 295".
struct EventLog
{
    explicit EventLog(CardStandIn *card)
    {
        auto mouse = [this](const char *what) {
            return [this, what](int index, int button, float x, float y) {
                lines << QStringLiteral("%1 %2 %3 %4 %5").arg(QLatin1String(what)).arg(index).arg(button).arg(x).arg(y);
            };
        };
        QObject::connect(card, &CardStandIn::pressed, card, mouse("down"));
        QObject::connect(card, &CardStandIn::moved, card, mouse("move"));
        QObject::connect(card, &CardStandIn::released, card, mouse("up"));
        QObject::connect(card, &CardStandIn::doubleClicked, card,
                         [this](int index) { lines << QStringLiteral("dbl %1").arg(index); });
    }
    QStringList lines;
};

// The card's events alone, without the game acting on them.
CardStandIn *quietCard(TestGame &g, int index)
{
    CardStandIn *card = g.card(index);
    QObject::disconnect(card, nullptr, &g.form, nullptr);
    return card;
}

// Events go in at the window, so they take Qt's whole way to the card: the
// implicit grab of a press and the detection of a double-click.
QWindow *window(TestGame &g)
{
    return g.form.windowHandle();
}

QPoint atTablePixel(TestGame &g, int x, int y)
{
    return g.form.table()->mapTo(&g.form, QPoint(x, y));
}

// Counts the context-menu events that reach a widget.
class ContextMenuCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ContextMenu)
            ++count;
        return false;
    }
};

bool menuShown()
{
    if (QApplication::activePopupWidget())
        return true;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMenu *>(w) && w->isVisible())
            return true;
    return false;
}

} // namespace

class CardsTest : public QObject
{
    Q_OBJECT

private slots:
    void twipsToPixels_data();
    void twipsToPixels();
    void sizeDoesNotDependOnPlace();
    void pixelsComeBack();
    void copyTakesTheModelsProperties();
    void startUpCopiesCardZeroAsItIs();
    void mouseEvents_data();
    void mouseEvents();
    void gestureStaysWithThePressedCard();
    void doubleClick_data();
    void doubleClick();
    void rightPressOpensNoContextMenu();
    void restackAmongAllControls();
};

void CardsTest::twipsToPixels_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<double>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("zero") << 20 << 0.0 << 0;
    QTest::newRow("just under a pixel") << 20 << 14.99 << 0;
    QTest::newRow("one pixel") << 20 << 15.0 << 1;
    QTest::newRow("1979 rounds down") << 20 << 1979.0 << 131;
    QTest::newRow("1972.5, half a pixel in") << 20 << 1972.5 << 131;
    QTest::newRow("-1 lies in pixel -1") << 20 << -1.0 << -1;
    QTest::newRow("-15") << 20 << -15.0 << -1;
    QTest::newRow("-16") << 20 << -16.0 << -2;
    QTest::newRow("NaN") << 20 << double(NAN) << 0;
    QTest::newRow("1e30 held at 2^24") << 20 << 1e30 << 16777216;
    QTest::newRow("-1e30 held at -2^24") << 20 << -1e30 << -16777216;
    QTest::newRow("1.4: a card's width") << 28 << 1080.0 << 100;
    QTest::newRow("1.4: a card's height") << 28 << 1440.0 << 134;
    QTest::newRow("1.4: 75 is exactly 7") << 28 << 75.0 << 7;
    QTest::newRow("1.4: 74 is not") << 28 << 74.0 << 6;
    QTest::newRow("1.4: -1") << 28 << -1.0 << -1;
    QTest::newRow("1.4: 1979") << 28 << 1979.0 << 184;
    QTest::newRow("2.8: a card's width") << 56 << 1080.0 << 201;
}

void CardsTest::twipsToPixels()
{
    QFETCH(int, scale);
    QFETCH(double, twips);
    QFETCH(int, pixels);
    QCOMPARE(CardsLib::twipsToPixels(twips, CardsLib::Scale(scale)), pixels);
}

// A rectangle's size is converted on its own, so that a card is as large
// wherever it lies; its corner is the pixel that holds it.
void CardsTest::sizeDoesNotDependOnPlace()
{
    using CardsLib::Scale;
    QCOMPARE(CardsLib::twipsToPixelRect(0, 0, 1000, 100, Scale()), QRect(0, 0, 66, 6));
    QCOMPARE(CardsLib::twipsToPixelRect(1000, 0, 1000, 100, Scale()), QRect(66, 0, 66, 6));
    QCOMPARE(CardsLib::twipsToPixelRect(1972.5, -7.5, 900, 1200, Scale()), QRect(131, -1, 60, 80));
    QCOMPARE(CardsLib::twipsToPixelRect(100, 100, -50, -50, Scale()), QRect(6, 6, 0, 0));
    QCOMPARE(CardsLib::twipsToPixelRect(480, 240, 1080, 1440, Scale(28)), QRect(44, 22, 100, 134));
    QCOMPARE(CardsLib::twipsToPixelRect(1680, 1920, 1080, 1440, Scale(28)), QRect(156, 179, 100, 134));
    QCOMPARE(CardsLib::pixelsToTwips(564, Scale()), 8460.0f);
    QCOMPARE(CardsLib::pixelsToTwips(0.5, Scale()), 7.5f);
    QCOMPARE(CardsLib::pixelsToTwips(7, Scale(28)), 75.0f);
}

// The twips a pointer's pixel gives lie in that pixel at every scale, so a
// card follows the pointer pixel for pixel.
void CardsTest::pixelsComeBack()
{
    for (int steps : {20, 22, 27, 28, 37, 56, 100}) {
        const CardsLib::Scale scale(steps);
        for (int px = -3000; px <= 6000; ++px) {
            const float twips = CardsLib::pixelsToTwips(px, scale);
            if (CardsLib::twipsToPixels(twips, scale) != px)
                QFAIL(qPrintable(QStringLiteral("pixel %1 at %2 comes back as %3")
                                         .arg(px).arg(steps).arg(CardsLib::twipsToPixels(twips, scale))));
        }
    }
}

void CardsTest::copyTakesTheModelsProperties()
{
    QWidget table;
    table.resize(800, 600);
    CardStandIn model(0, &table);
    QImage picture(3, 3, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    model.place(1972.5f, -7.5f); // off the pixel grid and above the top
    model.setWidth(900);
    model.setHeight(1200);
    model.setFace(short(5));
    model.setSuit(2);
    model.setBackPicture(picture);
    table.show();

    CardStandIn copy(7, model, &table);
    QCOMPARE(copy.index(), 7);
    QCOMPARE(copy.left(), 1972.5f);
    QCOMPARE(copy.top(), -7.5f);
    QCOMPARE(copy.widthTwips(), 900.0f);
    QCOMPARE(copy.heightTwips(), 1200.0f);
    QCOMPARE(copy.geometry(), QRect(131, -1, 60, 80));
    QCOMPARE(copy.geometry(), model.geometry());
    QCOMPARE(copy.face(), short(5));
    QCOMPARE(copy.backPicture(), picture);
    QVERIFY(!copy.shown());
    QVERIFY(model.shown());
}

// Start-up changes card 0 only in its Value before copying it, so whatever
// else card 0 holds then is what cards 2..51 begin with, but for the place,
// which the game gives them.
void CardsTest::startUpCopiesCardZeroAsItIs()
{
    RecorderOutside outside;
    MainWindow f(outside);
    f.cardWidget(0)->place(600, 300);
    f.cardWidget(0)->setWidth(1000);
    f.cardWidget(0)->setFace(9);
    f.start();
    for (int i = 2; i <= 23; ++i) {
        const CardStandIn *c = f.cardWidget(i);
        QCOMPARE(c->left(), 480.0f);
        QCOMPARE(c->top(), 240.0f);
        QCOMPARE(c->widthTwips(), 1000.0f);
        QCOMPARE(c->heightTwips(), 1440.0f);
        QCOMPARE(caption(c), QStringLiteral("Golly"));
        QCOMPARE(tag(c), QStringLiteral("0"));
        QCOMPARE(c->face(), short(0));
        QVERIFY(c->shown());
    }
    QCOMPARE(f.cardWidget(1)->left(), 480.0f);
}

void CardsTest::mouseEvents_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("code");
    QTest::newRow("left") << Qt::LeftButton << 1;
    QTest::newRow("right") << Qt::RightButton << 2;
    QTest::newRow("middle") << Qt::MiddleButton << 4;
}

// X and Y are twips from the card's own Left and Top. Card 44 lies at
// (1680, 1970), which is pixel (112, 131.33), shown at 131.
void CardsTest::mouseEvents()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, code);
    TestGame g;
    CardStandIn *card = quietCard(g, 44);
    QSignalSpy down(card, &CardStandIn::pressed), move(card, &CardStandIn::moved), up(card, &CardStandIn::released);

    QTest::mousePress(window(g), button, {}, atTablePixel(g, 122, 151));
    QTest::mouseMove(window(g), atTablePixel(g, 142, 171));
    QTest::mouseRelease(window(g), button, {}, atTablePixel(g, 142, 171));

    QCOMPARE(down.count(), 1);
    QCOMPARE(down[0], (QVariantList{44, code, 150.0f, 295.0f}));
    QVERIFY(move.count() >= 1);
    QCOMPARE(move.last(), (QVariantList{44, code, 450.0f, 595.0f}));
    QCOMPARE(up.count(), 1);
    QCOMPARE(up[0], (QVariantList{44, code, 450.0f, 595.0f}));
}

// After a press the moves and the release go to the pressed card wherever
// the pointer is, measured from where the card lies at that moment; a move
// carries the set of buttons held.
void CardsTest::gestureStaysWithThePressedCard()
{
    TestGame g;
    CardStandIn *card = quietCard(g, 44);
    CardStandIn *other = quietCard(g, 24);
    EventLog log(card), otherLog(other);

    QTest::mousePress(window(g), Qt::LeftButton, {}, atTablePixel(g, 122, 151));
    QTest::mouseMove(window(g), atTablePixel(g, 520, 160)); // over card 24
    card->place(1980, 1970); // as a drag moves it
    QTest::mouseMove(window(g), atTablePixel(g, 521, 160));
    QTest::mousePress(window(g), Qt::RightButton, {}, atTablePixel(g, 521, 160));
    QTest::mouseMove(window(g), atTablePixel(g, 522, 161));
    QTest::mouseRelease(window(g), Qt::RightButton, {}, atTablePixel(g, 522, 161));
    QTest::mouseRelease(window(g), Qt::LeftButton, {}, atTablePixel(g, 522, 161));

    log.lines.removeDuplicates();
    QCOMPARE(log.lines, (QStringList{
                                QStringLiteral("down 44 1 150 295"),
                                QStringLiteral("move 44 1 6120 430"),
                                QStringLiteral("move 44 1 5835 430"),
                                QStringLiteral("down 44 2 5835 430"),
                                QStringLiteral("move 44 3 5850 445"),
                                QStringLiteral("up 44 2 5850 445"),
                                QStringLiteral("up 44 1 5850 445"),
                        }));
    QVERIFY2(otherLog.lines.isEmpty(), qPrintable(otherLog.lines.join(QLatin1String(", "))));
}

void CardsTest::doubleClick_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("code");
    QTest::newRow("left") << Qt::LeftButton << 1;
    QTest::newRow("right") << Qt::RightButton << 2;
    QTest::newRow("middle") << Qt::MiddleButton << 4;
}

// The second press of a double-click is the DblClick itself.
void CardsTest::doubleClick()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, code);
    TestGame g;
    CardStandIn *card = quietCard(g, 24); // at (7680, 2220), pixel (512, 148)
    EventLog log(card);
    QTest::mouseDClick(window(g), button, {}, atTablePixel(g, 522, 158));
    const QString where = QStringLiteral("%1 150 150").arg(code);
    QCOMPARE(log.lines, (QStringList{QStringLiteral("down 24 ") + where, QStringLiteral("up 24 ") + where,
                                     QStringLiteral("dbl 24"), QStringLiteral("up 24 ") + where}));
}

// The right press reaches the card as a press; no menu opens, and the
// request for one goes no further than the table, which takes the pointer.
void CardsTest::rightPressOpensNoContextMenu()
{
    TestGame g;
    CardStandIn *card = quietCard(g, 24);
    ContextMenuCounter atWindow;
    g.form.installEventFilter(&atWindow);
    QSignalSpy down(card, &CardStandIn::pressed), up(card, &CardStandIn::released);

    QTest::mouseClick(window(g), Qt::RightButton, {}, atTablePixel(g, 522, 158));
    QCOMPARE(down.count(), 1);
    QCOMPARE(down[0][1].toInt(), 2);
    QCOMPARE(up.count(), 1);
    QCOMPARE(atWindow.count, 0);
    QVERIFY(!menuShown());

    // On the bare felt.
    QTest::mouseClick(window(g), Qt::RightButton, {}, atTablePixel(g, 20, 700));
    QCOMPARE(atWindow.count, 0);
    QVERIFY(!menuShown());
}

// A card the game sends to the back goes behind all the table's controls,
// the frames and the label included, and one it raises in front of all; the
// others keep their order.
void CardsTest::restackAmongAllControls()
{
    TestGame g;
    CardStandIn *card = g.card(10);
    QList<QWidget *> others = g.stacking();
    others.removeOne(card);

    g.arrange([](Game &m) { GameSetup::lower(m, 10); });
    QList<QWidget *> order = g.stacking();
    QCOMPARE(order.first(), static_cast<QWidget *>(card));
    QCOMPARE(order.mid(1), others);
    QCOMPARE(g.form.stackPosition(card), 0);

    g.raise(card);
    order = g.stacking();
    QCOMPARE(order.last(), static_cast<QWidget *>(card));
    QCOMPARE(order.mid(0, order.size() - 1), others);
    QCOMPARE(g.form.stackPosition(card), order.size() - 1);
}

QTEST_MAIN(CardsTest)
#include "tst_cards.moc"
