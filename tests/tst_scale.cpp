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
#include "app/tablescale.h"
#include "cardwidget/cardpainter.h"
#include "cardwidget/focusring.h"

#include <QAccessible>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QWindow>

using CardsLib::CardStandIn;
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
        const auto *card = qobject_cast<const CardStandIn *>(w);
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

// How much of the table the visible cards cover, in pixels, counting each
// pixel once however many cards lie on it.
double cardShare(const TestGame &g)
{
    QRegion covered;
    for (int i = 0; i < 52; ++i)
        if (g.card(i)->isVisible())
            covered += g.card(i)->geometry();
    covered &= g.form.table()->rect();
    qint64 area = 0;
    for (const QRect &r : covered)
        area += qint64(r.width()) * r.height();
    const QSize t = g.form.table()->size();
    return double(area) / (qint64(t.width()) * t.height());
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
    void smallWindowShowsEveryRowBelowOne();
    void restoredWindowKeepsItsTwips();
    void controlsMeetTheEdgeAtEveryScale_data();
    void controlsMeetTheEdgeAtEveryScale();
    void focusRingLeavesTheCardAlone_data();
    void focusRingLeavesTheCardAlone();
    void screenDecidesNotTheWindowsSize();
    void sameGameAtEveryScale();
    void cardFollowsThePointerPixelForPixel_data();
    void cardFollowsThePointerPixelForPixel();
};

// The room the game needs, as large as the screen's area allows below the
// menu bar, in twentieths on top of the screen's own ratio and never smaller
// than at 1: across, the row area with the label beside it; down, the deal
// and a run of 13 cards under row 7's, above the row area's bottom gap. The
// card is that many times 72 x 96, in pixels of the ratio.
void ScaleTest::scaleOfEachScreen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QSize>("card");
    QTest::newRow("1024x768@1") << "1024x768@1" << 31 << QSize(111, 148);
    QTest::newRow("1366x768@1") << "1366x768@1" << 31 << QSize(111, 148);
    QTest::newRow("1920x1080@1") << "1920x1080@1" << 45 << QSize(162, 216);
    QTest::newRow("2048x1536@1") << "2048x1536@1" << 63 << QSize(226, 302);
    QTest::newRow("2560x1440@1") << "2560x1440@1" << 60 << QSize(216, 288);
    QTest::newRow("3840x2160@1") << "3840x2160@1" << 90 << QSize(324, 432);
    QTest::newRow("1024x768@2") << "1024x768@2" << 20 << QSize(72, 96);
    QTest::newRow("1366x768@2") << "1366x768@2" << 20 << QSize(72, 96);
    QTest::newRow("1920x1080@2") << "1920x1080@2" << 22 << QSize(79, 105);
    QTest::newRow("2560x1440@2") << "2560x1440@2" << 29 << QSize(104, 139);
    QTest::newRow("3840x2160@2") << "3840x2160@2" << 45 << QSize(162, 216);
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
    Table *table = g.form.table();
    QCOMPARE(table->scale().steps(), steps);
    for (int i = 0; i < 52; ++i)
        QCOMPARE(g.card(i)->size(), card);
    // A screen reader is told the rectangle the card is drawn in.
    const QRect told = QAccessible::queryAccessibleInterface(g.card(51))->rect();
    QCOMPARE(told, QRect(g.card(51)->mapToGlobal(QPoint(0, 0)), card));
    QCOMPARE(g.form.slotFrame(0)->size(), card);

    // Every face is drawn at the size shown, pixel for pixel.
    const qreal dpr = s->devicePixelRatio();
    CardStandIn *faceUp = g.card(51);
    const QImage own = g.form.table()->cardImages().face(faceUp->face(), faceUp->suit(), card, dpr);
    QCOMPARE(own.size(), card * dpr);

    // The room is there, and one twentieth more would not be, unless the
    // scale is at 1 already.
    const float sw = g.form.tableWidth(), sh = g.form.tableHeight();
    const float runBottom = 2220 + 13 * 250 + 1440;
    if (steps > 20) {
        QVERIFY2(runBottom <= sh - 150, qPrintable(QString::number(sh)));
        QVERIFY(100 + 8790 + 735 <= sw);
        const QSize px = table->size();
        const Scale more(steps + 1);
        QVERIFY(runBottom > CardsLib::pixelsToTwips(px.height(), more) - 150
                || 100 + 8790 + 735 > CardsLib::pixelsToTwips(px.width(), more));
    }
    qInfo("%s: scale %.2f, card %dx%d, cards cover %.1f %% of the table at the start",
          qPrintable(screen), table->scale().factor(), card.width(), card.height(), 100 * cardShare(g));
    if (screen == QLatin1String("1920x1080@1"))
        QVERIFY(cardShare(g) >= 0.12);

    // Nothing overlaps that did not on the 1024 x 768 screen, on every
    // screen at least as large.
    static QSet<QString> laidOut;
    if (screen == QLatin1String("1024x768@1")) {
        laidOut = overlaps(g);
        // As at 1, where a pixel held 15 twips.
        table->setPlayersScale(Scale());
        settle();
        QCOMPARE(overlaps(g), laidOut);
        table->followScreen();
        settle();
    }
    QVERIFY(!laidOut.isEmpty());
    const QSize area = s->availableGeometry().size();
    if (area.width() >= 1024 && area.height() >= 768)
        QCOMPARE(overlaps(g), laidOut);
    // The restored window is the table's restored size in twips.
    const QRect restored = g.form.normalGeometry();
    QCOMPARE(restored.width(), CardsLib::twipsToPixels(8460, table->scale()));
}

