// SPDX-License-Identifier: MIT
// mainwindow.cpp: the window, the controls of the table and the game shown on them.
#include "app/mainwindow.h"

#include "app/announcer.h"
#include "app/cardaccessible.h"
#include "app/keyplay.h"
#include "app/table.h"
#include "app/tablekeys.h"
#include "app/tablecontrols.h"
#include "app/undoplay.h"
#include "cardwidget/cardstandin.h"
#include "cardwidget/twips.h"
#include "game/history.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>

MainWindow::MainWindow(Outside &outside, MessageBoxes &boxes, QWidget *parent)
    : QMainWindow(parent), m_boxes(boxes), m_game(outside)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Pavinto"));
    setWindowIcon(QIcon(QStringLiteral(":/pavinto/pavinto.ico")));
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The menu bar first: the table then takes the scale its room has
    // beneath it, and its captions are not fitted once more at start.
    createMenuBar();
    createControls();
}

// Hidden while the window is still whole: hiding announces every card to a
// screen reader, which then asks each card what it shows and where it lies.
MainWindow::~MainWindow()
{
    hide();
    // The keys go first: the cards it watches tell of their own end, and
    // this window's members are gone by then.
    delete m_keyPlay;
    m_keyPlay = nullptr;
    m_tableKeys = nullptr;
    // The cards ask the game where they lie until they are gone.
    delete m_table;
    m_table = nullptr;
}

void MainWindow::createControls()
{
    m_table = new Table(this);
    setCentralWidget(m_table);
    connect(m_table, &Table::resized, this, &MainWindow::tableResized);

    using namespace Places;
    const CardsLib::Scale scale = m_table->scale();
    m_rowArea = new RowArea(QStringLiteral("Frame5"), RowAreaLeft, RowAreaTop, RowAreaWidth, CreatedRowAreaHeight,
                            scale, m_table);
    // The slot outlines, Diamonds' first, each with its suit's word; the
    // first resize moves them to the slots.
    for (int j = 3; j >= 0; --j)
        m_slotFrames[std::size_t(j)] =
                new SlotFrame(QStringLiteral("Frame%1").arg(j + 1), QLatin1String(suitWord(suitOfSlot(j))),
                              CreatedSlotLeft(j), SlotTop, CardWidth, CardHeight, scale, m_table);
    m_label = new TableLabel(QStringLiteral("Label1"), QStringLiteral("Put on bottom of deck"), CreatedLabelLeft, CreatedLabelTop,
                             LabelWidth, LabelHeight, scale, m_table);
    m_table->setScene({&m_game, &m_cards, m_rowArea, m_slotFrames, m_label});
    using namespace std::placeholders;
    const auto card = [this](int i) { return m_cards[std::size_t(i)]; };
    m_keyPlay = new KeyPlay(this, {&m_game, [table = m_table] { return table->scale(); },
                                   std::bind(&MainWindow::pressCard, this, _1, _2, _3, _4),
                                   std::bind(&MainWindow::moveCard, this, _1, _2, _3, _4),
                                   std::bind(&MainWindow::releaseCard, this, _1, _2, _3, _4),
                                   std::bind(&MainWindow::doubleClickCard, this, _1),
                                   [table = m_table](const QString &message) {
                                       if (Announcer *announcer = Announcer::of(table))
                                           announcer->say(message);
                                   },
                                   [card](int i, bool focused, bool ring) { card(i)->setKeyFocus(focused, ring); },
                                   [card, table = m_table](int i) {
                                       if (table->hasFocus())
                                           announceCardFocus(card(i));
                                   },
                                   [card](int i, const QString &over) { setCardCarriedOver(card(i), over); },
                                   [card](int i) { return cardAccessibleName(*card(i)); },
                                   [card](int i) { return cardPlaceSaid(*card(i)); }});
    m_tableKeys = new TableKeys(m_keyPlay, m_table);
    m_undo = new UndoPlay(this, {m_table, &m_game, m_keyPlay,
                                 [this](const Game &g) { restore(g); },
                                 [this](int i) { m_keyPlay->focusCard(i); },
                                 [this] { play([](Game &g) { return g.checkWin(); }); }});
    // Last, so that it sees every key before the keys' and the undo's own filters.
    m_table->installEventFilter(this);
    for (QShortcut *zoom : m_table->findChildren<QShortcut *>())
        connect(zoom, &QShortcut::activated, this, &MainWindow::tellScale);
    auto *announcer = new Announcer(this);
    announcer->setBeforeSpeaking([table = QPointer<QWidget>(m_table)] {
        if (table)
            sweepCardAnnouncements(table);
    });
    for (int i : {1, 0}) {
        auto *standIn = new CardsLib::CardStandIn(i, m_table);
        standIn->place(DeckLeft, DeckTop);
        m_cards[std::size_t(i)] = standIn;
        connectCard(standIn);
    }
}

