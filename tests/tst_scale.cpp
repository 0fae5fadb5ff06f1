// SPDX-License-Identifier: MIT
// tst_scale.cpp: the table shown as large as its screen allows, and the same game at every scale.
//
// The offscreen platform gets screens of the sizes players have, each at
// pixel ratio 1 and 2, side by side.
#include "harness.h"
#include "mouse.h"
#include "screens.h"
#include "tablestate.h"

#include "app/keyplay.h"
#include "cardwidget/cardpainter.h"

#include <QAccessible>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QWindow>

using CardsLib::Cards;
using CardsLib::Scale;

namespace {

struct ScreenSize
{
    int width, height; // device pixels
};
const ScreenSize screenSizes[] = {{1024, 768}, {1366, 768}, {1920, 1080}, {2048, 1536}, {2560, 1440}, {3840, 2160}};

QString screenName(ScreenSize s, int ratio)
{
    return QStringLiteral("%1x%2@%3").arg(s.width).arg(s.height).arg(ratio);
}

// Side by side, at ratio 1 and then at 2.
void describeScreens(const QString &dir)
{
    QList<OffscreenScreen> screens;
    int x = 0;
    for (int ratio : {1, 2}) {
        for (ScreenSize s : screenSizes) {
            screens.append({screenName(s, ratio), x, 0, s.width, s.height, double(ratio)});
            x += s.width + 100;
        }
    }
    useOffscreenScreens(dir, screens, false);
}

QScreen *screenNamed(const QString &name)
{
    for (QScreen *s : QGuiApplication::screens())
        if (s->name() == name)
            return s;
    return nullptr;
}

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The pairs of controls on the table that overlap, by name; the cards of the
// deck, which lie on one another, count as one.
QSet<QString> overlaps(const TestGame &g)
{
    QList<QWidget *> controls;
    for (QWidget *w : g.stacking()) {
        const auto *card = qobject_cast<const Cards *>(w);
        if (w->isVisible() && !(card && card != g.card(0) && card->left() == Places::DeckLeft
                                && card->top() == Places::DeckTop))
            controls << w;
    }
    QSet<QString> pairs;
    for (int i = 0; i < controls.size(); ++i) {
        const QRect r = controls[i]->geometry();
        if (!g.form.table()->rect().contains(r))
            pairs << controls[i]->objectName() + QStringLiteral(" beyond the table");
        for (int j = i + 1; j < controls.size(); ++j)
            if (r.intersects(controls[j]->geometry()))
                pairs << controls[i]->objectName() + QLatin1Char('/') + controls[j]->objectName();
    }
    return pairs;
}

// Keys as words: "Home Space 4".
void keys(TestGame &g, const QString &words)
{
    for (const QString &w : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const Qt::Key key = w == QLatin1String("Home") ? Qt::Key_Home
                : w == QLatin1String("Space")          ? Qt::Key_Space
                                                       : Qt::Key(Qt::Key_0 + w.toInt());
        QTest::keyClick(g.form.table(), key);
    }
}

void zoom(TestGame &g, Qt::Key key)
{
    QTest::keyClick(g.form.table(), key, Qt::ControlModifier);
    settle();
}

// A mouse event where a player's pointer would be, in the table's pixels: Qt
// finds the control under it.
void pointerAt(TestGame &g, QEvent::Type type, QPoint inTable, Qt::MouseButton button = Qt::LeftButton)
{
    QWindow *w = g.form.windowHandle();
    const QPoint at = g.form.table()->mapTo(&g.form, inTable);
    if (type == QEvent::MouseButtonPress)
        QTest::mousePress(w, button, {}, at);
    else if (type == QEvent::MouseButtonRelease)
        QTest::mouseRelease(w, button, {}, at);
    else
        QTest::mouseMove(w, at);
}

} // namespace

class ScaleTest : public QObject
{
    Q_OBJECT

private slots:
    void scaleOfEachScreen_data();
    void scaleOfEachScreen();
    void playerStepsTheScale();
    void screenDecidesNotTheWindowsSize();
    void sameGameAtEveryScale();
    void cardFollowsThePointerPixelForPixel_data();
    void cardFollowsThePointerPixelForPixel();
};

