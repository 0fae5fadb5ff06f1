// SPDX-License-Identifier: MIT
// cardaccessible.cpp: the cards as accessible objects, named by what they show and where they lie,
// and the table's places as a reader reviewing the screen finds them.
#include "app/cardaccessible.h"

#include "app/announcer.h"
#include "app/table.h"
#include "app/tablecontrols.h"
#include "cardwidget/cardstandin.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QRegion>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

using PlaceOf = std::function<Places::Place(const CardsLib::CardStandIn &)>;

QString cardCount(int n)
{
    return n == 1 ? QStringLiteral("1 card") : QStringLiteral("%1 cards").arg(n);
}

struct PlacedCard
{
    const CardsLib::CardStandIn *card;
    Places::Place place;
};

// Every card on the table with its place, back to front.
std::vector<PlacedCard> placesOnTable(const QWidget *table, const PlaceOf &placeOf)
{
    std::vector<PlacedCard> all;
    all.reserve(52);
    for (const QObject *child : table->children())
        if (const auto *c = qobject_cast<const CardsLib::CardStandIn *>(child))
            all.push_back({c, placeOf(*c)});
    return all;
}

// The place with where in it the card lies, so that no two cards of a row
// read alike: "row 7, 3 of 7" counts from the row's top card, face-down ones
// included; "deck, 24 cards"; "on the Clubs slot, 4 cards".
struct Position
{
    int above = 0; // the cards of the place higher up than it
    int count = 0; // the cards of the place, it among them
    bool operator==(const Position &o) const { return above == o.above && count == o.count; }
};

Position positionIn(const CardsLib::CardStandIn &card, Places::Place place, const std::vector<PlacedCard> &all)
{
    Position at;
    if (place.kind == Places::Place::Loose)
        return at;
    bool behind = true; // all is in stacking order: those before the card lie behind it
    for (const PlacedCard &p : all) {
        if (p.card == &card) {
            behind = false;
            ++at.count;
            continue;
        }
        if (p.place != place)
            continue;
        ++at.count;
        if (p.card->top() < card.top() || (p.card->top() == card.top() && behind))
            ++at.above;
    }
    return at;
}

QString placeSaid(const CardsLib::CardStandIn &card, Places::Place place, const std::vector<PlacedCard> &all)
{
    const QString words = placeWords(place);
    if (place.kind == Places::Place::Loose)
        return words;
    const Position at = positionIn(card, place, all);
    if (place.kind == Places::Place::Row)
        return QStringLiteral("%1, %2 of %3").arg(words).arg(at.above + 1).arg(at.count);
    return QStringLiteral("%1, %2").arg(words, cardCount(at.count));
}

class CardAnnouncer;

// The places whose bits are set (placeBit) may read otherwise now.
void placesMayHaveChanged(QWidget *table, std::uint32_t places);
inline std::uint32_t placeBit(Places::Place p) { return std::uint32_t(1) << (p.kind * 8 + p.number); }

// One look at every card once the operation that changed some has finished:
// a card joining a row changes what every card of the row says.
class CardSweep : public QObject
{
public:
    explicit CardSweep(QWidget *table) : QObject(table), m_table(table) { setObjectName(QStringLiteral("CardSweep")); }

    static CardSweep *of(QWidget *table)
    {
        auto *sweep = table->findChild<CardSweep *>(QStringLiteral("CardSweep"), Qt::FindDirectChildrenOnly);
        return sweep ? sweep : new CardSweep(table);
    }

    // A card that tells something its place and face do not show, a face
    // turned or a carried card's drop place, is looked at in any case.
    void schedule(int card = -1, bool force = false)
    {
        if (force && card >= 0 && card < 64)
            m_forced |= std::uint64_t(1) << card;
        scheduleSweep();
    }
    void schedule(std::uint64_t forced)
    {
        m_forced |= forced;
        scheduleSweep();
    }
    void scheduleSweep()
    {
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(this, &CardSweep::sweepIfPending, Qt::QueuedConnection);
    }
    void sweepIfPending()
    {
        if (!m_pending)
            return;
        m_pending = false;
        sweep();
    }

private:
    void sweep();

