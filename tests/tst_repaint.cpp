// SPDX-License-Identifier: MIT
// tst_repaint.cpp: what a drag, a deal, a kick and a resize leave on the screen is what a whole repaint draws.
//
// A drag step repaints one rectangle, the frames skip what has no ink in
// their inside, and a kick repaints the table whole; a stale pixel anywhere
// shows here as a difference between the window's backing store and a fresh
// rendering of the whole window.
#include "harness.h"
#include "mouse.h"
#include "repaintcheck.h"

#include "app/felt.h"

#include <QElapsedTimer>

// The table's paints.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget *table) { table->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

class Repaint : public QObject
{
    Q_OBJECT

    // A diamond of (4, 2) pixel steps, 30 to a side, from the middle of the
    // card: across its neighbours and out over the table's edge.
    static void dragDiamond(MainWindow &form, mouse::CardStandIn *card, Qt::MouseButton button, const char *what)
    {
        const QRectF r = card->geometry();
        const CardsLib::Scale scale = card->scale();
        double x = scale.toTwips(r.center().x());
        double y = scale.toTwips(r.center().y());
        mouse::press(card, button, x, y);
        for (int k = 0; k < 4; ++k) {
            for (int i = 0; i < 30; ++i) {
                x += scale.toTwips(k < 2 ? 4 : -4);
                y += scale.toTwips(k == 0 || k == 3 ? 2 : -2);
                mouse::move(card, button, x, y);
                if (i % 3 == 0)
                    compareWithWholeRepaint(form, qPrintable(QStringLiteral("%1, side %2, step %3")
                                                                     .arg(QLatin1String(what)).arg(k).arg(i)));
            }
        }
        mouse::release(card, button, x, y);
        compareWithWholeRepaint(form, what);
    }

private slots:
    void dragsDealAndKick()
    {
        TestGame g;
        compareWithWholeRepaint(g.form, "start");

        // The deck's top card across the deck, the rows and the row area.
        const QList<QWidget *> order = g.stacking();
        mouse::CardStandIn *top = nullptr;
        for (QWidget *w : order)
            if (auto *c = qobject_cast<mouse::CardStandIn *>(w); c && caption(c) == QLatin1String("Golly"))
                top = c;
        QVERIFY(top);
        dragDiamond(g.form, top, Qt::LeftButton, "deck card");

        // Row 7's face-up card over its own row's face-down cards, then the
        // whole row 1 (one card) with the right button.
        dragDiamond(g.form, g.card(24), Qt::LeftButton, "row 7 card");
        dragDiamond(g.form, g.card(51), Qt::RightButton, "row 1");

        g.trigger(QStringLiteral("MnuKick"));
        compareWithWholeRepaint(g.form, "kick");
        // Scattered cards overlap anywhere; drag one of the lowest over them.
        auto *lowest = qobject_cast<mouse::CardStandIn *>(g.stacking().at(6));
        QVERIFY(lowest);
        dragDiamond(g.form, lowest, Qt::LeftButton, "kicked card");

        g.trigger(QStringLiteral("MnuDeal"));
        compareWithWholeRepaint(g.form, "deal");

        // A smaller window: the row area's outline and the felt follow it.
        g.form.showNormal();
        g.form.resize(g.form.width() - 90, g.form.height() - 70);
        compareWithWholeRepaint(g.form, "restored");
        dragDiamond(g.form, g.card(51), Qt::LeftButton, "row 1 card, restored");
    }