// The 1024 x 768 table as large as the screen's area allows, in twentieths,
// on top of the screen's own ratio and never smaller than at 1. The card
// is that many times 72 x 96, in pixels of the ratio.
void ScaleTest::scaleOfEachScreen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QSize>("card");
    QTest::newRow("1024x768@1") << "1024x768@1" << 20 << QSize(72, 96);
    QTest::newRow("1366x768@1") << "1366x768@1" << 20 << QSize(72, 96);
    QTest::newRow("1920x1080@1") << "1920x1080@1" << 28 << QSize(100, 134);
    QTest::newRow("2560x1440@1") << "2560x1440@1" << 37 << QSize(133, 177);
    QTest::newRow("3840x2160@1") << "3840x2160@1" << 56 << QSize(201, 268);
    QTest::newRow("1024x768@2") << "1024x768@2" << 20 << QSize(72, 96);
    QTest::newRow("1366x768@2") << "1366x768@2" << 20 << QSize(72, 96);
    QTest::newRow("1920x1080@2") << "1920x1080@2" << 20 << QSize(72, 96);
    QTest::newRow("2560x1440@2") << "2560x1440@2" << 20 << QSize(72, 96);
    QTest::newRow("3840x2160@2") << "3840x2160@2" << 28 << QSize(100, 134);
}

void ScaleTest::scaleOfEachScreen()
{
    QFETCH(QString, screen);
    QFETCH(int, steps);
    QFETCH(QSize, card);
    QScreen *s = screenNamed(screen);
    QVERIFY(s);
    TestGame g(1, s);
    QCOMPARE(g.form.screen(), s);
    QCOMPARE(g.form.table()->scale().steps(), steps);
    for (int i = 0; i < 52; ++i)
        QCOMPARE(g.card(i)->size(), card);
    // A screen reader is told the rectangle the card is drawn in.
    const QRect told = QAccessible::queryAccessibleInterface(g.card(51))->rect();
    QCOMPARE(told, QRect(g.card(51)->mapToGlobal(QPoint(0, 0)), card));
    QCOMPARE(g.form.slotFrame(0)->size(), card);

    // Every face is drawn at the size shown, pixel for pixel.
    const qreal dpr = s->devicePixelRatio();
    Cards *faceUp = g.card(51);
    const QImage own = g.form.table()->cardImages().face(faceUp->face(), faceUp->suit(), card, dpr);
    QCOMPARE(own.size(), card * dpr);

    // Laid out as on the 1024 x 768 screen, nothing overlaps that did not
    // there, on every screen at least as large.
    static QSet<QString> laidOut;
    if (screen == QLatin1String("1024x768@1"))
        laidOut = overlaps(g);
    QVERIFY(!laidOut.isEmpty());
    const QSize area = s->availableGeometry().size();
    if (area.width() >= 1024 && area.height() >= 768)
        QCOMPARE(overlaps(g), laidOut);
    // The restored window is the table's restored size in twips.
    const QRect restored = g.form.normalGeometry();
    QCOMPARE(restored.width(), CardsLib::twipsToPixels(8460, g.form.table()->scale()));
}