    // What a card's words depend on, as the last sweep found it.
    struct Looked
    {
        Places::Place place;
        float top = 0;
        short face = 0;
        int stacked = -1; // its position from the back; -1 before the first sweep
        bool operator==(const Looked &o) const
        {
            return place == o.place && top == o.top && face == o.face && stacked == o.stacked;
        }
    };

    QWidget *m_table;
    bool m_pending = false;
    std::uint64_t m_forced = 0;
    std::vector<Looked> m_looked;
};

// Tells assistive technology what changed about one card, once the operation
// that changed it has finished: a reveal sets the rank and then the suit, and
// the name in between would be another card's. It also keeps the way to the
// card's place, for the card's accessible object.
class CardAnnouncer : public QObject
{
public:
    CardAnnouncer(CardsLib::CardStandIn *card, PlaceOf placeOf)
        : QObject(card), m_card(card), m_placeOf(std::move(placeOf))
    {
        announcers().insert(card, this);
        if (const QWidget *table = card->parentWidget())
            look(placesOnTable(table, m_placeOf));
        m_nameChanged = m_placeChanged = false;
    }

    ~CardAnnouncer() override { announcers().remove(m_card); }

    // Each card's, looked up at every sweep and every question a screen
    // reader asks.
    static QHash<const CardsLib::CardStandIn *, CardAnnouncer *> &announcers()
    {
        static QHash<const CardsLib::CardStandIn *, CardAnnouncer *> all;
        return all;
    }

    QString description() const
    {
        if (!m_over.isEmpty())
            return m_over;
        const QWidget *table = m_card->parentWidget();
        if (!table)
            return placeWords(m_placeOf(*m_card));
        return description(placesOnTable(table, m_placeOf));
    }
    QString description(const std::vector<PlacedCard> &all) const
    {
        if (!m_over.isEmpty())
            return m_over;
        for (const PlacedCard &p : all)
            if (p.card == m_card)
                return placeSaid(*m_card, p.place, all);
        return placeWords(m_placeOf(*m_card));
    }
    const PlaceOf &placeOf() const { return m_placeOf; }

    void setOver(const QString &over)
    {
        if (over == m_over)
            return;
        m_over = over;
        changed(true);
    }

    // What changed since the last look, worked out from the card's face and
    // its place's numbers: the words are made only when a screen reader asks
    // for them. The card's turning up is told at once, the events are left
    // to the sweep.
    bool look(const std::vector<PlacedCard> &all)
    {
        const short face = m_card->face(), suit = m_card->suit();
        if (face != m_face || suit != m_suit) {
            // What a sighted player sees happen: the card turning up.
            if (m_face == 0 && face != 0)
                if (Announcer *announcer = Announcer::of(m_card))
                    announcer->mention(QStringLiteral("Turned up the ") + cardAccessibleName(*m_card));
            m_face = face;
            m_suit = suit;
            m_nameChanged = true;
        }
        const auto self = std::find_if(all.begin(), all.end(), [this](const PlacedCard &p) { return p.card == m_card; });
        const Places::Place place = self != all.end() ? self->place : m_placeOf(*m_card);
        const Position position = positionIn(*m_card, place, all);
        if (place != m_place || !(position == m_position) || m_over != m_overTold) {
            m_place = place;
            m_position = position;
            m_overTold = m_over;
            m_placeChanged = true;
        }
        return m_nameChanged || m_placeChanged;
    }

    void tell(bool withEvents)
    {
        if (withEvents && m_nameChanged)
            send(QAccessible::NameChanged);
        if (withEvents && m_placeChanged)
            send(QAccessible::DescriptionChanged);
        m_nameChanged = m_placeChanged = false;
    }

    bool focused() const { return m_card->hasKeyFocus(); }
    int index() const { return m_card->index(); }

private:
    void changed(bool force = false)
    {
        // Found once: a drag moves a card at every step.
        if (!m_sweep)
            if (QWidget *table = m_card->parentWidget())
                m_sweep = CardSweep::of(table);
        if (m_sweep)
            m_sweep->schedule(m_card->index(), force);
    }

