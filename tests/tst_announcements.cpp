// SPDX-License-Identifier: MIT
// tst_announcements.cpp: what the player's screen reader is given to say as the keys play and the commands run.
#include "harness.h"
#include "keys.h"

#include "app/announcer.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QSignalSpy>

namespace {

const QString Face = QStringLiteral("(Ace|Deuce|Trey|Four|Five|Six|Seven|Eight|Nine|Ten|Jack|Queen|King) of "
                                    "(Diamonds|Hearts|Clubs|Spades)");

// The cards tell of their changes once the handler has finished, and the
// announcer speaks once they have.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// What the announcer speaks while the keys are typed, one entry each time.
QStringList spokenAfter(TestGame &g, const QString &words)
{
    QSignalSpy spy(Announcer::of(g.form.table()), &Announcer::spokenAloud);
    keys(g, words);
    settle();
    QStringList spoken;
    for (const QList<QVariant> &args : spy)
        spoken << args.at(0).toString();
    return spoken;
}

} // namespace

class Announcements : public QObject
{
    Q_OBJECT
private slots:
    void eachKeyIsHeard_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("heard");
        // The deck has 24 cards, row k holds k, its last one face up.
        QTest::newRow("a card turned up") << "Home" << "Space" << "^Turned up the " + Face + "$";
        QTest::newRow("carried over a row") << "Home Space" << "3" << "^over row 3$";
        QTest::newRow("carried over a slot") << "Home Space" << "Right" << "^over the Diamonds slot$";
        QTest::newRow("carried over the label") << "7 Space" << "Right" << "^over Put on bottom of deck$";
        QTest::newRow("let go in a row") << "Home Space 3 Right" << "Space" << "^" + Face + " to row 4, 5 of 5$";
        QTest::newRow("let go on the deck") << "Home Space Down Up" << "Space" << "^" + Face + " to the deck, 24 cards$";
        QTest::newRow("let go on a slot") << "Home Space Right" << "Space"
                                          << "^" + Face + " on the Diamonds slot, 1 card$";
        QTest::newRow("let go on the label") << "7 Space Right" << "Space" << "^to the bottom of the deck, 25 cards$";
        QTest::newRow("put back") << "2 Space Left" << "Escape" << "^" + Face + " back to row 2, 2 of 2$";
        QTest::newRow("sent to its slot") << "Home" << "Return"
                                          << "^" + Face + " on the (Diamonds|Hearts|Clubs|Spades) slot, 1 card$";
        QTest::newRow("a face-up card picked up") << "3" << "Space" << "^Picked up the " + Face + "$";
        QTest::newRow("a row picked up") << "7 Space 6 Space 6" << "S-Space" << "^Picked up 2 cards of row 6$";
        // The focus does not move, and the screen reader would say nothing.
        QTest::newRow("the same card again") << "3" << "3" << "^" + Face + ", row 3, 3 of 3$";
        QTest::newRow("the deck's top card again") << "Home" << "Home" << "^Face-down card, deck, 24 cards$";
        // Every key answers, those that can do nothing too.
        QTest::newRow("nothing to undo") << "" << "C-z" << "^Nothing to undo$";
        QTest::newRow("nothing to redo") << "Home Space 3 Space" << "C-y" << "^Nothing to redo$";
        QTest::newRow("undo while carrying") << "Home Space 3 Space 4 Space" << "C-z" << "^Cannot undo while carrying a card$";
        QTest::newRow("zoomed in") << "" << "C-Plus" << "^Table at [0-9]+ %$";
        QTest::newRow("zoomed out") << "" << "C-Minus" << "^Table at [0-9]+ %$";
        QTest::newRow("the screen's size again") << "C-Minus" << "C-0" << "^Table at [0-9]+ %$";
        // The focus stays on the card: the notice says it all.
        QTest::newRow("undone, the focus on the card") << "3 Space 4 Space" << "C-z"
                                                       << "^Undone: " + Face + " back to row 3$";
        // The focus moves to the card and reads it and its place.
        QTest::newRow("undone, the focus elsewhere") << "3 Space 4 Space 7" << "C-z" << "^Undone$";
    }
    void eachKeyIsHeard()
    {
        QFETCH(QString, before);
        QFETCH(QString, key);
        QFETCH(QString, heard);
        TestGame g;
        keys(g, before);
        settle();
        const QStringList spoken = spokenAfter(g, key);
        QCOMPARE(spoken.size(), 1);
        QVERIFY2(QRegularExpression(heard).match(spoken[0]).hasMatch(), qPrintable(spoken[0]));
    }

    // A card put under the deck keeps its identity, and nothing said about
    // it afterwards may give it away.
    void aCardPutUnderTheDeckIsNotNamed()
    {
        TestGame g;
        const QString face = cardFace(g, 24);
        keys(g, "7 Space Right Space");
        settle();
        QCOMPARE(g.card(24)->face(), short(0));
        const QStringList spoken = spokenAfter(g, "Home Home Left Right Up Down Home");
        for (const QString &s : spoken)
            QVERIFY2(!s.contains(face), qPrintable(s));
    }

    // Going up a row, no two cards read alike.
    void upARowEveryCardReadsDifferently()
    {
        TestGame g;
        keys(g, "7");
        QStringList places;
        for (int n = 0; n < 7; ++n) {
            const int i = focusedCard(g);
            places << QAccessible::queryAccessibleInterface(g.card(i))->text(QAccessible::Description);
            keys(g, "Up");
        }
        QCOMPARE(places, QStringList({"row 7, 7 of 7", "row 7, 6 of 7", "row 7, 5 of 7", "row 7, 4 of 7",
                                      "row 7, 3 of 7", "row 7, 2 of 7", "row 7, 1 of 7"}));
    }

    // A wish says what was wished, granted or not; a Wish% item the new odds.
    void wishesAreHeard()
    {
        TestGame g;
        settle();
        QSignalSpy spy(Announcer::of(g.form.table()), &Announcer::spokenAloud);
        g.trigger(QStringLiteral("MnuFact3"));
        settle();
        g.trigger(QStringLiteral("MnuHeQueen"));
        settle();
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Wishes come true 30 % of the time"));
        QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("Wished for the Queen of Hearts"));
    }

    // A focus moved to a card that looks like the last, as from a card the
    // deal buries in the deck to the deck's top, is read by the screen
    // reader: no notice repeats it, the deal's sentence is all that is told.
    void aFocusMovedIsNotRepeated()
    {
        TestGame g;
        // On the deck's second card once the deal is made.
        keys(g, "Home Space 3 Space Home");
        settle();
        g.trigger(QStringLiteral("MnuKick"));
        settle();
        const int was = focusedCard(g);
        QSignalSpy spy(Announcer::of(g.form.table()), &Announcer::spokenAloud);
        g.trigger(QStringLiteral("MnuDeal"));
        settle();
        QCOMPARE(focusedCard(g), g.topOfDeck());
        QVERIFY(focusedCard(g) != was);
        QCOMPARE(spy.size(), 1);
        QVERIFY2(spy.at(0).at(0).toString().startsWith(QLatin1String("New deal")), qPrintable(spy.at(0).at(0).toString()));
    }

    // A command is summed up in one sentence, not told card by card.
    void commandsAreSummedUp()
    {
        TestGame g;
        settle();
        QSignalSpy spy(Announcer::of(g.form.table()), &Announcer::spokenAloud);
        g.trigger(QStringLiteral("MnuDeal"));
        settle();
        QCOMPARE(spy.size(), 1);
        const QString deal = spy.at(0).at(0).toString();
        const QRegularExpression dealt("^New deal: the rows show (" + Face + ", ){5}" + Face + " and " + Face
                                       + "; 24 cards on the deck$");
        QVERIFY2(dealt.match(deal).hasMatch(), qPrintable(deal));

        spy.clear();
        g.trigger(QStringLiteral("MnuKick"));
        settle();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toString(),
                 QStringLiteral("Table kicked over: all 52 cards lie scattered, 7 of them face up"));
    }

private:
    static QString cardFace(const TestGame &g, int i)
    {
        const CardsLib::CardStandIn *c = g.card(i);
        return QLatin1String(Places::rankWord(c->face())) + QLatin1String(" of ")
                + QLatin1String(Places::suitWord(c->suit()));
    }
    static int focusedCard(const TestGame &g)
    {
        for (int i = 0; i < 52; ++i)
            if (g.card(i)->hasKeyFocus())
                return i;
        return -1;
    }
};

QTEST_MAIN(Announcements)
#include "tst_announcements.moc"
