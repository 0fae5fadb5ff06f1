// SPDX-License-Identifier: MIT
// cardcache.cpp: the card images kept on disk between runs, so that a start finds its first cards drawn.
#include "cardwidget/cardcache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cstdio>
#include <cstring>


namespace CardsLib::CardPainter {

namespace {

// Stores each card as one raw pixel file, reads it back, and clears out sizes no longer used. A
// read checks length, header and rectangles first; a mismatch gives no value. keep only queues a
// card, and a single-shot timer later runs writeSome in steps: first the whole queue, then one
// card without a file per step, drawn through m_draw. The first batch fixes the size to be filled
// and sets off the clearing of old directories.
constexpr int Cards = 53; // the back and 52 faces

// A file is this header and the image's lines, top first.
struct Header
{
    char magic[8];
    quint32 width, height, bytesPerLine, face;
    qint32 lines[4], columns[4]; // x, y, width, height
    quint32 reserved[2];
};
static_assert(sizeof(Header) == 64, "the pixels start on a 64-byte boundary");
// The last byte tells this layout from another one, on this byte order.
constexpr char Magic[8] = {'P', 'a', 'v', 'C', 'a', 'r', 'd', 1};

void putRect(qint32 (&to)[4], const QRect &r)
{
    to[0] = r.x();
    to[1] = r.y();
    to[2] = r.width();
    to[3] = r.height();
}

// The rectangle as written, when it lies within the image.
std::optional<QRect> takeRect(const qint32 (&from)[4], const QSize &image)
{
    const QRect r(from[0], from[1], from[2], from[3]);
    // Empty is a valid answer, for a card with no opaque run; nullopt is what makes the reader
    // reject the file.
    if (r.isEmpty())
        return QRect();
    if (!QRect(QPoint(0, 0), image).contains(r))
        return std::nullopt;
    return r;
}

// The directories this cache makes, and the files in them.
const QRegularExpression &sizeDirName()
{
    static const QRegularExpression re(QStringLiteral("^[0-9a-f]{16}-[0-9]+x[0-9]+@[0-9.]+$"));
    return re;
}
const QRegularExpression &cardFileName()
{
    // The optional tail also matches temporary files left behind, such as 7.argb.AbC123, so that
    // their directory can be emptied.
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,2}\\.argb(\\..*)?$"));
    return re;
}

} // namespace

DiskCache::DiskCache(const QString &dir, const QByteArray &deck, Draw draw)
    : m_dir(dir), m_deck(QString::fromLatin1(deck)), m_draw(std::move(draw))
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // Starting again at 0 returns to the event loop between steps, so input and painting are
        // not held up by the whole deck.
        if (writeSome())
            m_timer.start(0);
    });
}

QString DiskCache::sizeDir(QSize size, qreal dpr) const
{
    return m_dir + QLatin1Char('/') + m_deck + QLatin1Char('-') + QString::number(size.width()) + QLatin1Char('x')
            + QString::number(size.height()) + QLatin1Char('@') + QString::number(dpr, 'f', 3);
}

QString DiskCache::path(int face, QSize size, qreal dpr) const
{
    return sizeDir(size, dpr) + QLatin1Char('/') + QString::number(face) + QStringLiteral(".argb");
}

std::optional<Images::Kept> DiskCache::read(int face, QSize size, qreal dpr) const
{
    if (face < 0 || face >= Cards || m_dir.isEmpty())
        return std::nullopt;
    QFile file(path(face, size, dpr));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QSize device = size * dpr;
    const qint64 line = qint64(device.width()) * 4;
    Header h;
    // The exact length is tested before anything is read: 72 x 96 at ratio 2 is 144 x 192 pixels,
    // so 64 + 576 * 192 = 110656 bytes.
    if (file.size() != qint64(sizeof h) + line * device.height()
        || file.read(reinterpret_cast<char *>(&h), sizeof h) != qint64(sizeof h)
        || std::memcmp(h.magic, Magic, sizeof Magic) != 0 || h.width != quint32(device.width())
        || h.height != quint32(device.height()) || h.bytesPerLine != quint32(line) || h.face != quint32(face))
        return std::nullopt;
    const std::optional<QRect> lines = takeRect(h.lines, device), columns = takeRect(h.columns, device);
    if (!lines || !columns)
        return std::nullopt;
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    // The pixels are read as one block, which is right only if the image has no padding between
    // its lines.
    if (image.isNull() || image.bytesPerLine() != line)
        return std::nullopt;
    const qint64 bytes = line * device.height();
    if (file.read(reinterpret_cast<char *>(image.bits()), bytes) != bytes)
        return std::nullopt;
    image.setDevicePixelRatio(dpr);
    return Images::Kept{std::move(image), *lines, *columns};
}