    void send(QAccessible::Event kind)
    {
        QAccessibleEvent event(m_card, kind);
        QAccessible::updateAccessibility(&event);
    }

    CardsLib::CardStandIn *m_card;
    QPointer<CardSweep> m_sweep;
    PlaceOf m_placeOf;
    QString m_over;
    // What the screen reader was last told of, as numbers.
    short m_face = -1;
    short m_suit = -1;
    Places::Place m_place;
    Position m_position;
    QString m_overTold;
    bool m_nameChanged = false;
    bool m_placeChanged = false;
};

CardAnnouncer *announcerOf(const CardsLib::CardStandIn &card)
{
    return CardAnnouncer::announcers().value(&card);
}

// Orca asks a card for its name and place whenever it speaks of it and
// speaks a change only of the card it is on; it drops every event, the
// command's own announcement among them, once more than fifty wait in its
// queue, as after Deal or Kick Table Over. The focused card's changes are
// sent always, the others' only while few change at once.
void CardSweep::sweep()
{
    constexpr int FewEnough = 16;
    std::vector<CardAnnouncer *> announcers;
    announcers.reserve(64);
    for (QObject *child : m_table->children())
        if (auto *card = qobject_cast<CardsLib::CardStandIn *>(child))
            if (CardAnnouncer *announcer = announcerOf(*card))
                announcers.push_back(announcer);
    if (announcers.empty())
        return;
    const std::vector<PlacedCard> all = placesOnTable(m_table, announcers.front()->placeOf());

    // Only the cards whose place, height, face or stacking changed, and
    // those of every place one of them left or joined, can read otherwise:
    // a step of a drag looks at the one card dragged.
    std::vector<Looked> now(m_looked.size());
    std::uint64_t changedCards = m_forced;
    std::uint32_t changedPlaces = 0;
    for (int at = 0; at < int(all.size()); ++at) {
        const int i = all[at].card->index();
        if (i < 0 || i >= 64)
            continue;
        if (std::size_t(i) >= now.size())
            now.resize(std::size_t(i) + 1);
        Looked &n = now[std::size_t(i)];
        n = {all[at].place, all[at].card->top(), all[at].card->face(), at};
        const Looked was = std::size_t(i) < m_looked.size() ? m_looked[std::size_t(i)] : Looked();
        if (!(n == was) || (changedCards >> i & 1)) {
            changedCards |= std::uint64_t(1) << i;
            changedPlaces |= placeBit(n.place);
            if (was.stacked >= 0)
                changedPlaces |= placeBit(was.place);
        }
    }
    // What the table's places read, loose cards among them, for a reader reviewing the screen.
    placesMayHaveChanged(m_table, changedPlaces);
    changedPlaces &= ~placeBit(Places::Place()); // loose cards read alike wherever they lie
    m_looked = std::move(now);
    m_forced = 0;

    std::vector<CardAnnouncer *> changed;
    for (CardAnnouncer *announcer : announcers) {
        const int i = announcer->index();
        const bool look = i < 0 || i >= 64 || (changedCards >> i & 1)
                || (std::size_t(i) < m_looked.size() && (changedPlaces & placeBit(m_looked[std::size_t(i)].place)));
        if (look && announcer->look(all))
            changed.push_back(announcer);
    }
    const bool few = int(changed.size()) <= FewEnough;
    for (CardAnnouncer *announcer : changed)
        announcer->tell(few || announcer->focused());
}

// Whether the cards in front of the card hide every pixel of it.
bool coveredWholly(const CardsLib::CardStandIn &card, const QWidget &table)
{
    if (card.isHidden())
        return false;
    QRegion shows(card.geometry());
    const QObjectList &children = table.children();
    for (auto it = children.rbegin(); it != children.rend() && *it != &card; ++it) {
        const auto *front = qobject_cast<const CardsLib::CardStandIn *>(*it);
        if (front && !front->isHidden() && front->geometry().intersects(card.geometry())) {
            shows -= front->geometry();
            if (shows.isEmpty())
                return true;
        }
    }
    return false;
}