// Ctrl+Plus and Ctrl+Minus step the scale as a browser's zoom does; Ctrl+0
// goes back to the screen's. The rules see the table's new size in twips: the
// slots and the stacked cards keep to the right edge, the label to the corner.
void ScaleTest::playerStepsTheScale()
{
    TestGame g(1, screenNamed(QStringLiteral("1920x1080@1")));
    g.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&g.form));
    Table *table = g.form.table();
    mouse::doubleClick(g.card(51));
    QCOMPARE(g.model(51).lie.kind, Lie::Stacked);
    const int slot = Places::slotOfSuit(g.model(51).suit);

    const struct { Qt::Key key; int steps; } presses[] = {
            {Qt::Key_Plus, 30}, {Qt::Key_Equal, 34}, {Qt::Key_Minus, 30}, {Qt::Key_Minus, 27},
            {Qt::Key_0, 28},    {Qt::Key_Minus, 27}, {Qt::Key_Minus, 24}, {Qt::Key_Minus, 22},
            {Qt::Key_Minus, 20}, {Qt::Key_Minus, 20}, {Qt::Key_0, 28}};
    for (const auto &press : presses) {
        zoom(g, press.key);
        QCOMPARE(table->scale().steps(), press.steps);
        QCOMPARE(g.form.tableWidth(), CardsLib::pixelsToTwips(table->width(), table->scale()));
        QCOMPARE(g.model(51).left, g.form.slotLeft(slot));
        QCOMPARE(g.form.slotFrame(0)->left(), g.form.slotLeft(0));
        const QRect label = g.form.label()->geometry();
        QVERIFY(qAbs(label.right() - table->rect().right()) <= 1);
        QVERIFY(qAbs(label.bottom() - table->rect().bottom()) <= 1);
    }
    // The deal has not moved in twips.
    QCOMPARE(QPointF(g.model(44).left, g.model(44).top), QPointF(1680, 1970));
}

// Moving to another screen chooses again; resizing the window does not, and
// a step the player chose outlasts a change of screen until Ctrl+0.
void ScaleTest::screenDecidesNotTheWindowsSize()
{
    TestGame g(1, screenNamed(QStringLiteral("1920x1080@1")));
    g.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&g.form));
    Table *table = g.form.table();
    g.form.setWindowState(Qt::WindowNoState);
    g.form.resize(500, 400);
    settle();
    QCOMPARE(table->scale().steps(), 28);

    QScreen *large = screenNamed(QStringLiteral("3840x2160@1"));
    g.form.windowHandle()->setScreen(large);
    g.form.move(large->geometry().topLeft() + QPoint(10, 10));
    QTRY_COMPARE(table->scale().steps(), 56);
    QCOMPARE(g.card(0)->width(), 201);

    zoom(g, Qt::Key_Minus);
    QCOMPARE(table->scale().steps(), 48);
    QScreen *small = screenNamed(QStringLiteral("1024x768@1"));
    g.form.windowHandle()->setScreen(small);
    g.form.move(small->geometry().topLeft() + QPoint(10, 10));
    QTRY_COMPARE(g.form.screen(), small);
    QCOMPARE(table->scale().steps(), 48);
    zoom(g, Qt::Key_0);
    QCOMPARE(table->scale().steps(), 20);
}

// The same presses, given in twips, on tables of the same size in twips at
// three scales leave the same table and the same record.
void ScaleTest::sameGameAtEveryScale()
{
    QList<TableState> ends;
    QList<QSizeF> sizes;
    const struct { const char *screen; int steps; } screens[] = {
            {"1024x768@1", 20}, {"1920x1080@1", 28}, {"2048x1536@1", 40}};
    for (const auto &on : screens) {
        TestGame g(5, screenNamed(QLatin1String(on.screen)));
        Table *table = g.form.table();
        QCOMPARE(table->scale().steps(), on.steps);
        // 8475 x 5850 twips is a whole number of pixels at all three.
        const QSize pixels(CardsLib::twipsToPixels(8475, table->scale()),
                           CardsLib::twipsToPixels(5850, table->scale()));
        g.form.setWindowState(Qt::WindowNoState);
        settle();
        g.form.resize(g.form.size() + pixels - table->size());
        QTRY_COMPARE(table->size(), pixels);

        // The deck's top card into row 4, then under the deck by the label;
        // row 1's card double-clicked onto its slot; row 3's face-up card
        // dragged with the right button onto row 5; a Deal, and once more.
        for (int round = 0; round < 2; ++round) {
            Cards *deck = g.card(g.topOfDeck());
            mouse::drag(deck, Qt::LeftButton, 4140, 3240);
            mouse::drag(g.card(g.topOfDeck()), Qt::LeftButton, 8000, 5000);
            mouse::drag(g.card(g.topOfDeck()), Qt::LeftButton, 6000, 300);
            mouse::doubleClick(g.card(51));
            mouse::drag(g.card(38), Qt::RightButton, 5300, 2500);
            mouse::press(g.card(44), Qt::LeftButton, 1700, 2000);
            mouse::move(g.card(44), Qt::LeftButton, 1700 + 333.3, 2000 + 777.7);
            mouse::release(g.card(44), Qt::LeftButton, 1700 + 333.3, 2000 + 777.7);
            if (round == 0)
                g.trigger(QStringLiteral("MnuDeal"));
        }
        ends << TableState::of(g);
        sizes << QSizeF(g.form.tableWidth(), g.form.tableHeight());
    }
    QCOMPARE(sizes[0], QSizeF(8475, 5850));
    for (int i = 1; i < ends.size(); ++i) {
        QCOMPARE(sizes[i], sizes[0]);
        COMPARE_STATE(ends[0], ends[i]);
    }
}

