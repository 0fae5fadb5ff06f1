// SPDX-License-Identifier: MIT
// table.cpp: the window's client area, which paints the felt where it is uncovered.
#include "app/table.h"

#include <QPainter>
#include <QPaintEvent>

Table::Table(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Table"));
    setAccessibleName(QStringLiteral("Card table"));
    // The felt covers every pixel, so Qt need not clear underneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The keys of play come here whenever no menu or message box has them.
    setFocusPolicy(Qt::StrongFocus);
}

void Table::paintEvent(QPaintEvent *event)
{
    m_felt.setGeometry(size(), devicePixelRatioF());
    QPainter p(this);
    m_felt.paint(p, event->region());
}

void Table::resizeEvent(QResizeEvent *)
{
    emit resized();
}