    // What a card lies over changes without its moving: raised from under
    // others by the game, or by a press that takes it up and lets go.
    void raisedWithoutMoving()
    {
        TestGame g;
        // The deck's bottom card comes to the front of the deck.
        g.raise(g.card(0));
        compareWithWholeRepaint(g.form, "deck's bottom card raised");
        // Row 7's first face-down card, under six others, is raised.
        g.raise(g.card(45));
        compareWithWholeRepaint(g.form, "row 7's first card raised");
        // A press and release on row 4's first card, which a right press
        // brings forward with its row.
        mouse::press(g.card(33), Qt::RightButton, g.card(33)->left() + 300, g.card(33)->top() + 20);
        compareWithWholeRepaint(g.form, "row 4 pressed");
        mouse::release(g.card(33), Qt::RightButton, g.card(33)->left() + 300, g.card(33)->top() + 20);
        compareWithWholeRepaint(g.form, "row 4 let go");
        // Sent to the back behind the outlines.
        g.arrange([](Game &m) { GameSetup::lower(m, 24); });
        compareWithWholeRepaint(g.form, "row 7's card lowered");
    }

    // A new size, or the same size at another ratio, leaves nothing of the
    // felt or the outlines painted before: the next small repaint shows
    // the table of the new size.
    void resizedThenDragged()
    {
        TestGame g;
        g.form.showNormal();
        for (QSize by : {QSize(-90, -70), QSize(130, 40), QSize(-3, 0), QSize(0, -1)}) {
            g.form.resize(g.form.size() + by);
            QCoreApplication::processEvents();
            const QByteArray where = QByteArray("resized by ") + QByteArray::number(by.width()) + " x "
                    + QByteArray::number(by.height());
            compareWithWholeRepaint(g.form, where.constData());
            mouse::drag(g.card(51), Qt::LeftButton, g.card(51)->left() + 75, g.card(51)->top() + 30);
            compareWithWholeRepaint(g.form, (where + ", dragged").constData());
        }
    }

    // On a window so low that the row area is a few pixels tall, a card
    // dragged across its top edge and away leaves the whole outline.
    void shortRowAreaKeepsItsOutline()
    {
        TestGame g;
        g.form.showNormal();
        // As low as a 1200 x 210 window on a desktop: the table a few
        // pixels taller than the row area's top and the gap below it.
        const CardsLib::Scale scale = g.form.table()->scale();
        const int rowAreaEnd = CardsLib::twipsToPixels(Places::RowAreaTop + Places::RowAreaBottomGap, scale);
        g.form.resize(1200, g.form.height() - g.form.table()->height() + rowAreaEnd + 5);
        QCoreApplication::processEvents();
        QVERIFY2(g.form.rowArea()->height() < 10, qPrintable(QString::number(g.form.rowArea()->height())));
        compareWithWholeRepaint(g.form, "short window");
        mouse::CardStandIn *card = g.card(51);
        double x = card->left() + 300, y = card->top() + 200;
        mouse::press(card, Qt::LeftButton, x, y);
        for (int i = 0; i < 40; ++i) {
            x += scale.toTwips(3);
            y -= scale.toTwips(i < 20 ? 4 : -1);
            mouse::move(card, Qt::LeftButton, x, y);
            if (i % 4 == 0)
                compareWithWholeRepaint(g.form, qPrintable(QStringLiteral("short window, step %1").arg(i)));
        }
        mouse::release(card, Qt::LeftButton, x, y);
        compareWithWholeRepaint(g.form, "short window, let go");
    }

