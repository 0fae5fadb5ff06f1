// SPDX-License-Identifier: MIT
// gamesnapshot.cpp: the table and the record written down as plain numbers,
// and laid out again from them.
#include "app/form1.h"

#include "app/table.h"
#include "app/tablecontrols.h"
#include "cardwidget/cards.h"
#include "game/history.h"

#include <QAction>

#include <array>

namespace {

// The label of each LabelCode.
const QString &labelOf(int code)
{
    static const std::array<const QString *, LabelCodeCount> labels = [] {
        static const QString empty;
        std::array<const QString *, LabelCodeCount> l{};
        l[NoLabel] = &empty;
        l[GollyLabel] = &Labels::Golly;
        l[PutUnderLabel] = &Labels::PutUnder;
        l[StackedLabel] = &Labels::Stacked;
        l[NothingLabel] = &Labels::Nothing;
        for (int k = 1; k <= Places::RowCount; ++k) {
            l[FirstRowLabel + k - 1] = &Labels::row(k);
            l[FirstDealtRowLabel + k - 1] = &Labels::dealtRow(k);
        }
        return l;
    }();
    return code >= 0 && code < LabelCodeCount ? *labels[std::size_t(code)] : *labels[NoLabel];
}

std::int8_t codeOf(const QString &label)
{
    // The game hands out the labels above, so a caption almost always shares
    // its text with one of them.
    static const std::array<const QChar *, LabelCodeCount> texts = [] {
        std::array<const QChar *, LabelCodeCount> t{};
        for (int code = 0; code < LabelCodeCount; ++code)
            t[std::size_t(code)] = labelOf(code).constData();
        return t;
    }();
    const QChar *text = label.constData();
    for (std::size_t code = 0; code < texts.size(); ++code)
        if (text == texts[code])
            return std::int8_t(code);
    for (int code = 0; code < LabelCodeCount; ++code)
        if (label == labelOf(code))
            return std::int8_t(code);
    Q_ASSERT_X(false, "codeOf", "a label the game never gives");
    return NoLabel;
}

// The Tag's rank, "0" to "13", without a general number parser at every
// press and release.
std::int8_t rankOf(const QString &tag)
{
    const QChar *c = tag.constData();
    if (tag.size() == 1 && c[0].isDigit())
        return std::int8_t(c[0].digitValue());
    if (tag.size() == 2 && c[0].isDigit() && c[1].isDigit())
        return std::int8_t(c[0].digitValue() * 10 + c[1].digitValue());
    return std::int8_t(tag.toInt());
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
        cs.rank = rankOf(c->Tag());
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
