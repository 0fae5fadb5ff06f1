// SPDX-License-Identifier: MIT
// tst_hidpi.cpp: the table at several device pixel ratios: crisp cards, the same places in twips.
//
// ctest runs this program at QT_SCALE_FACTOR 1, 1.5 and 2. Each run also has
// further offscreen screens at 1.25 to 2 times the first one's ratio, all of
// the same size in device-independent pixels, to move the window to.
#include "harness.h"
#include "screens.h"

#include "cardwidget/cardpainter.h"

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

// What the card's own pixmap is, as the card painter caches it.
QImage pixmapOf(const CardsLib::Cards *card, qreal dpr)
{
    const QPixmap pm = card->face() == 0
            ? CardsLib::CardPainter::back(card->size(), dpr, card->backPicture())
            : CardsLib::CardPainter::face(card->face(), card->suit(), card->size(), dpr);
    return pm.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The places of every card, in twips.
QStringList cardPlaces(const TestGame &g)
{
    QStringList places;
    for (int i = 0; i < 52; ++i) {
        const CardsLib::Cards *c = g.card(i);
        places << QStringLiteral("%1: %2,%3 %4x%5").arg(i).arg(c->left()).arg(c->top())
                          .arg(c->widthTwips()).arg(c->heightTwips());
    }
    return places;
}

// A card's paint is its pixmap put down pixel for pixel: the pixmap has the
// card's device size and nothing is stretched.
void checkCrisp(CardsLib::Cards *card, qreal dpr)
{
    QCOMPARE(card->devicePixelRatioF(), dpr);
    QCOMPARE(card->size(), QSize(72, 96));
    const QImage own = pixmapOf(card, dpr);
    const QSize device(qRound(72 * dpr), qRound(96 * dpr));
    QCOMPARE(own.size(), device);
    QCOMPARE(own.devicePixelRatio(), dpr);
    QImage painted(device, QImage::Format_ARGB32_Premultiplied);
    painted.setDevicePixelRatio(dpr);
    painted.fill(Qt::transparent);
    card->render(&painted, QPoint(), QRegion(), QWidget::RenderFlags());
    QVERIFY2(painted == own, qPrintable(card->objectName()));
}

// Notes the ratio at which each card is painted, as the window repaints it.
class PaintWatcher : public QObject
{
public:
    explicit PaintWatcher(QWidget *card) { card->installEventFilter(this); }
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
    void init() { CardsLib::CardPainter::clearCache(); }

    void cardsArePaintedAtTheScreensRatio()
    {
        TestGame g;
        const qreal dpr = scaleFactor();
        QCOMPARE(g.form.devicePixelRatioF(), dpr);
        checkCrisp(g.card(51), dpr); // face up, row 1
        checkCrisp(g.card(50), dpr); // face down, row 2
        checkCrisp(g.card(0), dpr);  // the deck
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
            const CardsLib::Cards *c = g.card(i);
            // Every place of the deal is on the pixel grid across; 1970 twips lies in pixel 131.
            QCOMPARE(c->geometry(), QRect(int(c->left()) / 15, int(c->top()) / 15, 72, 96));
        }

        // Row 1's card, dragged by real mouse events 100 right and 60 down
        // (device-independent pixels), moves 1500 and 900 twips at every ratio.
        CardsLib::Cards *card = g.card(51);
        const QPoint grab(30, 40);
        QTest::mousePress(card, Qt::LeftButton, {}, grab);
        QTest::mouseMove(card, grab + QPoint(100, 60));
        QCOMPARE(card->left(), 480.0f + 1500);
        QCOMPARE(card->top(), 1920.0f + 900);
        QTest::mouseRelease(card, Qt::LeftButton, {}, grab + QPoint(100, 60));
    }

    // Moved to a screen of another ratio, every card paints afresh at that
    // ratio, and no card moves.
    void cardsAreRepaintedOnAScreenOfAnotherRatio()
    {
        const QList<QScreen *> screens = QGuiApplication::screens();
        QCOMPARE(screens.size(), int(std::size(screenRatios)));
        TestGame g;
        const QStringList places = cardPlaces(g);
        PaintWatcher faceUp(g.card(51)), faceDown(g.card(50));
        for (int s : {3, 1, 4, 2, 0}) {
            faceUp.ratios.clear();
            faceDown.ratios.clear();
            g.form.windowHandle()->setScreen(screens[s]);
            g.form.move(screens[s]->geometry().topLeft() + QPoint(10, 10));
            const qreal dpr = scaleFactor() * screenRatios[s];
            QTRY_COMPARE(g.form.devicePixelRatioF(), dpr);
            QCOMPARE(g.form.screen(), screens[s]);
            // The window repaints by itself, at the new ratio.
            QTRY_VERIFY(faceUp.ratios.contains(dpr) && faceDown.ratios.contains(dpr));
            QCOMPARE(faceUp.ratios.last(), dpr);
            QCOMPARE(cardPlaces(g), places);
            checkCrisp(g.card(51), dpr);
            checkCrisp(g.card(50), dpr);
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
