// SPDX-License-Identifier: MIT
// cardaccessible.cpp: the cards as accessible objects, named by what they show and where they lie.
#include "app/cardaccessible.h"

#include "app/form1.h"
#include "cardwidget/cards.h"
#include "cardwidget/twips.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>

#include <cmath>

namespace {

const char *const rankWords[13] = {"Ace", "Deuce", "Trey", "Four", "Five", "Six", "Seven",
                                   "Eight", "Nine", "Ten", "Jack", "Queen", "King"};
const char *const suitWords[4] = {"Diamonds", "Hearts", "Clubs", "Spades"};
// Slot j = 0..3, counted from the right: the captions of Frame1 to Frame4.
const char *const slotWords[4] = {"Spades", "Hearts", "Clubs", "Diamonds"};

// A card lies on a place when it covers it to within half a pixel: that is
// where the game puts it, and where a sighted player sees it.
bool liesAt(const CardsLib::Cards &card, float left, float top)
{
    constexpr float tolerance = CardsLib::TwipsPerPixel / 2;
    return std::fabs(card.Left() - left) < tolerance && std::fabs(card.Top() - top) < tolerance;
}

class CardAccessible : public QAccessibleWidget
{
public:
    explicit CardAccessible(CardsLib::Cards *card) : QAccessibleWidget(card, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override
    {
        const auto *card = static_cast<const CardsLib::Cards *>(widget());
        switch (t) {
        case QAccessible::Name: return cardAccessibleName(*card);
        case QAccessible::Description: return cardAccessibleDescription(*card);
        default: return QAccessibleWidget::text(t);
        }
    }
};

QAccessibleInterface *cardFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("CardsLib::Cards") && object && object->isWidgetType())
        return new CardAccessible(static_cast<CardsLib::Cards *>(object));
    return nullptr;
}

// Tells assistive technology what changed about one card, once the handler
// that changed it has finished: a reveal sets the rank and then the suit, and
// the name in between would be another card's.
class CardAnnouncer : public QObject
{
public:
    explicit CardAnnouncer(CardsLib::Cards *card)
        : QObject(card), m_card(card), m_name(cardAccessibleName(*card)),
          m_place(cardAccessibleDescription(*card))
    {
        connect(card, &CardsLib::Cards::faceChanged, this, &CardAnnouncer::changed);
        // A move can change the place too: off the deck, or off a slot.
        card->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Move)
            changed();
        return false;
    }

private:
    void changed()
    {
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(this, &CardAnnouncer::announce, Qt::QueuedConnection);
    }

    void announce()
    {
        m_pending = false;
        const QString name = cardAccessibleName(*m_card);
        const QString place = cardAccessibleDescription(*m_card);
        if (name != m_name) {
            m_name = name;
            send(QAccessible::NameChanged);
        }
        if (place != m_place) {
            m_place = place;
            send(QAccessible::DescriptionChanged);
        }
    }

    void send(QAccessible::Event kind)
    {
        QAccessibleEvent event(m_card, kind);
        QAccessible::updateAccessibility(&event);
    }

    CardsLib::Cards *m_card;
    QString m_name;
    QString m_place;
    bool m_pending = false;
};

} // namespace

QString cardAccessibleName(const CardsLib::Cards &card)
{
    // Value, not Tag: a card turned face down keeps its identity in Tag, and
    // telling it would give away the card put on the bottom of the deck.
    const int rank = card.Value();
    const int suit = card.Suit();
    if (rank == 0)
        return QStringLiteral("Face-down card");
    if (rank < 1 || rank > 13 || suit < 0 || suit > 3)
        return QStringLiteral("Card");
    return QLatin1String(rankWords[rank - 1]) + QLatin1String(" of ") + QLatin1String(suitWords[suit]);
}

QString cardAccessibleDescription(const CardsLib::Cards &card)
{
    const QString &caption = card.Caption();
    // "row4" for a face-up card of the row, "row 4" for one the deal left face down.
    if (caption.size() == 4 || caption.size() == 5) {
        const QChar digit = caption.back();
        const bool rowLabel = caption.startsWith(QLatin1String("row"))
                && (caption.size() == 4 || caption.at(3) == QLatin1Char(' '));
        if (rowLabel && digit >= QLatin1Char('1') && digit <= QLatin1Char('7'))
            return QStringLiteral("row ") + digit;
    }
    const auto *form = qobject_cast<const Form1 *>(card.window());
    if (caption == QLatin1String("stacked") && form) {
        // The slot it lies on, which need not be its suit's; Kick Table Over
        // can leave a stacked card anywhere.
        for (int j = 0; j < 4; ++j)
            if (liesAt(card, form->SlotLeft(j), Form1::DeckTop))
                return QStringLiteral("on the ") + QLatin1String(slotWords[j]) + QStringLiteral(" slot");
    }
    if ((caption == QLatin1String("Golly") || caption == QLatin1String("golly"))
            && liesAt(card, Form1::DeckLeft, Form1::DeckTop))
        return QStringLiteral("deck");
    return QStringLiteral("loose on the table");
}

void makeCardAccessible(CardsLib::Cards *card)
{
    static const bool installed = [] {
        QAccessible::installFactory(cardFactory);
        return true;
    }();
    Q_UNUSED(installed);

    new CardAnnouncer(card);
}
