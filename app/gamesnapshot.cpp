// SPDX-License-Identifier: MIT
// gamesnapshot.cpp: the table and the record written down as plain numbers,
// and laid out again from them.
#include "app/form1.h"

#include "app/table.h"
#include "app/tablecontrols.h"
#include "cardwidget/cards.h"
#include "game/history.h"

#include <QAction>

namespace {

// The label of each LabelCode.
const QString &labelOf(int code)
{
    static const QString empty;
    if (code >= FirstRowLabel && code < FirstRowLabel + Places::RowCount)
        return Labels::row(code - FirstRowLabel + 1);
    if (code >= FirstDealtRowLabel && code < FirstDealtRowLabel + Places::RowCount)
        return Labels::dealtRow(code - FirstDealtRowLabel + 1);
    switch (code) {
    case GollyLabel: return Labels::Golly;
    case PutUnderLabel: return Labels::PutUnder;
    case StackedLabel: return Labels::Stacked;
    case NothingLabel: return Labels::Nothing;
    default: return empty;
    }
}

std::int8_t codeOf(const QString &label)
{
    for (int code = 0; code < LabelCodeCount; ++code)
        if (label == labelOf(code))
            return std::int8_t(code);
    Q_ASSERT_X(false, "codeOf", "a label the game never gives");
    return NoLabel;
}

} // namespace

// The controls of the table by number: the cards by their index, then the
// row area, the slot frames from Diamonds to Spades and the label.
GameSnapshot Form1::snapshot() const
{
    GameSnapshot s;
    for (int i = 0; i < 52; ++i) {
        const CardsLib::Cards *c = Cards1[i];
        CardSnapshot &cs = s.cards[i];
        cs.left = c->Left();
        cs.top = c->Top();
        cs.rank = std::int8_t(c->Tag().toInt());
        cs.suit = std::int8_t(c->Suit());
        cs.value = std::int8_t(c->Value());
        cs.label = codeOf(c->Caption());
    }
    const QWidget *controls[6] = {Frame5, Frame4, Frame3, Frame2, Frame1, Label1};
    int at = 0;
    for (const QObject *child : m_table->children()) {
        if (const auto *card = qobject_cast<const CardsLib::Cards *>(child)) {
            s.stacking[at++] = std::uint8_t(card->Index());
            continue;
        }
        for (int k = 0; k < 6; ++k)
            if (child == controls[k])
                s.stacking[at++] = std::uint8_t(52 + k);
    }
    for (int j = 0; j < 4; ++j)
        s.counts[j] = *const_cast<Form1 *>(this)->slotCount(j);
    s.lowestTop = LowestTop;
    s.grabX = GrabX;
    s.grabY = GrabY;
    s.scaleWidth = ScaleWidth();
    for (int rank = 1; rank <= 13; ++rank)
        for (int suit = 0; suit <= 3; ++suit)
            s.setDrawn(rank, suit, Drawn[rank][suit] == -1);
    s.pickRank = std::int8_t(PickRank);
    s.pickSuit = std::int8_t(PickSuit);
    s.wishPercent = std::int8_t(WishPercent);
    s.dragRow = codeOf(DragRow);
    s.wishGranted = WishGranted;
    s.dragging = Dragging;
    s.rightPress = RightPress;
    s.labelLit = Label1->BackColor() != LabelBackColor;
    return s;
}

void Form1::restore(const GameSnapshot &s)
{
    withRepaintHeld([&] {
        for (int i = 0; i < 52; ++i) {
            CardsLib::Cards *c = Cards1[i];
            const CardSnapshot &cs = s.cards[i];
            c->Move(cs.left, cs.top);
            c->setTag(QString::number(cs.rank));
            c->setSuit(cs.suit);
            c->setValue(short(cs.value));
            c->setCaption(labelOf(cs.label));
        }
        QWidget *controls[6] = {Frame5, Frame4, Frame3, Frame2, Frame1, Label1};
        for (std::uint8_t id : s.stacking) {
            if (id < 52)
                Cards1[id]->raise();
            else if (id < 58)
                controls[id - 52]->raise();
        }
        for (int j = 0; j < 4; ++j)
            *slotCount(j) = s.counts[j];
        LowestTop = s.lowestTop;
        GrabX = s.grabX;
        GrabY = s.grabY;
        for (int rank = 0; rank <= 13; ++rank)
            for (int suit = 0; suit <= 3; ++suit)
                Drawn[rank][suit] = s.isDrawn(rank, suit) ? -1 : 0;
        PickRank = s.pickRank;
        PickSuit = s.pickSuit;
        WishPercent = s.wishPercent;
        MnuFact[WishPercent / 10]->setChecked(true);
        DragRow = labelOf(s.dragRow);
        WishGranted = s.wishGranted ? True : False;
        Dragging = s.dragging ? True : False;
        RightPress = s.rightPress ? True : False;
        lightLabel(s.labelLit);
        // Stacked cards lie on the slots of the width they were left at; at
        // this width a resize would have put them on their suits' slots.
        if (s.scaleWidth != ScaleWidth())
            Resize();
    });
}
