// SPDX-License-Identifier: MIT
// cardaccessible.cpp: the cards as accessible objects, named by what they show and where they lie.
#include "app/cardaccessible.h"

#include "cardwidget/cards.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>

namespace {

using PlaceOf = std::function<Places::Place(const CardsLib::Cards &)>;

// Tells assistive technology what changed about one card, once the operation
// that changed it has finished: a reveal sets the rank and then the suit, and
// the name in between would be another card's. It also keeps the way to the
// card's place, for the card's accessible object.
class CardAnnouncer : public QObject
{
public:
    CardAnnouncer(CardsLib::Cards *card, PlaceOf placeOf)
        : QObject(card), m_card(card), m_placeOf(std::move(placeOf)),
          m_name(cardAccessibleName(*card)), m_place(description())
    {
        connect(card, &CardsLib::Cards::faceChanged, this, &CardAnnouncer::changed);
        // A move can change the place too: off the deck, or off a slot.
        card->installEventFilter(this);
    }

    QString description() const { return m_over.isEmpty() ? placeWords(m_placeOf(*m_card)) : m_over; }

    void setOver(const QString &over)
    {
        if (over == m_over)
            return;
        m_over = over;
        changed();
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
        const QString place = description();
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
    PlaceOf m_placeOf;
    QString m_over; // before m_place, which the constructor reads it for
    QString m_name;
    QString m_place;
    bool m_pending = false;
};

CardAnnouncer *announcerOf(const CardsLib::Cards &card)
{
    for (QObject *child : card.children())
        if (auto *announcer = dynamic_cast<CardAnnouncer *>(child))
            return announcer;
    return nullptr;
}

class CardAccessible : public QAccessibleWidget
{
public:
    explicit CardAccessible(CardsLib::Cards *card) : QAccessibleWidget(card, QAccessible::Graphic) {}

    CardsLib::Cards *card() const { return static_cast<CardsLib::Cards *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return cardAccessibleName(*card());
        case QAccessible::Description:
            if (const CardAnnouncer *announcer = announcerOf(*card()))
                return announcer->description();
            return placeWords(Places::Place());
        default: return QAccessibleWidget::text(t);
        }
    }

    // The card the keys are on is focused while the table has the keys.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = true;
        const QWidget *table = card()->parentWidget();
        s.focused = card()->hasKeyFocus() && table && table->hasFocus();
        return s;
    }

    QStringList actionNames() const override { return {pressAction(), doubleClickAction()}; }
    QString localizedActionDescription(const QString &name) const override
    {
        if (name == pressAction())
            return QStringLiteral("Turns the card face up and picks it up, or lets go of the card carried");
        if (name == doubleClickAction())
            return QStringLiteral("Sends the card to the slot of its suit");
        return QString();
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        if (name == pressAction())
            return {QStringLiteral("Space")};
        if (name == doubleClickAction())
            return {QStringLiteral("Return")};
        return {};
    }
    void doAction(const QString &name) override
    {
        if (name == pressAction())
            card()->requestPress();
        else if (name == doubleClickAction())
            card()->requestDoubleClick();
    }
};

QAccessibleInterface *cardFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("CardsLib::Cards") && object && object->isWidgetType())
        return new CardAccessible(static_cast<CardsLib::Cards *>(object));
    return nullptr;
}

} // namespace

QString cardAccessibleName(const CardsLib::Cards &card)
{
    // Value, not Tag: a card turned face down keeps its identity in Tag, and
    // telling it would give away the card put on the bottom of the deck.
    const int rank = card.face();
    const int suit = card.suit();
    if (rank == 0)
        return QStringLiteral("Face-down card");
    if (rank < 1 || rank > 13 || !CardIdentity::isSuit(suit))
        return QStringLiteral("Card");
    return QLatin1String(Places::rankWord(rank)) + QLatin1String(" of ") + QLatin1String(Places::suitWord(suit));
}

QString placeWords(Places::Place place)
{
    switch (place.kind) {
    case Places::Place::Row:
        return QStringLiteral("row %1").arg(place.number);
    case Places::Place::Slot:
        return QStringLiteral("on the ") + QLatin1String(Places::suitWord(Places::suitOfSlot(place.number)))
                + QStringLiteral(" slot");
    case Places::Place::Deck:
        return QStringLiteral("deck");
    case Places::Place::Loose:
        break;
    }
    return QStringLiteral("loose on the table");
}

void makeCardAccessible(CardsLib::Cards *card, PlaceOf placeOf)
{
    static const bool installed = [] {
        QAccessible::installFactory(cardFactory);
        return true;
    }();
    Q_UNUSED(installed);

    new CardAnnouncer(card, std::move(placeOf));
}

void announceCardFocus(CardsLib::Cards *card)
{
    QAccessibleEvent event(card, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void setCardCarriedOver(CardsLib::Cards *card, const QString &over)
{
    if (CardAnnouncer *announcer = announcerOf(*card))
        announcer->setOver(over);
}

QString doubleClickAction()
{
    return QStringLiteral("Double-click");
}