void MainWindow::connectCard(CardsLib::CardStandIn *card)
{
    using CardsLib::CardStandIn;
    connect(card, &CardStandIn::pressed, this,
            [this](int i, int button, float x, float y) { pressCard(i, Button(button), x, y); });
    connect(card, &CardStandIn::moved, this,
            [this](int i, int held, float x, float y) { moveCard(i, held, x, y); });
    connect(card, &CardStandIn::released, this,
            [this](int i, int button, float x, float y) { releaseCard(i, Button(button), x, y); });
    connect(card, &CardStandIn::doubleClicked, this, &MainWindow::doubleClickCard);
    connect(card, &CardStandIn::pressRequested, m_keyPlay, &KeyPlay::pressAction);
    connect(card, &CardStandIn::doubleClickRequested, m_keyPlay, &KeyPlay::doubleClickAction);
    m_tableKeys->watchCard(card);
    // It asks the table, not the window, for its width, so that no question
    // of a screen reader reaches a window being taken down.
    makeCardAccessible(card, [game = &m_game, table = m_table](const CardsLib::CardStandIn &c) {
        return Places::placeOf(game->card(c.index()), CardsLib::pixelsToTwips(table->width(), table->scale()));
    });
}

float MainWindow::tableWidth() const
{
    return CardsLib::pixelsToTwips(m_table->width(), m_table->scale());
}

float MainWindow::tableHeight() const
{
    return CardsLib::pixelsToTwips(m_table->height(), m_table->scale());
}

QAction *MainWindow::menuItem(const QString &name) const
{
    return findChild<QAction *>(name);
}

QList<QWidget *> MainWindow::controls() const
{
    QList<QWidget *> order;
    for (QObject *child : m_table->children())
        if (child->isWidgetType())
            order << static_cast<QWidget *>(child);
    return order;
}

// ---- the game shown ----------------------------------------------------------

Changes MainWindow::play(const std::function<Changes(Game &)> &operation)
{
    m_game.setTableSize(tableWidth(), tableHeight());
    Changes changes = operation(m_game);
    showChanges(changes);
    if (changes.won() && m_undo)
        m_undo->saidYouWon();
    m_waitingBoxes.insert(m_waitingBoxes.end(), changes.messages.begin(), changes.messages.end());
    if (!m_inKey)
        showMessages();
    return changes;
}

// A card carried about loose on the table reads the same wherever it is,
// and no place counts it: only a move that may reach or leave a place, or
// a card turned, relaid or restacked, is worth a screen reader's look.
bool MainWindow::changesReading(const Changes &changes) const
{
    if (changes.turned || changes.relaid || !changes.restacks.empty())
        return true;
    const float width = tableWidth();
    for (int i = 0; changes.moved >> i; ++i) {
        if (!(changes.moved >> i & 1))
            continue;
        Card was = m_game.card(i);
        if (const CardsLib::CardStandIn *shown = m_cards[std::size_t(i)]) {
            was.left = shown->left();
            was.top = shown->top();
        }
        if (Places::placeOf(was, width).kind != Places::Place::Loose
            || Places::placeOf(m_game.card(i), width).kind != Places::Place::Loose)
            return true;
    }
    return false;
}

void MainWindow::showMessages()
{
    if (m_waitingBoxes.empty())
        return;
    if (Announcer *announcer = Announcer::of(this))
        announcer->speakNow();
    // A box may come while another is shown, from a gesture of the keys.
    const std::vector<Message> boxes = std::move(m_waitingBoxes);
    m_waitingBoxes.clear();
    for (Message m : boxes)
        m_boxes.showMessage(messageText(m));
}

// A key is handled whole, the words it has the screen reader say included,
// before the boxes it asked for are shown.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_table || event->type() != QEvent::KeyPress || m_inKey)
        return false;
    m_inKey = true;
    QCoreApplication::sendEvent(m_table, event);
    m_inKey = false;
    // Handled above, passed on to the window if no one took it.
    event->accept();
    showMessages();
    return true;
}

void MainWindow::tellScale()
{
    if (Announcer *announcer = Announcer::of(this))
        announcer->say(QStringLiteral("Table at %1 %").arg(qRound(m_table->scale().factor() * 100)));
}