void DiskCache::keep(int face, QSize size, qreal dpr, const Images::Kept &kept)
{
    // The header records no pixel format and read assumes this one, so an image of another format
    // must not be written.
    if (face < 0 || face >= Cards || m_dir.isEmpty() || kept.image.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    m_waiting.push_back({face, size, dpr, kept});
    // A running timer is left alone, so the delay counts from the first waiting card and a stream
    // of new ones cannot put off the writing.
    if (!m_timer.isActive())
        m_timer.start(WriteDelayMs);
}

void DiskCache::writeAll()
{
    m_timer.stop();
    while (writeSome()) {
    }
}

bool DiskCache::write(const Waiting &w) const
{
    const QString dir = sizeDir(w.size, w.dpr);
    if (!QDir().mkpath(dir))
        return false;
    const QImage &image = w.kept.image;
    Header h{};
    std::memcpy(h.magic, Magic, sizeof Magic);
    h.width = quint32(image.width());
    h.height = quint32(image.height());
    h.bytesPerLine = quint32(image.width() * 4);
    h.face = quint32(w.face);
    putRect(h.lines, w.kept.lines);
    putRect(h.columns, w.kept.columns);
    // Written aside and renamed, so that no one reads half a file; not
    // synced, as a card lost in a crash is only drawn again.
    const QString name = path(w.face, w.size, w.dpr);
    QTemporaryFile file(name + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return false;
    bool ok = file.write(reinterpret_cast<const char *>(&h), sizeof h) == qint64(sizeof h);
    for (int y = 0; ok && y < image.height(); ++y)
        ok = file.write(reinterpret_cast<const char *>(image.constScanLine(y)), h.bytesPerLine) == h.bytesPerLine;
    // The buffer must be flushed before the rename, or the final name could show a file without
    // its last bytes.
    ok = ok && file.flush()
            && std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(name).constData()) == 0;
    // After the rename the temporary name is gone; after a failure the leftover is deleted with
    // the object.
    file.setAutoRemove(!ok);
    return ok;
}

bool DiskCache::writeSome()
{
    if (!m_waiting.isEmpty()) {
        // Chosen once in the object's life, from the card queued last; cards of later sizes are
        // written, but their missing ones are not filled in.
        if (!m_fill && !m_filled) {
            const Waiting &last = m_waiting.back();
            m_fill = std::make_pair(last.size, last.dpr);
            // The cards written into it next make it the newest of the sizes.
            QDir().mkpath(sizeDir(last.size, last.dpr));
            forgetOldSizes(sizeDir(last.size, last.dpr));
        }
        // A failed write is ignored: the card has no new file and is drawn again in a later run.
        for (const Waiting &w : std::as_const(m_waiting))
            write(w);
        m_waiting.clear();
        return m_fill.has_value();
    }
    if (!m_fill)
        return false;
    const auto [size, dpr] = *m_fill;
    for (; m_nextFace < Cards; ++m_nextFace) {
        if (QFileInfo::exists(path(m_nextFace, size, dpr)))
            continue;
        // Stepped on here because the return below skips the loop's own increment.
        const int face = m_nextFace++;
        // One failure ends the filling for good, so a full disk is not tried again for every
        // remaining card.
        if (!write({face, size, dpr, m_draw(face, size, dpr)}))
            break;
        return true;
    }
    m_fill.reset();
    m_filled = true;
    return false;
}

void DiskCache::forgetOldSizes(const QString &kept) const
{
    QDir dir(m_dir);
    int count = 0;
    // QDir::Time lists the newest first, so the count below spares the most recent sizes.
    const QFileInfoList sizes = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Time);
    for (const QFileInfo &size : sizes) {
        if (!sizeDirName().match(size.fileName()).hasMatch() || size.isSymLink())
            continue;
        // The current size is not counted. With KeptSizes 3, two others pass as 1 and 2, and the
        // third and later ones are removed.
        if (size.absoluteFilePath() == QFileInfo(kept).absoluteFilePath() || ++count < KeptSizes)
            continue;
        QDir old(size.absoluteFilePath());
        for (const QString &name : old.entryList(QDir::Files | QDir::Hidden))
            if (cardFileName().match(name).hasMatch())
                old.remove(name);
        // rmdir removes only an empty directory, so one that holds files of other names stays.
        dir.rmdir(size.fileName());
    }
}

} // namespace CardsLib::CardPainter