// Ctrl+Plus and Ctrl+Minus step the scale as a browser's zoom does, down to
// a half and up as far as every slot and row still lies in the window; Ctrl+0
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

    // At 4 the rows would end beyond the right edge.
    const struct { Qt::Key key; int steps; } presses[] = {
            {Qt::Key_Plus, 48},  {Qt::Key_Equal, 60}, {Qt::Key_Plus, 60},  {Qt::Key_Minus, 48},
            {Qt::Key_0, 45},     {Qt::Key_Minus, 40}, {Qt::Key_Minus, 34}, {Qt::Key_Minus, 30},
            {Qt::Key_Minus, 27}, {Qt::Key_Minus, 24}, {Qt::Key_Minus, 22}, {Qt::Key_Minus, 20},
            {Qt::Key_Minus, 18}, {Qt::Key_Minus, 16}, {Qt::Key_Minus, 14}, {Qt::Key_Minus, 12},
            {Qt::Key_Minus, 10}, {Qt::Key_Minus, 10}, {Qt::Key_0, 45}};
    for (const auto &press : presses) {
        zoom(g, press.key);
        QCOMPARE(table->scale().steps(), press.steps);
        QCOMPARE(g.form.tableWidth(), CardsLib::pixelsToTwips(table->width(), table->scale()));
        QCOMPARE(g.model(51).left, g.form.slotLeft(slot));
        QCOMPARE(g.form.slotFrame(0)->left(), g.form.slotLeft(0));
        const QRect label = g.form.label()->geometry();
        QCOMPARE(label.right(), table->rect().right());
        QCOMPARE(label.bottom(), table->rect().bottom());
        for (int j = 0; j < 4; ++j)
            QVERIFY(table->rect().contains(g.form.slotFrame(j)->geometry()));
        for (int i = 24; i < 52; ++i)
            QVERIFY(table->rect().contains(g.card(i)->geometry()));
    }
    // The deal has not moved in twips.
    QCOMPARE(QPointF(g.model(44).left, g.model(44).top), QPointF(1680, 1970));
}