void MainWindow::showChanges(const Changes &changes)
{
    const bool reading = changesReading(changes);
    // Each card is shown whole where the game first restacked it, as the
    // rules turned and moved it there; the rest after.
    Changes::CardSet pending = changes.moved | changes.turned | changes.relaid;
    auto showPending = [&](int i) {
        const Changes::CardSet bit = Changes::CardSet(1) << i;
        if (pending & bit) {
            pending &= ~bit;
            showCard(i, changes.moved & bit, changes.turned & bit);
        }
    };
    for (const Changes::Restack &r : changes.restacks) {
        if (CardsLib::CardStandIn *card = m_cards[std::size_t(r.card)])
            r.toBack ? card->lower() : card->raise();
        showPending(r.card);
    }
    for (int i = 0; pending >> i; ++i)
        showPending(i);
    if (changes.labelLit)
        lightLabel();
    if (reading)
        cardsChanged(m_table, changes.turned | changes.relaid);
}

// Red tells the player that a release here puts the card on the bottom of the deck.
void MainWindow::lightLabel()
{
    constexpr QRgb Lit = 0xffff0000;
    m_label->setBackColour(m_game.labelLit() ? Lit : m_labelColour);
}

void MainWindow::showCard(int i, bool moved, bool turned)
{
    CardsLib::CardStandIn *widget = m_cards[std::size_t(i)];
    if (!widget)
        return;
    const Card &card = m_game.card(i);
    if (moved)
        widget->place(card.left, card.top);
    if (turned) {
        widget->setFace(card.face);
        widget->setSuit(card.suit);
    }
}

void MainWindow::showGame(const Game &game)
{
    const Game was = m_game;
    m_game = game;
    Changes::CardSet told = 0;
    bool any = false;
    for (int i = 0; i < Game::CardCount; ++i) {
        const Card &before = was.card(i), &now = m_game.card(i);
        const bool moved = before.left != now.left || before.top != now.top;
        const bool turned = before.face != now.face || before.suit != now.suit || before.rank != now.rank;
        showCard(i, moved, turned);
        if (turned || before.lie != now.lie)
            told |= Changes::CardSet(1) << i;
        any = any || moved;
    }
    if (any || told || m_game.stacking() != was.stacking())
        cardsChanged(m_table, told);
    if (m_game.stacking() != was.stacking() || m_game.cardsBehindOutlines() != was.cardsBehindOutlines())
        showStacking();
    if (m_game.labelLit() != was.labelLit())
        lightLabel();
    const int tenths = m_game.wishPercent() / 10;
    if (m_game.wishPercent() != was.wishPercent() && tenths >= 0 && tenths <= 10)
        m_oddsItems[std::size_t(tenths)]->setChecked(true);
}

// Each control out of place goes under the one that holds its place, so a
// card that stands elsewhere moves once and only its own rectangle is repainted.
void MainWindow::showStacking()
{
    QList<QWidget *> wanted;
    QList<QWidget *> outlines;
    for (QWidget *w : controls())
        if (!qobject_cast<CardsLib::CardStandIn *>(w))
            outlines << w;
    for (int k = 0; k < Game::CardCount; ++k) {
        if (k == m_game.cardsBehindOutlines())
            wanted << outlines;
        if (CardsLib::CardStandIn *card = m_cards[std::size_t(m_game.stacking()[std::size_t(k)])])
            wanted << card;
    }
    if (m_game.cardsBehindOutlines() == Game::CardCount)
        wanted << outlines;
    for (int k = 0; k < wanted.size(); ++k) {
        const QList<QWidget *> now = controls();
        if (now[k] != wanted[k])
            wanted[k]->stackUnder(now[k]);
    }
}

void MainWindow::withRepaintHeld(const std::function<void()> &change)
{
    const Table::RepaintHold hold(m_table);
    change();
}

// ---- taking moves back ----------------------------------------------------------

void MainWindow::restore(const Game &back)
{
    Game game = back;
    // Stacked cards lie on the slots of the width they were left at; at
    // this width a resize would have put them on their suits' slots.
    if (game.tableWidth() != tableWidth())
        game.resize(tableWidth(), tableHeight());
    else
        game.setTableSize(tableWidth(), tableHeight());
    withRepaintHeld([&] { showGame(game); });
    m_oddsItems[std::size_t(game.wishPercent() / 10)]->setChecked(true);
}

// ---- gestures and commands ---------------------------------------------------

