// SPDX-License-Identifier: MIT
// tablecontrols.cpp: the frames and the label of the table.
#include "app/tablecontrols.h"

#include "cardwidget/twips.h"

void TwipPlace::setPlace(QWidget *w, float left, float top, float width, float height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    w->setGeometry(CardsLib::twipsToPixelRect(left, top, width, height));
}

Frame::Frame(const QString &name, const QString &caption, float left, float top, float width,
             float height, QWidget *table)
    : QGroupBox(caption, table)
{
    setObjectName(name);
    setAccessibleName(caption.isEmpty() ? QStringLiteral("Row area") : caption + QStringLiteral(" slot"));
    // Mouse presses fall through to the table, as on an outline.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setPlace(this, left, top, width, height);
}

TableLabel::TableLabel(const QString &name, const QString &caption, float left, float top,
                       float width, float height, QWidget *table)
    : QLabel(caption, table)
{
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setAutoFillBackground(true);
    m_backColor = palette().color(QPalette::Window).rgba();
    setPlace(this, left, top, width, height);
}

void TableLabel::setBackColor(QRgb color)
{
    if (color == m_backColor)
        return;
    m_backColor = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(color));
    setPalette(pal);
}