// ---- The places, as a reader reviewing the screen finds them -------------------
//
// Orca's flat review makes its lines of the objects on the screen by where
// they lie, and a row is a column of overlapping cards: read card by card,
// every row's first card falls on one line, every row's second on the next,
// with nothing to tell the rows apart. So the table shows the reviewer its
// places, each one object that says what it holds: the deck and the slots
// on one line, the rows side by side, each as tall as the row area, on the
// next, and the label below. The cards themselves lie in a group the
// reviewer does not walk into (it is not showing), and keep their name,
// role, states, description and extents for the focus and for any other
// reader that walks the tree.

// A place on the table for review: the deck, a slot, a row, or the cards
// lying loose.
class PlaceForReview : public QObject
{
public:
    PlaceForReview(Places::Place place, Table *table) : QObject(table), m_place(place), m_table(table) {}
    Places::Place place() const { return m_place; }
    Table *table() const { return m_table; }

    // "row 3: Face-down card, Five of Diamonds", "deck: Face-down card, 24
    // cards", "Clubs slot: empty": the cards that show, top down or back to
    // front, and for a pile the count.
    QString reading() const;
    // In the table's pixels.
    QRect area() const;
    // What assistive technology was last told the place reads.
    QString told;

private:
    Places::Place m_place;
    Table *m_table;
};

// Where the cards lie in the tree, out of the reviewer's way.
class CardGroup : public QObject
{
public:
    explicit CardGroup(Table *table) : QObject(table), m_table(table) {}
    Table *table() const { return m_table; }

private:
    Table *m_table;
};

// The places and the card group of one table, made with its accessible object.
class TableReview : public QObject
{
public:
    explicit TableReview(Table *table) : QObject(table)
    {
        setObjectName(QStringLiteral("TableReview"));
        using Places::Place;
        deck = new PlaceForReview({Place::Deck, 0}, table);
        for (int k = 1; k <= 7; ++k)
            rows[std::size_t(k - 1)] = new PlaceForReview({Place::Row, k}, table);
        for (int j = 0; j < 4; ++j)
            slotPlaces[std::size_t(j)] = new PlaceForReview({Place::Slot, j}, table);
        loose = new PlaceForReview({Place::Loose, 0}, table);
        cards = new CardGroup(table);
    }

    static TableReview *of(const QWidget *table)
    {
        return table->findChild<TableReview *>(QStringLiteral("TableReview"), Qt::FindDirectChildrenOnly);
    }

    PlaceForReview *placeFor(Places::Place p) const
    {
        switch (p.kind) {
        case Places::Place::Deck: return deck;
        case Places::Place::Row: return p.number >= 1 && p.number <= 7 ? rows[std::size_t(p.number - 1)] : nullptr;
        case Places::Place::Slot: return p.number >= 0 && p.number < 4 ? slotPlaces[std::size_t(p.number)] : nullptr;
        case Places::Place::Loose: return loose;
        }
        return nullptr;
    }

    PlaceForReview *deck;
    std::array<PlaceForReview *, 7> rows{};
    std::array<PlaceForReview *, 4> slotPlaces{};
    PlaceForReview *loose;
    CardGroup *cards;
};

// How the cards of this table are placed: any of its cards knows.
const PlaceOf *placeOfOn(const QWidget *table)
{
    for (QObject *child : table->children())
        if (auto *card = qobject_cast<const CardsLib::CardStandIn *>(child))
            if (const CardAnnouncer *announcer = announcerOf(*card))
                return &announcer->placeOf();
    return nullptr;
}

