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

class Repaint : public QObject
{
    Q_OBJECT

    // A diamond of (4, 2) pixel steps, 30 to a side, from the middle of the
    // card: across its neighbours and out over the table's edge.
    static void dragDiamond(MainWindow &form, mouse::Cards *card, Qt::MouseButton button, const char *what)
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
        mouse::Cards *top = nullptr;
        for (QWidget *w : order)
            if (auto *c = qobject_cast<mouse::Cards *>(w); c && caption(c) == QLatin1String("Golly"))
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
        auto *lowest = qobject_cast<mouse::Cards *>(g.stacking().at(6));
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
};

QTEST_MAIN(Repaint)
#include "tst_repaint.moc"
