// SPDX-License-Identifier: MIT
// qtoutside.cpp: the seam as the player's program uses it.
#include "app/qtoutside.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QMessageBox>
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

void QtOutside::showMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Pavinto"),
                    QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")),
                    QMessageBox::NoButton, m_window);
    box.setTextFormat(Qt::PlainText);
    // A button of our own: some styles decorate the standard OK with an icon.
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    // QMessageBox fixes its own size; a spacer in its grid keeps a short
    // message wide enough for a window manager to show the title.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(220, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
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

void QtOutside::setPointer(Pointer pointer)
{
    if (m_window)
        m_window->setCursor(pointer == Pointer::Hourglass ? Qt::WaitCursor : Qt::ArrowCursor);
}