QString PlaceForReview::reading() const
{
    using Places::Place;
    QString words;
    switch (m_place.kind) {
    case Place::Row: words = QStringLiteral("row %1").arg(m_place.number); break;
    case Place::Slot: words = QLatin1String(Places::suitWord(Places::suitOfSlot(m_place.number))) + QStringLiteral(" slot"); break;
    case Place::Deck: words = QStringLiteral("deck"); break;
    case Place::Loose: words = QStringLiteral("loose on the table"); break;
    }
    const PlaceOf *placeOf = placeOfOn(m_table);
    if (!placeOf)
        return words;
    std::vector<const CardsLib::CardStandIn *> here;
    int count = 0;
    for (const PlacedCard &p : placesOnTable(m_table, *placeOf)) {
        if (p.place != m_place || p.card->isHidden())
            continue;
        ++count;
        if (!coveredWholly(*p.card, *m_table))
            here.push_back(p.card);
    }
    if (m_place.kind == Place::Row) // top down; the stacking stays the order between equals
        std::stable_sort(here.begin(), here.end(), [](auto *a, auto *b) { return a->top() < b->top(); });
    if (count == 0)
        return words + QStringLiteral(": empty");
    QStringList names;
    for (const CardsLib::CardStandIn *card : here)
        names << cardAccessibleName(*card);
    if (m_place.kind == Place::Deck || m_place.kind == Place::Slot)
        names << cardCount(count);
    return words + QStringLiteral(": ") + names.join(QStringLiteral(", "));
}

QRect PlaceForReview::area() const
{
    using Places::Place;
    const Table::Scene &scene = m_table->scene();
    const CardsLib::Scale scale = m_table->scale();
    switch (m_place.kind) {
    case Place::Deck:
        return CardsLib::twipsToPixelRect(Places::DeckLeft, Places::DeckTop, Places::CardWidth, Places::CardHeight, scale);
    case Place::Slot: {
        const SlotFrame *slot = scene.slotFrames[std::size_t(m_place.number)];
        return slot ? slot->geometry() : QRect();
    }
    case Place::Row: {
        // Every row as tall as the row area, so that the reviewer puts them on one line.
        const QRect column = CardsLib::twipsToPixelRect(Places::RowLeft(m_place.number), Places::dealtTop(1),
                                                        Places::CardWidth, Places::CardHeight, scale);
        if (!scene.rowArea)
            return column;
        const QRect area = scene.rowArea->geometry();
        return QRect(column.left(), column.top(), column.width(), std::max(column.height(), area.bottom() - column.top()));
    }
    case Place::Loose: {
        QRect all;
        if (const PlaceOf *placeOf = placeOfOn(m_table))
            for (const PlacedCard &p : placesOnTable(m_table, *placeOf))
                if (p.place == m_place && !p.card->isHidden())
                    all |= p.card->geometry();
        return all;
    }
    }
    return QRect();
}

// The window's coordinates of an area of the table, for an object that is not a widget.
QRect onScreen(const QWidget *table, const QRect &area)
{
    return area.isEmpty() ? QRect() : QRect(table->mapToGlobal(area.topLeft()), area.size());
}

class PlaceAccessible : public QAccessibleObject
{
public:
    explicit PlaceAccessible(PlaceForReview *place) : QAccessibleObject(place), m_place(place) {}

    QAccessible::Role role() const override { return QAccessible::Grouping; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? m_place->reading() : QString();
    }
    QRect rect() const override { return onScreen(m_place->table(), m_place->area()); }
    // With no loose card the loose place has no extent, which keeps it out
    // of a review; a state would need telling, as readers keep states.
    QAccessible::State state() const override { return QAccessible::State(); }
    QWindow *window() const override { return m_place->table()->window()->windowHandle(); }
    QAccessibleInterface *parent() const override
    {
        const Table::Scene &scene = m_place->table()->scene();
        const Places::Place p = m_place->place();
        if (p.kind == Places::Place::Row && scene.rowArea)
            return QAccessible::queryAccessibleInterface(scene.rowArea);
        if (p.kind == Places::Place::Slot && scene.slotFrames[std::size_t(p.number)])
            return QAccessible::queryAccessibleInterface(scene.slotFrames[std::size_t(p.number)]);
        return QAccessible::queryAccessibleInterface(m_place->table());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

private:
    PlaceForReview *m_place;
};

std::vector<CardsLib::CardStandIn *> cardsOf(const QWidget *table)
{
    std::vector<CardsLib::CardStandIn *> all;
    for (QObject *child : table->children())
        if (auto *card = qobject_cast<CardsLib::CardStandIn *>(child))
            all.push_back(card);
    return all;
}

// An interface whose children are worked out afresh as a list each time
// they are asked for, since cards move between places at every operation.
template<typename Base>
class ListedChildren : public Base
{
public:
    using Base::Base;
    virtual std::vector<QAccessibleInterface *> children() const = 0;
    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int i) const override
    {
        const auto all = children();
        return i >= 0 && i < int(all.size()) ? all[std::size_t(i)] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto all = children();
        const auto at = std::find(all.begin(), all.end(), child);
        return at == all.end() ? -1 : int(at - all.begin());
    }
};

