// SPDX-License-Identifier: MIT
// form1.cpp: the window and the controls of the table.
#include "app/form1.h"

#include "app/cardaccessible.h"
#include "app/keyplay.h"
#include "app/table.h"
#include "app/tablecontrols.h"
#include "cardwidget/cards.h"
#include "cardwidget/twips.h"

#include <QAction>
#include <QIcon>
#include <QMenuBar>

Form1::Form1(Outside &outside, QWidget *parent)
    : QMainWindow(parent), m_outside(outside)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Pavinto"));
    setWindowIcon(QIcon(QStringLiteral(":/pavinto/pavinto.ico")));
    setContextMenuPolicy(Qt::PreventContextMenu);
    createControls();
    createMenuBar();
}

// Hidden while the window is still whole: hiding announces every card to a
// screen reader, which then asks each card what it shows and where it lies.
Form1::~Form1()
{
    hide();
    // The keys go first: the cards it watches tell of their own end, and
    // this window's members are gone by then.
    delete m_keyPlay;
    m_keyPlay = nullptr;
}

namespace {
float widthOf(const Table *table)
{
    return CardsLib::pixelsToTwips(table->width(), table->scale());
}

// The card's place at the table's present width. It asks the table, not the
// window, so that no question of a screen reader reaches a window being
// taken down.
Places::Place placeOnTable(const CardsLib::Cards &card, const Table *table)
{
    return Places::placeOf(card.Caption(), card.Left(), card.Top(), widthOf(table));
}
} // namespace

void Form1::createControls()
{
    m_table = new Table(this);
    setCentralWidget(m_table);
    connect(m_table, &Table::resized, this, &Form1::Resize);
    m_keyPlay = new KeyPlay(*this);

    using namespace Places;
    Frame5 = new Frame(QStringLiteral("Frame5"), QString(), RowAreaLeft, RowAreaTop, RowAreaWidth, 6495, m_table);
    // The slot outlines, Frame4 (Diamonds) first, each with its suit's word;
    // the first Resize moves them to the slots.
    Frame *frames[4];
    const float createdLeft[4] = {7320, 6240, 5160, 4080};
    for (int j = 3; j >= 0; --j)
        frames[j] = new Frame(QStringLiteral("Frame%1").arg(j + 1), QLatin1String(suitWord(suitOfSlot(j))),
                              createdLeft[j], SlotTop, CardWidth, CardHeight, m_table);
    Frame1 = frames[0];
    Frame2 = frames[1];
    Frame3 = frames[2];
    Frame4 = frames[3];
    Label1 = new TableLabel(QStringLiteral("Label1"), QStringLiteral("Put on bottom of deck"), 1920, 1080,
                            LabelWidth, LabelHeight, m_table);
    for (int i : {1, 0}) {
        auto *card = new CardsLib::Cards(i, m_table);
        card->Move(DeckLeft, DeckTop);
        card->setTag(QStringLiteral("0"));
        card->setCaption(Labels::Golly);
        Cards1[i] = card;
        connectCard(card);
    }
}

void Form1::connectCard(CardsLib::Cards *card)
{
    using CardsLib::Cards;
    connect(card, &Cards::MouseDown, this, &Form1::Cards1_MouseDown);
    connect(card, &Cards::MouseMove, this, &Form1::Cards1_MouseMove);
    connect(card, &Cards::MouseUp, this, &Form1::Cards1_MouseUp);
    connect(card, &Cards::DblClick, this, &Form1::Cards1_DblClick);
    connect(card, &Cards::pressRequested, m_keyPlay, &KeyPlay::pressAction);
    connect(card, &Cards::doubleClickRequested, m_keyPlay, &KeyPlay::doubleClickAction);
    m_keyPlay->watchCard(card);
    makeCardAccessible(card, [table = m_table](const CardsLib::Cards &c) { return placeOnTable(c, table); });
}

float Form1::ScaleWidth() const
{
    return widthOf(m_table);
}

float Form1::ScaleHeight() const
{
    return CardsLib::pixelsToTwips(m_table->height(), m_table->scale());
}

QAction *Form1::menuItem(const QString &name) const
{
    return findChild<QAction *>(name);
}

int Form1::stackPosition(const QWidget *control) const
{
    int position = 0;
    for (const QObject *child : m_table->children()) {
        if (child == control)
            return position;
        if (child->isWidgetType())
            ++position;
    }
    return -1;
}

Places::Place Form1::placeOf(const CardsLib::Cards &card) const
{
    return placeOnTable(card, m_table);
}

bool Form1::inSlotZone(int j, const CardsLib::Cards &card) const
{
    return Places::inSlotZone(j, ScaleWidth(), card.Left(), card.Top(), card.Height());
}

bool Form1::overLabel(const CardsLib::Cards &card) const
{
    return Places::overLabel(card.Left() + card.Width(), card.Top() + card.Height(),
                             Places::LabelLeft(ScaleWidth(), Label1->Width()),
                             Places::LabelTop(ScaleHeight(), Label1->Height()));
}

// Red tells the player that a release here puts the card on the bottom of the deck.
void Form1::lightLabel(bool lit)
{
    constexpr QRgb Lit = 0xffff0000;
    Label1->setBackColor(lit ? Lit : LabelBackColor);
}

void Form1::withRepaintHeld(const std::function<void()> &change)
{
    const Table::RepaintHold hold(m_table);
    change();
}