    // A pointer faster than the screen, through the table as the window
    // system delivers it: the game takes every step at once, the table
    // paints fewer times than the steps and never loses one, and what it
    // shows at the frame's end, or at once when let go, is the last step.
    // A step after a pause paints at once.
    void fastDragPaintsOnceAFrame()
    {
        TestGame g;
        Table *table = g.form.table();
        PaintCount paints(table);
        mouse::CardStandIn *card = g.card(51);
        const QPoint from = card->pos(), grab = card->geometry().center();
        auto send = [&](QEvent::Type type, QPoint by, Qt::MouseButton button, Qt::MouseButtons held) {
            mouse::sendEvent(table, type, grab + by, button, held);
            QCoreApplication::processEvents();
        };
        send(QEvent::MouseButtonPress, QPoint(), Qt::LeftButton, Qt::LeftButton);
        for (const bool letGoAtOnce : {false, true}) {
            constexpr int Steps = 30;
            const int before = paints.count;
            QPoint by;
            QElapsedTimer burst;
            burst.start();
            for (int i = 0; i < Steps; ++i) {
                const int was = paints.count;
                by += letGoAtOnce ? QPoint(2, -2) : QPoint(3, 2);
                send(QEvent::MouseMove, by, Qt::NoButton, Qt::LeftButton);
                QCOMPARE(card->pos(), from + by);
                QVERIFY2(paints.count > was || table->paintWaits(), qPrintable(QString::number(i)));
            }
            // Paints begin at least a frame apart, so a burst shorter than its
            // steps' frames must share a paint. A machine so busy that the
            // steps came a frame apart says nothing of it.
            const qreal hz = table->screen()->refreshRate();
            const qint64 frameMs = qint64(1000 / (hz >= 20 && hz <= 1000 ? hz : 60));
            if (burst.elapsed() < (Steps - 2) * frameMs)
                QVERIFY2(paints.count - before < Steps, qPrintable(QString::number(paints.count - before)));
            else
                qInfo("the burst took %lld ms: too slow to share a paint", qint64(burst.elapsed()));
            if (letGoAtOnce) {
                send(QEvent::MouseButtonRelease, by, Qt::LeftButton, Qt::NoButton);
                QVERIFY(!table->paintWaits());
                compareWithWholeRepaint(g.form, "let go");
            } else {
                compareWithWholeRepaint(g.form, "the frame's end");
                QTest::qWait(100);
                const int was = paints.count;
                send(QEvent::MouseMove, by + QPoint(0, 2), Qt::NoButton, Qt::LeftButton);
                QVERIFY(!table->paintWaits());
                QCOMPARE(paints.count, was + 1);
                compareWithWholeRepaint(g.form, "after a pause");
                send(QEvent::MouseMove, QPoint(), Qt::NoButton, Qt::LeftButton);
            }
        }
    }

    // A 30-bit screen shows what a 24-bit one does: the row area's faint
    // outline, the slots' shade and the smoothed corners of the cards keep
    // their alpha when the table is painted into 10-bit channels, to within
    // the rounding of a blend in 10 bits.
    void thirtyBitLooksLikeTwentyFourBit()
    {
        TestGame g;
        g.form.resize(900, 640);
        QCoreApplication::processEvents();
        Table *table = g.form.table();
        auto paintInto = [&](QImage::Format format) {
            QImage img(table->size(), format);
            img.fill(Qt::black);
            table->render(&img);
            return img.convertToFormat(QImage::Format_RGB32);
        };
        const QImage deep = paintInto(QImage::Format_RGB30), plain = paintInto(QImage::Format_RGB32);
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                const QRgb a = deep.pixel(x, y), b = plain.pixel(x, y);
                if (qAbs(qRed(a) - qRed(b)) > 3 || qAbs(qGreen(a) - qGreen(b)) > 3 || qAbs(qBlue(a) - qBlue(b)) > 3)
                    if (differing++ == 0)
                        first = QPoint(x, y);
            }
        QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels differ, the first at (%2, %3): %4 for %5")
                                                    .arg(differing).arg(first.x()).arg(first.y())
                                                    .arg(differing ? deep.pixel(first) : 0, 0, 16)
                                                    .arg(differing ? plain.pixel(first) : 0, 0, 16)));
        // The outline and the shade are there to be kept: not bare felt.
        Felt felt;
        felt.setGeometry(table->size(), 1, table->scale().factor());
        const QRect area = g.form.rowArea()->geometry(), slot = g.form.slotFrame(0)->geometry();
        const QPoint onOutline(area.center().x(), area.top()), inShade(slot.center().x(), slot.bottom() - 8);
        for (QPoint p : {onOutline, inShade})
            QVERIFY2((deep.pixel(p) & 0xffffff) != (felt.pixel(p.x(), p.y()) & 0xffffff),
                     qPrintable(QStringLiteral("bare felt at (%1, %2)").arg(p.x()).arg(p.y())));
    }
};

QTEST_MAIN(Repaint)
#include "tst_repaint.moc"