// In a window too small for the table at 1 a player steps below it until
// every row shows; Ctrl+Plus then goes no further than keeps them in sight.
void ScaleTest::smallWindowShowsEveryRowBelowOne()
{
    TestGame g(1, screenNamed(QStringLiteral("1920x1080@1")));
    g.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&g.form));
    Table *table = g.form.table();
    g.form.setWindowState(Qt::WindowNoState);
    settle();
    g.form.resize(g.form.size() + QSize(500, 360) - table->size());
    QTRY_COMPARE(table->size(), QSize(500, 360));
    QCOMPARE(table->scale().steps(), 45);
    auto rowsInSight = [&] {
        for (int i = 24; i < 52; ++i)
            if (!table->rect().contains(g.card(i)->geometry()))
                return false;
        return true;
    };
    QVERIFY(!rowsInSight());
    // 500 pixels hold the rows' 8760 twips at 0.85 and below.
    for (int steps : {40, 34, 30, 27, 24, 22, 20, 18, 16}) {
        zoom(g, Qt::Key_Minus);
        QCOMPARE(table->scale().steps(), steps);
    }
    QVERIFY(rowsInSight());
    QCOMPARE(g.card(51)->size(), QSize(57, 76));
    zoom(g, Qt::Key_Plus);
    QCOMPARE(table->scale().steps(), 16);
    zoom(g, Qt::Key_Minus);
    zoom(g, Qt::Key_Plus);
    QCOMPARE(table->scale().steps(), 16);
}

// Restored from maximised, the client area is 8460 x 5805 twips at the scale
// the table has then, also when it changed while the window was maximised.
void ScaleTest::restoredWindowKeepsItsTwips()
{
    TestGame g(1, screenNamed(QStringLiteral("1920x1080@1")));
    g.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&g.form));
    zoom(g, Qt::Key_Minus);
    QCOMPARE(g.form.table()->scale().steps(), 40);
    g.form.showNormal();
    QTRY_COMPARE(g.form.tableWidth(), 8460.0f);
    QCOMPARE(g.form.tableHeight(), 5805.0f);
    QCOMPARE(g.form.table()->size(), QSize(1128, 774));
}

// The label and the row area lie against the bottom and right edges of the
// client area, in twips; in pixels they meet the edge at every scale, by
// both corners rather than by a corner and a size rounded apart.
void ScaleTest::controlsMeetTheEdgeAtEveryScale_data()
{
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("pixels");
    QTest::newRow("8000 + 735 at 1.4") << 8000.0 << 735.0 << 28 << 746 << 69;
    QTest::newRow("8735 + 735 at 1.4") << 8735.0 << 735.0 << 28 << 815 << 68;
    QTest::newRow("8000 + 735 at 1.1") << 8000.0 << 735.0 << 22 << 586 << 54;
    QTest::newRow("0 + 735 at 1") << 0.0 << 735.0 << 20 << 0 << 49;
    QTest::newRow("-735 + 735 at 1.1") << -735.0 << 735.0 << 22 << -54 << 54;
    QTest::newRow("empty") << 100.0 << 0.0 << 28 << 9 << 0;
}

void ScaleTest::controlsMeetTheEdgeAtEveryScale()
{
    QFETCH(double, left);
    QFETCH(double, width);
    QFETCH(int, steps);
    QFETCH(int, x);
    QFETCH(int, pixels);
    const QRect r = CardsLib::twipsToPixelCorners(left, 20, width, 615, Scale(steps));
    QCOMPARE(r.x(), x);
    QCOMPARE(r.width(), pixels);

    // On the window: the label in the corner of a client area that is a
    // whole number of pixels at every step.
    TestGame g(1, screenNamed(QStringLiteral("1920x1080@1")));
    Table *table = g.form.table();
    table->setPlayersScale(Scale(steps));
    settle();
    const QRect label = g.form.label()->geometry();
    QCOMPARE(label.right(), table->rect().right());
    QCOMPARE(label.bottom(), table->rect().bottom());
    const QRect rowArea = g.form.rowArea()->geometry();
    QCOMPARE(table->height() - rowArea.bottom() - 1, CardsLib::twipsToPixels(150, Scale(steps)));
}

