// SPDX-License-Identifier: MIT
// tst_hidpi.cpp: the table at several device pixel ratios: crisp cards, the same places in twips.
//
// ctest runs this program at QT_SCALE_FACTOR 1, 1.5 and 2. Each run also has
// further offscreen screens at 1.25 to 2 times the first one's ratio, all of
// the same size in device-independent pixels, to move the window to.
#include "harness.h"
#include "repaintcheck.h"
#include "screens.h"

#include "app/felt.h"
#include "cardwidget/cardpainter.h"

#include <QBackingStore>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

namespace {

// How much finer than the first screen each further screen is.
const qreal screenRatios[] = {1, 1.25, 1.5, 1.75, 2};

qreal scaleFactor()
{
    const QByteArray s = qgetenv("QT_SCALE_FACTOR");
    return s.isEmpty() ? 1.0 : s.toDouble();
}

// Each further screen lies right of the last, so that a window moved there
// stays there.
void describeScreens(const QString &dir)
{
    QList<OffscreenScreen> screens;
    int x = 0;
    for (qreal r : screenRatios) {
        const int w = qRound(800 * r), h = qRound(600 * r);
        screens.append({QStringLiteral("x%1").arg(r), x, 0, w, h, r});
        x += w + 100;
    }
    useOffscreenScreens(dir, screens);
}

// The card's image, drawn anew.
QImage imageOf(const CardsLib::CardStandIn *card, qreal dpr)
{
    return card->face() == 0 ? CardsLib::CardPainter::renderBack(card->size(), dpr, card->backPicture())
                             : CardsLib::CardPainter::renderFace(card->face(), card->suit(), card->size(), dpr);
}

// The places of every card, in twips.
QStringList cardPlaces(const TestGame &g)
{
    QStringList places;
    for (int i = 0; i < 52; ++i) {
        const CardsLib::CardStandIn *c = g.card(i);
        places << QStringLiteral("%1: %2,%3 %4x%5").arg(i).arg(c->left()).arg(c->top())
                          .arg(c->widthTwips()).arg(c->heightTwips());
    }
    return places;
}

// What the window shows, as its backing store holds it.
QImage shownWindow(MainWindow &form)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QPaintDevice *store = form.backingStore()->paintDevice();
    if (!store || store->devType() != QInternal::Image)
        return QImage();
    return static_cast<QImage *>(store)->convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A card shown at a whole device pixel is its image put down pixel for
// pixel where the image is opaque: the image has the card's device size and
// nothing is stretched.
void checkCrisp(TestGame &g, CardsLib::CardStandIn *card, qreal dpr)
{
    QCOMPARE(card->size(), QSize(72, 96));
    const QImage own = imageOf(card, dpr);
    const QSize device(qRound(72 * dpr), qRound(96 * dpr));
    QCOMPARE(own.size(), device);
    const QImage shown = shownWindow(g.form);
    QVERIFY(!shown.isNull());
    const QPointF corner = QPointF(card->mapTo(&g.form, QPoint(0, 0))) * dpr;
    if (corner != corner.toPoint())
        return; // between device pixels the image is resampled
    const QPoint at = corner.toPoint();
    if (!shown.rect().contains(QRect(at, own.size())))
        return; // beyond the window's edge on a small screen
    int opaque = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) {
            const QRgb want = own.pixel(x, y);
            if (qAlpha(want) != 255)
                continue;
            ++opaque;
            if (shown.pixel(at + QPoint(x, y)) != want)
                QFAIL(qPrintable(QStringLiteral("%1 at (%2, %3): %4 for %5").arg(card->objectName()).arg(x).arg(y).arg(shown.pixel(at + QPoint(x, y)), 0, 16).arg(want, 0, 16)));
        }
    QVERIFY(opaque > own.width() * own.height() / 2);
}

// The felt where no card, outline or label lies is the felt drawn anew at
// the ratio the window is shown at.
void checkFelt(TestGame &g, qreal dpr)
{
    const QImage shown = shownWindow(g.form);
    QVERIFY(!shown.isNull());
    Table *table = g.form.table();
    Felt fresh;
    fresh.setGeometry(table->size(), dpr, table->scale().factor());
    const QPoint origin = table->mapTo(&g.form, QPoint(0, 0));
    // Bare felt: below the deck, and left of the label at the bottom.
    for (QPoint p : {QPoint(10, 140), QPoint(4, table->height() - 4), QPoint(table->width() / 2, table->height() - 3)}) {
        // The table's device pixels start at the device pixel nearest its corner.
        const QPoint inTable(qCeil(p.x() * dpr), qCeil(p.y() * dpr));
        const QPoint device = inTable + QPoint(qRound(origin.x() * dpr), qRound(origin.y() * dpr));
        QCOMPARE(shown.pixel(device) | 0xff000000u, fresh.pixel(inTable.x(), inTable.y()) | 0xff000000u);
    }
}