// Not showing, so that a reviewer leaves the cards to the places; unnamed,
// so that no reader says it as the focus enters a card.
class CardGroupAccessible : public ListedChildren<QAccessibleObject>
{
public:
    explicit CardGroupAccessible(CardGroup *group) : ListedChildren(group), m_group(group) {}

    QAccessible::Role role() const override { return QAccessible::Client; }
    QString text(QAccessible::Text) const override { return QString(); }
    QRect rect() const override { return onScreen(m_group->table(), m_group->table()->rect()); }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.offscreen = true;
        return s;
    }
    QWindow *window() const override { return m_group->table()->window()->windowHandle(); }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_group->table()); }
    std::vector<QAccessibleInterface *> children() const override
    {
        std::vector<QAccessibleInterface *> all;
        for (CardsLib::CardStandIn *card : cardsOf(m_group->table()))
            if (QAccessibleInterface *i = QAccessible::queryAccessibleInterface(card))
                all.push_back(i);
        return all;
    }
    // The front card at the point: the stacking runs back to front.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const auto all = children();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (!(*it)->state().invisible && (*it)->rect().contains(x, y))
                return *it;
        return nullptr;
    }

private:
    CardGroup *m_group;
};

// The table: its outlines and label, the deck and the loose cards as places,
// and the group of the cards.
class TableAccessible : public ListedChildren<QAccessibleWidget>
{
public:
    explicit TableAccessible(Table *table) : ListedChildren(table, QAccessible::Client), m_table(table)
    {
        if (!TableReview::of(table))
            new TableReview(table);
    }

    std::vector<QAccessibleInterface *> children() const override
    {
        std::vector<QAccessibleInterface *> all;
        for (QObject *child : m_table->children()) {
            auto *w = qobject_cast<QWidget *>(child);
            if (!w || w->isWindow() || qobject_cast<CardsLib::CardStandIn *>(w))
                continue;
            if (QAccessibleInterface *i = QAccessible::queryAccessibleInterface(w))
                all.push_back(i);
        }
        if (TableReview *review = TableReview::of(m_table))
            for (QObject *o : std::initializer_list<QObject *>{review->deck, review->loose, review->cards})
                if (QAccessibleInterface *i = QAccessible::queryAccessibleInterface(o))
                    all.push_back(i);
        return all;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // A card first, as the pointer finds it.
        if (TableReview *review = TableReview::of(m_table))
            if (QAccessibleInterface *cards = QAccessible::queryAccessibleInterface(review->cards))
                if (QAccessibleInterface *card = cards->childAt(x, y))
                    return card;
        return QAccessibleWidget::childAt(x, y);
    }

private:
    Table *m_table;
};

// An outline that holds places: the row area its seven rows, a slot its own.
class OutlineAccessible : public ListedChildren<QAccessibleWidget>
{
public:
    explicit OutlineAccessible(Outline *outline) : ListedChildren(outline, QAccessible::Grouping) {}