// The ring about the keys' card lies outside its edge: no pixel of the card
// it rings changes, so both indexes read as without it, at every ratio and
// at scales 1 and 2.2; it is there on every side, within its bounds, and
// stands out at 3:1 or more from the felt, the face and the back.
void ScaleTest::focusRingLeavesTheCardAlone_data()
{
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<QSize>("card");
    QTest::addColumn<int>("rank"); // 0: the back
    QTest::addColumn<int>("suit");
    for (qreal dpr : {1.0, 1.5, 2.0}) {
        for (QSize card : {QSize(72, 96), QSize(158, 211)}) {
            const QString at = QStringLiteral(" at %1, %2 wide").arg(dpr).arg(card.width());
            QTest::newRow(qPrintable(QStringLiteral("6 of hearts") + at)) << dpr << card << 6 << 1;
            QTest::newRow(qPrintable(QStringLiteral("10 of clubs") + at)) << dpr << card << 10 << 2;
            QTest::newRow(qPrintable(QStringLiteral("Queen of spades") + at)) << dpr << card << 12 << 3;
            QTest::newRow(qPrintable(QStringLiteral("back") + at)) << dpr << card << 0 << 0;
        }
    }
}

namespace {
double luminance(QRgb c)
{
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
} // namespace

void ScaleTest::focusRingLeavesTheCardAlone()
{
    QFETCH(qreal, dpr);
    QFETCH(QSize, card);
    QFETCH(int, rank);
    QFETCH(int, suit);
    const QImage face = rank ? CardsLib::CardPainter::renderFace(rank, suit, card, dpr)
                             : CardsLib::CardPainter::renderBack(card, dpr, QImage());
    const QRgb felt = qRgb(22, 110, 58);
    // The card on felt, a whole device pixel into it at every ratio.
    const QRect at(QPoint(20, 20), card);
    QImage table(QSize(card.width() + 40, card.height() + 40) * dpr, QImage::Format_ARGB32_Premultiplied);
    table.setDevicePixelRatio(dpr);
    table.fill(felt);
    {
        QPainter p(&table);
        p.drawImage(at.topLeft(), face);
    }
    const QImage before = table.copy();
    {
        QPainter p(&table);
        CardsLib::paintFocusRing(p, at, dpr);
    }
    const QPoint origin = at.topLeft() * dpr;
    const QRect bounds = CardsLib::focusRingBounds(at, dpr);
    const QRect deviceBounds(bounds.topLeft() * dpr, bounds.size() * dpr);
    int changed = 0;
    for (int y = 0; y < table.height(); ++y) {
        for (int x = 0; x < table.width(); ++x) {
            const QPoint q(x, y);
            const bool same = table.pixel(q) == before.pixel(q);
            const QPoint inCard = q - origin;
            if (face.rect().contains(inCard) && qAlpha(face.pixel(inCard)) == 255)
                QVERIFY2(same, qPrintable(QStringLiteral("card pixel %1,%2").arg(inCard.x()).arg(inCard.y())));
            if (!deviceBounds.contains(q))
                QVERIFY2(same, qPrintable(QStringLiteral("beyond the bounds at %1,%2").arg(x).arg(y)));
            changed += !same;
        }
    }
    // Each side: outward from the card's edge at its middle, yellow, black, yellow.
    const QRgb yellow = qRgb(255, 214, 10), black = qRgb(0, 0, 0);
    const int w = face.width(), h = face.height();
    const struct { QPoint edge, out; } sides[] = {
            {{-1, h / 2}, {-1, 0}}, {{w, h / 2}, {1, 0}}, {{w / 2, -1}, {0, -1}}, {{w / 2, h}, {0, 1}}};
    const CardsLib::FocusRingBands bands = CardsLib::focusRingBands(w);
    for (const auto &side : sides) {
        QPoint q = origin + side.edge;
        for (int i = 0; i < bands.line; ++i, q += side.out)
            QCOMPARE(table.pixel(q), yellow);
        for (int i = 0; i < bands.band; ++i, q += side.out)
            QCOMPARE(table.pixel(q), black);
        for (int i = 0; i < bands.band; ++i, q += side.out)
            QCOMPARE(table.pixel(q), yellow);
        QCOMPARE(table.pixel(q), felt);
    }
    QVERIFY(changed > 2 * (w + h) * bands.total());
    // Beside the felt the yellow; beside the card's edge the yellow line for
    // a dark back, and the black band a line further for a light face.
    QVERIFY(contrast(yellow, felt) >= 3);
    const QRgb inside = face.pixel(w / 2, 2 * bands.total() + 4);
    QVERIFY2(contrast(rank ? black : yellow, inside) >= 3, qPrintable(QString::number(inside, 16)));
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
    QCOMPARE(table->scale().steps(), 45);

    QScreen *large = screenNamed(QStringLiteral("3840x2160@1"));
    g.form.windowHandle()->setScreen(large);
    g.form.move(large->geometry().topLeft() + QPoint(10, 10));
    QTRY_COMPARE(table->scale().steps(), 90);
    QCOMPARE(g.card(0)->width(), 324);

    zoom(g, Qt::Key_Minus);
    QCOMPARE(table->scale().steps(), 80);
    QScreen *small = screenNamed(QStringLiteral("1024x768@1"));
    g.form.windowHandle()->setScreen(small);
    g.form.move(small->geometry().topLeft() + QPoint(10, 10));
    QTRY_COMPARE(g.form.screen(), small);
    QCOMPARE(table->scale().steps(), 80);
    zoom(g, Qt::Key_0);
    QCOMPARE(table->scale().steps(), 31);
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
        table->setPlayersScale(Scale(on.steps));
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
            CardStandIn *deck = g.card(g.topOfDeck());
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
// row. At 1 and at 1.4.
void ScaleTest::cardFollowsThePointerPixelForPixel_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("byKeys");
    QTest::addColumn<QRect>("deck");    // drawn, table pixels
    QTest::addColumn<QPoint>("way");    // how far the pointer goes
    QTest::addColumn<QPointF>("placed"); // twips, after the drop
    QTest::addColumn<QPoint>("drawn");  // and its pixel
    QTest::newRow("1, mouse") << "1024x768@1" << 20 << false << QRect(32, 16, 72, 96) << QPoint(240, 210)
                              << QPointF(4080, 3390) << QPoint(272, 226);
    QTest::newRow("1.4, mouse") << "1920x1080@1" << 28 << false << QRect(44, 22, 100, 134) << QPoint(336, 294)
                                << QPointF(4080, 3390) << QPoint(380, 316);
    // Row 4 ends at 2070: the keys put the card 300 lower.
    QTest::newRow("1, keys") << "1024x768@1" << 20 << true << QRect(32, 16, 72, 96) << QPoint()
                             << QPointF(4080, 2370) << QPoint(272, 158);
    QTest::newRow("1.4, keys") << "1920x1080@1" << 28 << true << QRect(44, 22, 100, 134) << QPoint()
                               << QPointF(4080, 2370) << QPoint(380, 221);
}

void ScaleTest::cardFollowsThePointerPixelForPixel()
{
    QFETCH(QString, screen);
    QFETCH(int, steps);
    QFETCH(bool, byKeys);
    QFETCH(QRect, deck);
    QFETCH(QPoint, way);
    QFETCH(QPointF, placed);
    QFETCH(QPoint, drawn);
    TestGame g(1, screenNamed(screen));
    g.form.table()->setPlayersScale(Scale(steps));
    settle();
    g.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&g.form));
    CardStandIn *card = g.card(g.topOfDeck());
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