// Notes the ratio the table's painter draws at, as the window repaints it.
class PaintWatcher : public QObject
{
public:
    explicit PaintWatcher(QWidget *table) { table->installEventFilter(this); }
    QList<qreal> ratios;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ratios << static_cast<QWidget *>(object)->devicePixelRatioF();
        return false;
    }
};

} // namespace

class HiDpi : public QObject
{
    Q_OBJECT

private slots:
    void cardsArePaintedAtTheScreensRatio()
    {
        TestGame g;
        const qreal dpr = scaleFactor();
        QCOMPARE(g.form.devicePixelRatioF(), dpr);
        checkCrisp(g, g.card(51), dpr); // face up, row 1
        checkCrisp(g, g.card(24), dpr); // face up, the front of row 7
        checkCrisp(g, g.card(g.topOfDeck()), dpr); // face down, the deck
        checkFelt(g, dpr);
    }

    // Twips are device-independent: the deal and a drag by the mouse come
    // out the same at every ratio.
    void placesInTwipsDoNotDependOnTheRatio()
    {
        TestGame g;
        for (int k = 1; k <= 7; ++k) {
            // Layer 1 starts each row at 1920; row k's face-up card is layer k's first.
            const int first = 52 - k, faceUp = std::array{51, 44, 38, 33, 29, 26, 24}[k - 1];
            QCOMPARE(g.card(first)->left(), Places::RowLeft(k));
            QCOMPARE(g.card(first)->top(), 1920.0f);
            QCOMPARE(g.card(faceUp)->left(), Places::RowLeft(k));
            QCOMPARE(g.card(faceUp)->top(), 1920.0f + 50 * (k - 1));
        }
        for (int i = 0; i < 24; ++i)
            QCOMPARE(QPointF(g.card(i)->left(), g.card(i)->top()), QPointF(480, 240));
        // Every screen here is 800 x 600 device-independent pixels, where the
        // table is shown at 1: a pixel holds 15 twips.
        QCOMPARE(g.form.table()->scale().steps(), 20);
        for (int i = 0; i < 52; ++i) {
            const CardsLib::CardStandIn *c = g.card(i);
            // Every place of the deal is on the pixel grid across; 1970 twips lies in pixel 131.
            QCOMPARE(c->geometry(), QRect(int(c->left()) / 15, int(c->top()) / 15, 72, 96));
        }

        // Row 1's card, dragged by real mouse events on the table 100 right
        // and 60 down (device-independent pixels), moves 1500 and 900 twips
        // at every ratio.
        CardsLib::CardStandIn *card = g.card(51);
        Table *table = g.form.table();
        const QPoint grab = card->pos() + QPoint(30, 40);
        QTest::mousePress(table, Qt::LeftButton, {}, grab);
        QTest::mouseMove(table, grab + QPoint(100, 60));
        QCOMPARE(card->left(), 480.0f + 1500);
        QCOMPARE(card->top(), 1920.0f + 900);
        QTest::mouseRelease(table, Qt::LeftButton, {}, grab + QPoint(100, 60));
    }

    // Moved to a screen of another ratio and the same size, the whole
    // window paints afresh at that ratio, felt and all, and no card moves.
    void tableIsRepaintedOnAScreenOfAnotherRatio()
    {
        const QList<QScreen *> screens = QGuiApplication::screens();
        QCOMPARE(screens.size(), int(std::size(screenRatios)));
        TestGame g;
        const QStringList places = cardPlaces(g);
        PaintWatcher table(g.form.table());
        for (int s : {3, 1, 4, 2, 0}) {
            table.ratios.clear();
            g.form.windowHandle()->setScreen(screens[s]);
            g.form.move(screens[s]->geometry().topLeft() + QPoint(10, 10));
            const qreal dpr = scaleFactor() * screenRatios[s];
            QTRY_COMPARE(g.form.devicePixelRatioF(), dpr);
            QCOMPARE(g.form.screen(), screens[s]);
            // The window repaints by itself, at the new ratio.
            QTRY_VERIFY(table.ratios.contains(dpr));
            QCOMPARE(cardPlaces(g), places);
            const QByteArray where = "on screen " + QByteArray::number(s);
            compareWithWholeRepaint(g.form, where.constData());
            checkFelt(g, dpr);
            checkCrisp(g, g.card(51), dpr);
            checkCrisp(g, g.card(g.topOfDeck()), dpr);
        }
    }
};

int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    describeScreens(dir.path());
    QApplication app(argc, argv);
    HiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
