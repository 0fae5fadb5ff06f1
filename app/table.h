// SPDX-License-Identifier: MIT
// table.h: the window's client area, the felt on which everything lies.
#pragma once

#include <QPixmap>
#include <QWidget>

class Table : public QWidget
{
    Q_OBJECT
public:
    explicit Table(QWidget *parent = nullptr);

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The felt is drawn once per size and pixel ratio; a repaint only blits.
    QPixmap m_felt;
    QSize m_feltSize;
};