    std::vector<QAccessibleInterface *> children() const override
    {
        std::vector<QAccessibleInterface *> all;
        const auto *table = qobject_cast<const Table *>(widget()->parentWidget());
        const TableReview *review = table ? TableReview::of(table) : nullptr;
        if (!review)
            return all;
        const Table::Scene &scene = table->scene();
        if (widget() == scene.rowArea) {
            for (PlaceForReview *row : review->rows)
                all.push_back(QAccessible::queryAccessibleInterface(row));
        } else {
            for (int j = 0; j < 4; ++j)
                if (widget() == scene.slotFrames[std::size_t(j)])
                    all.push_back(QAccessible::queryAccessibleInterface(review->slotPlaces[std::size_t(j)]));
        }
        return all;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
};

void placesMayHaveChanged(QWidget *table, std::uint32_t places)
{
    TableReview *review = TableReview::of(table);
    if (!review)
        return;
    auto look = [places](PlaceForReview *place) {
        if (!place || !(places & placeBit(place->place())))
            return;
        const QString now = place->reading();
        if (now == place->told)
            return;
        place->told = now;
        QAccessibleEvent event(place, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    };
    look(review->deck);
    for (PlaceForReview *row : review->rows)
        look(row);
    for (PlaceForReview *slot : review->slotPlaces)
        look(slot);
    look(review->loose);
}

class CardAccessible : public QAccessibleWidget
{
public:
    explicit CardAccessible(CardsLib::CardStandIn *card) : QAccessibleWidget(card, QAccessible::Graphic) {}

    CardsLib::CardStandIn *card() const { return static_cast<CardsLib::CardStandIn *>(widget()); }

    QAccessibleInterface *parent() const override
    {
        if (const QWidget *table = card()->parentWidget())
            if (TableReview *review = TableReview::of(table))
                return QAccessible::queryAccessibleInterface(review->cards);
        return QAccessibleWidget::parent();
    }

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
        // A card the cards in front of it cover wholly is not on the screen
        // for a reader reviewing it: the deck reads as its top card.
        if (table && coveredWholly(*card(), *table))
            s.offscreen = true;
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

// By type, not by the class's name, so that a rename cannot silently leave
// the cards without their accessible face.
QAccessibleInterface *cardFactory(const QString &, QObject *object)
{
    if (auto *card = qobject_cast<CardsLib::CardStandIn *>(object))
        return new CardAccessible(card);
    if (auto *table = qobject_cast<Table *>(object))
        return new TableAccessible(table);
    if (auto *outline = qobject_cast<Outline *>(object))
        return new OutlineAccessible(outline);
    if (auto *group = dynamic_cast<CardGroup *>(object))
        return new CardGroupAccessible(group);
    if (auto *place = dynamic_cast<PlaceForReview *>(object))
        return new PlaceAccessible(place);
    return nullptr;
}

} // namespace

QString cardAccessibleName(const CardsLib::CardStandIn &card)
{
    // Value, not Tag: a card turned face down keeps its identity in Tag, and
    // telling it would give away the card put on the bottom of the deck.
    return cardName(card.face(), card.suit());
}

// Before any widget is made: an interface Qt makes for the table before the
// factory is there would stay the table's for good.
static const bool factoryInstalled = [] {
    QAccessible::installFactory(cardFactory);
    return true;
}();

void makeCardAccessible(CardsLib::CardStandIn *card, PlaceOf placeOf)
{
    Q_UNUSED(factoryInstalled);

    new CardAnnouncer(card, std::move(placeOf));
}

QString cardPlaceSaid(const CardsLib::CardStandIn &card)
{
    if (const CardAnnouncer *announcer = announcerOf(card))
        return announcer->description();
    return placeWords(Places::Place());
}

void cardsChanged(QWidget *table, std::uint64_t turned)
{
    CardSweep::of(table)->schedule(turned);
}

void sweepCardAnnouncements(QWidget *table)
{
    CardSweep::of(table)->sweepIfPending();
}

void announceCardFocus(CardsLib::CardStandIn *card)
{
    QAccessibleEvent event(card, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void setCardCarriedOver(CardsLib::CardStandIn *card, const QString &over)
{
    if (CardAnnouncer *announcer = announcerOf(*card))
        announcer->setOver(over);
}

QString doubleClickAction()
{
    return QStringLiteral("Double-click");
}
