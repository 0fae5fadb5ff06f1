// SPDX-License-Identifier: MIT
// table.cpp: the felt. One flat fill, so that a drag repaints cheaply.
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
}

void Table::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), QColor(0, 110, 55));
}

void Table::resizeEvent(QResizeEvent *)
{
    emit resized();
}
