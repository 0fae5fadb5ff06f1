// SPDX-License-Identifier: MIT
// tst_overflow.cpp: places and counts far beyond what 16 bits hold, played with the mouse.
#include "harness.h"
#include "mouse.h"

#include <climits>
#include <cmath>

namespace {

using mouse::send;

// Press, one move that puts the card's corner at (left, top), release.
void drag(TestGame &g, CardsLib::CardStandIn *c, Qt::MouseButton button, double left, double top)
{
    const double gx = 500, gy = 700;
    send(c, QEvent::MouseButtonPress, button, button, c->left() + gx, c->top() + gy);
    send(c, QEvent::MouseMove, Qt::NoButton, button, left + g.form.game().drag().grabX, top + g.form.game().drag().grabY);
    send(c, QEvent::MouseButtonRelease, button, Qt::NoButton, left + g.form.game().drag().grabX, top + g.form.game().drag().grabY);
}

// Press and release where the card lies.
void click(CardsLib::CardStandIn *c)
{
    send(c, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, c->left() + 500, c->top() + 700);
    send(c, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, c->left() + 500, c->top() + 700);
}

void doubleClick(CardsLib::CardStandIn *c)
{
    const double x = c->left() + 500, y = c->top() + 700;
    send(c, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, x, y);
    send(c, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, x, y);
    send(c, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, x, y);
    send(c, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, x, y);
}

long long slotSum(const MainWindow &f)
{
    return (long long)f.game().slotCount(0) + f.game().slotCount(1) + f.game().slotCount(2) + f.game().slotCount(3);
}

} // namespace

class Overflow : public QObject
{
    Q_OBJECT
private slots:
    // As a 16-bit number 40000 would read -25536 and the next right press
    // would restack nothing.
    void rowDraggedToTop40000()
    {
        TestGame g;
        CardsLib::CardStandIn *seven = g.card(24), *six = g.card(26);
        drag(g, seven, Qt::RightButton, seven->left(), 40000);
        QCOMPARE(seven->top(), 40000.f);
        QCOMPARE(caption(seven), QStringLiteral("row7"));
        QCOMPARE(g.form.game().lowestTop(), 40000);

        // A second card joins row 7 near the top; the right press then
        // brings the lower card forward in the band 39900 to 40150.
        drag(g, six, Qt::LeftButton, 7680, 2400);
        QCOMPARE(caption(six), QStringLiteral("row7"));
        QVERIFY(g.form.stackPosition(six) > g.form.stackPosition(seven));
        send(six, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, six->left() + 500, six->top() + 700);
        QVERIFY(g.form.stackPosition(seven) > g.form.stackPosition(six));

        // The row moves together and lands in row 1, both cards at their heights.
        send(six, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, 480 + g.form.game().drag().grabX, 2400 + g.form.game().drag().grabY);
        send(six, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, 480 + g.form.game().drag().grabX, 2400 + g.form.game().drag().grabY);
        QCOMPARE(caption(six), QStringLiteral("row1"));
        QCOMPARE(caption(seven), QStringLiteral("row1"));
        QCOMPARE(seven->left(), 480.f);
        QCOMPARE(seven->top(), 40000.f);
        QCOMPARE(g.form.game().lowestTop(), 40000);
    }

    // Beyond 32 bits LowestTop stops at the largest value it holds, and the
    // restack, which has millions of thresholds to pass, still ends.
    void cardDraggedBeyondThirtyTwoBits()
    {
        TestGame g;
        CardsLib::CardStandIn *seven = g.card(24);
        drag(g, seven, Qt::RightButton, seven->left(), 3e9);
        QCOMPARE(seven->top(), 3e9f);
        QCOMPARE(g.form.game().lowestTop(), INT32_MAX);
        send(seven, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, seven->left() + 500, seven->top() + 700);
        QCOMPARE(g.form.game().drag().dragging, true);
        QCOMPARE(Labels::of(g.form.game().drag().row), QStringLiteral("row7"));
        QCOMPARE(g.form.stackPosition(seven), g.stacking().size() - 1);
    }

    // Kick Table Over on a table wider than 32767 twips puts cards beyond it,
    // each exactly where its two random values say.
    void kickOnTable_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::newRow("4K") << QSize(3840, 2160);
        QTest::newRow("wider than 65535 twips") << QSize(4500, 2300);
        QTest::newRow("no client area") << QSize(0, 0);
    }
    void kickOnTable()
    {
        QFETCH(QSize, client);
        TestGame g;
        g.form.setWindowState(Qt::WindowNoState);
        g.form.resize(client.width(), client.height() + g.form.table()->y());
        QCoreApplication::processEvents();
        // A client area of nothing, as a minimised window has it on some systems.
        if (client.isEmpty())
            g.form.table()->resize(client);
        QCOMPARE(g.form.table()->size(), client);
        const float width = g.form.tableWidth(), height = g.form.tableHeight();
        QCOMPARE(g.form.table()->scale().steps(), 20);

        for (int i = 0; i < 52; ++i)
            g.outside.scripted.insert(g.outside.scripted.end(), {(i + 0.5f) / 52, (51.5f - i) / 52});
        g.trigger(QStringLiteral("MnuKick"));
        QVERIFY(g.outside.scripted.empty());

        float widest = 0;
        for (int i = 0; i < 52; ++i) {
            CardsLib::CardStandIn *c = g.card(i);
            const double x = std::floor(double(width) * ((i + 0.5f) / 52));
            const double y = std::floor(double(height) * ((51.5f - i) / 52));
            QCOMPARE(double(c->left()), x);
            QCOMPARE(double(c->top()), y);
            // The widget lies there too: nothing on the way to Qt cut the place
            // short. The test's screen shows the table at 1, 15 twips a pixel.
            QCOMPARE(c->pos(), QPoint(int(x) / 15, int(y) / 15));
            widest = std::max(widest, c->left());
        }
        if (width > 32767)
            QVERIFY(widest > 32767);
    }

    // A Heart pressed off the Spades slot and released on it again, over and
    // over: one count climbs and the other falls past what 16 bits hold, and
    // the sum stays where it was.
    void fortyThousandLandingsOnASlot()
    {
        TestGame g;
        g.trigger(QStringLiteral("MnuHeAce"));
        CardsLib::CardStandIn *heart = g.card(0);
        drag(g, heart, Qt::LeftButton, g.form.slotLeft(0), 240);
        QCOMPARE(heart->suit(), short(1));
        QCOMPARE(caption(heart), QStringLiteral("stacked"));
        QCOMPARE(g.form.game().slotCount(0), 1);
        for (int i = 0; i < 40000; ++i)
            click(heart);
        QCOMPARE(caption(heart), QStringLiteral("stacked"));
        QCOMPARE(g.form.game().slotCount(0), 40001);
        QCOMPARE(g.form.game().slotCount(1), -40000);
        QCOMPARE(slotSum(g.form), 1LL);
        QVERIFY(g.outside.messages.isEmpty());
    }

    // Each double-click on a card already on its slot adds one to the sum:
    // it passes 52 once, saying so at the three checks that see 52, and goes
    // on past 32767.
    void fortyThousandDoubleClicksOnASlot()
    {
        TestGame g;
        CardsLib::CardStandIn *c = g.card(24);
        for (int i = 0; i < 40000; ++i)
            doubleClick(c);
        QCOMPARE(caption(c), QStringLiteral("stacked"));
        QCOMPARE(slotSum(g.form), 40000LL);
        QCOMPARE(g.outside.messages, QStringList(3, QStringLiteral("YouWon!")));
    }
};

QTEST_MAIN(Overflow)
#include "tst_overflow.moc"