// The deck's top card is hit at the first pixel it is drawn on and missed
// one pixel left of it, carried pixel for pixel with the pointer, and
// dropped in row 4 where it is then drawn; by the keys it goes to the same
// row. At 1 and at the scale of a 1920 x 1080 screen.
void ScaleTest::cardFollowsThePointerPixelForPixel_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("byKeys");
    QTest::addColumn<QRect>("deck");    // drawn, table pixels
    QTest::addColumn<QPoint>("way");    // how far the pointer goes
    QTest::addColumn<QPointF>("placed"); // twips, after the drop
    QTest::addColumn<QPoint>("drawn");  // and its pixel
    QTest::newRow("1, mouse") << "1024x768@1" << false << QRect(32, 16, 72, 96) << QPoint(240, 210)
                              << QPointF(4080, 3390) << QPoint(272, 226);
    QTest::newRow("1.4, mouse") << "1920x1080@1" << false << QRect(44, 22, 100, 134) << QPoint(336, 294)
                                << QPointF(4080, 3390) << QPoint(380, 316);
    // Row 4 ends at 2070: the keys put the card 300 lower.
    QTest::newRow("1, keys") << "1024x768@1" << true << QRect(32, 16, 72, 96) << QPoint()
                             << QPointF(4080, 2370) << QPoint(272, 158);
    QTest::newRow("1.4, keys") << "1920x1080@1" << true << QRect(44, 22, 100, 134) << QPoint()
                               << QPointF(4080, 2370) << QPoint(380, 221);
}

void ScaleTest::cardFollowsThePointerPixelForPixel()
{
    QFETCH(QString, screen);
    QFETCH(bool, byKeys);
    QFETCH(QRect, deck);
    QFETCH(QPoint, way);
    QFETCH(QPointF, placed);
    QFETCH(QPoint, drawn);
    TestGame g(1, screenNamed(screen));
    g.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&g.form));
    Cards *card = g.card(g.topOfDeck());
    QCOMPARE(card->geometry(), deck);

    if (byKeys) {
        keys(g, QStringLiteral("Home Space 4 Space"));
    } else {
        const QPoint edge(deck.left(), deck.center().y());
        pointerAt(g, QEvent::MouseButtonPress, edge - QPoint(1, 0));
        pointerAt(g, QEvent::MouseButtonRelease, edge - QPoint(1, 0));
        QCOMPARE(card->face(), short(0));
        QVERIFY(!g.game().drag().dragging);
        pointerAt(g, QEvent::MouseButtonPress, edge);
        QVERIFY(card->face() != 0);
        for (int step = 1; step <= 6; ++step) {
            const QPoint by = way * step / 6;
            pointerAt(g, QEvent::MouseMove, edge + by);
            QCOMPARE(card->pos(), deck.topLeft() + by);
        }
        pointerAt(g, QEvent::MouseButtonRelease, edge + way);
    }
    QVERIFY(g.model(card).lie == Lie::inRow(4));
    QCOMPARE(card->left(), float(placed.x()));
    // The keys' pointer sits on a whole pixel.
    const float half = CardsLib::pixelsToTwips(0.5, card->scale());
    QVERIFY2(qAbs(card->top() - placed.y()) < half, qPrintable(QString::number(card->top())));
    QCOMPARE(card->pos(), drawn);
    QCOMPARE(card->size(), deck.size());
}

int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    describeScreens(dir.path());
    QApplication app(argc, argv);
    ScaleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scale.moc"