Changes MainWindow::pressCard(int i, Button button, float x, float y)
{
    const UndoPlay::Step step(*m_undo, Operation::press(i, button));
    return play([&](Game &g) { return g.press(i, button, x, y); });
}

Changes MainWindow::moveCard(int i, Buttons held, float x, float y)
{
    const UndoPlay::Step step(*m_undo, Operation::drag(i));
    return play([&](Game &g) { return g.move(i, held, x, y); });
}

Changes MainWindow::releaseCard(int i, Button button, float x, float y)
{
    const UndoPlay::Step step(*m_undo, Operation::release(i, button));
    return play([&](Game &g) { return g.release(i, button, x, y); });
}

Changes MainWindow::doubleClickCard(int i)
{
    const UndoPlay::Step step(*m_undo, Operation::doubleClick(i));
    return play([&](Game &g) { return g.doubleClick(i); });
}

void MainWindow::deal()
{
    const UndoPlay::Step step(*m_undo, Operation::command(MoveInfo::Deal));
    play([](Game &g) { return g.deal(); });
    // What the player then sees, in one sentence.
    Announcer::of(this)->summarise(dealSummary());
    m_keyPlay->tableChanged();
}

// Every card lands somewhere else: the table is repainted whole, once,
// rather than as a region of a hundred scattered pieces.
void MainWindow::kick()
{
    const UndoPlay::Step step(*m_undo, Operation::command(MoveInfo::Kick));
    withRepaintHeld([this] { play([](Game &g) { return g.kick(); }); });
    Announcer::of(this)->summarise(kickSummary());
    m_keyPlay->tableChanged();
}

// What was wished is said, not whether it was granted: a player who sees
// the table cannot see that either.
void MainWindow::wish(int suit, int rank)
{
    const UndoPlay::Step step(*m_undo, Operation::command(MoveInfo::Wish));
    if (Announcer *announcer = Announcer::of(this))
        announcer->say(QStringLiteral("Wished for the %1 of %2")
                               .arg(QLatin1String(Places::rankWord(rank)), QLatin1String(Places::suitWord(suit))));
    play([&](Game &g) { return g.wish(suit, rank); });
}

// The items form an exclusive group, so ticking one unticks the others.
void MainWindow::setWishOdds(int tenths)
{
    const UndoPlay::Step step(*m_undo, Operation::command(MoveInfo::Odds));
    m_oddsItems[std::size_t(tenths)]->setChecked(true);
    m_game.setWishOdds(tenths);
    if (Announcer *announcer = Announcer::of(this))
        announcer->say(QStringLiteral("Wishes come true %1 % of the time").arg(tenths * 10));
}

void MainWindow::manualWin()
{
    play([](Game &g) { return g.manualWin(); });
}

void MainWindow::rules()
{
    play([](Game &g) { return g.rules(); });
}

void MainWindow::hints()
{
    play([](Game &g) { return g.hints(); });
}

void MainWindow::about()
{
    play([](Game &g) { return g.about(); });
}

void MainWindow::instructions()
{
    play([](Game &g) { return g.instructions(); });
}

void MainWindow::viewWebPage()
{
    m_game.viewWebPage();
}

void MainWindow::endGame()
{
    close();
    QCoreApplication::exit(0);
}

QString MainWindow::dealSummary() const
{
    QStringList shown;
    int onDeck = 0;
    for (int k = 1; k <= Places::RowCount; ++k)
        for (int i = 0; i < Game::CardCount; ++i)
            if (m_game.card(i).face != 0
                    && Places::placeOf(m_game.card(i), tableWidth()) == Places::Place{Places::Place::Row, k})
                shown << cardAccessibleName(*m_cards[std::size_t(i)]);
    for (int i = 0; i < Game::CardCount; ++i)
        if (Places::placeOf(m_game.card(i), tableWidth()).kind == Places::Place::Deck)
            ++onDeck;
    QString faces = shown.join(QStringLiteral(", "));
    const int last = faces.lastIndexOf(QStringLiteral(", "));
    if (last >= 0)
        faces.replace(last, 2, QStringLiteral(" and "));
    return QStringLiteral("New deal: the rows show %1; %2 cards on the deck").arg(faces).arg(onDeck);
}

QString MainWindow::kickSummary() const
{
    int faceUp = 0;
    for (int i = 0; i < Game::CardCount; ++i)
        if (m_game.card(i).face != 0)
            ++faceUp;
    return QStringLiteral("Table kicked over: all 52 cards lie scattered, %1 of them face up").arg(faceUp);
}
