// SPDX-License-Identifier: MIT
// outside.cpp: the seam as the player's program uses it.
#include "app/outside.h"

#include <QDesktopServices>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QWidget>

#include <chrono>

namespace {
std::uint64_t clockTicks()
{
    return std::uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}
} // namespace

QtOutside::QtOutside() : m_random(std::uint32_t(clockTicks() ^ (clockTicks() >> 32))) {}

void QtOutside::showMessage(QWidget *owner, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Pavinto"), QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")),
                    QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    // Some styles put an icon on the button; the box has none anywhere.
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    // Wide enough that a window manager shows the title of a short message.
    box.setStyleSheet(QStringLiteral("QLabel { min-width: 16em; }"));
    box.exec();
}

void QtOutside::reseedFromClock()
{
    m_random.stir(clockTicks());
}

void QtOutside::openAddress(const QString &address)
{
    QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

void QtOutside::setPointer(QWidget *window, Pointer pointer)
{
    window->setCursor(pointer == Pointer::Hourglass ? Qt::WaitCursor : Qt::ArrowCursor);
}
