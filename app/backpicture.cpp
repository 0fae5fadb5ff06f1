// SPDX-License-Identifier: MIT
// backpicture.cpp: "back.bmp" read as untrusted input and kept at card size.
#include "app/backpicture.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// What one decoded picture may take: every image a reader allocates, one
// nested in an icon included, is refused above the first; the picture and
// its direct-colour copy together stay under the second. Both are freed once
// the picture is scaled down to card size.
constexpr int DecodeLimitMB = 64;
constexpr qint64 WorkingLimit = 80 << 20;

// Qt's BMP reader stops at the end of a cut-off file and reports success;
// such a file is no picture for us.
bool bitmapComplete(QFile &file, const uchar *h, qint64 got)
{
    if (got < 26)
        return false;
    auto u16 = [h](int at) { return qFromLittleEndian<quint16>(h + at); };
    auto u32 = [h](int at) { return qFromLittleEndian<quint32>(h + at); };
    const qint64 bitsAt = u32(10);
    const quint32 infoSize = u32(14);
    qint64 width, height, bitCount, compression = 0, imageSize = 0;
    if (infoSize == 12) {
        width = u16(18);
        height = u16(20);
        bitCount = u16(24);
    } else {
        if (got < 38)
            return false;
        width = qFromLittleEndian<qint32>(h + 18);
        height = qFromLittleEndian<qint32>(h + 22);
        bitCount = u16(28);
        compression = u32(30);
        imageSize = u32(34);
    }
    if (qAbs(width) > LargestBackSide || qAbs(height) > LargestBackSide)
        return false;
    qint64 needed;
    if (compression == 1 || compression == 2) // run-length encoded
        needed = bitsAt + qMax<qint64>(imageSize, 1);
    else
        needed = bitsAt + (qAbs(width) * bitCount + 31) / 32 * 4 * qAbs(height);
    return file.size() >= needed;
}

// Qt's JPEG reader pads a cut-off file with grey and reports success. A
// whole file ends with the end-of-image marker, perhaps followed by padding.
bool jpegComplete(QFile &file)
{
    const qint64 size = file.size();
    const qint64 tail = qMin<qint64>(size, 64);
    if (!file.seek(size - tail))
        return false;
    const QByteArray end = file.read(tail);
    qsizetype last = end.size();
    while (last > 0 && end.at(last - 1) == '\0')
        --last;
    return last >= 2 && uchar(end.at(last - 2)) == 0xff && uchar(end.at(last - 1)) == 0xd9;
}

// Files of other kinds pass: their readers refuse a cut-off file themselves
// or fill what it lacks.
bool complete(QFile &file)
{
    // A zeroed buffer of the whole header, so that no read can go past it.
    uchar h[54] = {};
    const qint64 got = file.read(reinterpret_cast<char *>(h), sizeof h);
    if (got >= 2 && h[0] == 'B' && h[1] == 'M')
        return bitmapComplete(file, h, got);
    if (got >= 3 && h[0] == 0xff && h[1] == 0xd8 && h[2] == 0xff)
        return jpegComplete(file);
    return true;
}

bool tooLarge(QSize size)
{
    return size.width() > LargestBackSide || size.height() > LargestBackSide;
}

// The reader's limit is global; it is ours only while the picture decodes.
class AllocationLimit
{
public:
    explicit AllocationLimit(int mb) : m_old(QImageReader::allocationLimit())
    {
        QImageReader::setAllocationLimit(mb);
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(m_old); }

private:
    int m_old;
};

QImage decode(QFile &file)
{
    QImageReader reader(&file);
    // A top-down BMP declares its height negative.
    const QSize declared(reader.size().width(), qAbs(reader.size().height()));
    // A picture whose size is not known before it is decoded is not decoded.
    if (declared.isEmpty() || tooLarge(declared))
        return QImage();

    // A reader writes into an image of the declared size and format that it
    // is given instead of making its own, so every pixel the file never
    // writes (skipped by a run-length code, or past a cut-off row) is
    // defined: colour 0, or transparent. A reader that cannot tell the format
    // in advance (GIF) fills its own image.
    QImage image;
    const QImage::Format format = reader.imageFormat();
    if (format != QImage::Format_Invalid) {
        const qint64 line = (qint64(declared.width()) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
        if (line * declared.height() > qint64(DecodeLimitMB) << 20)
            return QImage();
        image = QImage(declared, format);
        if (image.isNull())
            return QImage();
        if (format == QImage::Format_Mono || format == QImage::Format_MonoLSB || format == QImage::Format_Indexed8)
            image.fill(0u);
        else
            image.fill(Qt::transparent);
    }

    const AllocationLimit limit(DecodeLimitMB);
    if (!reader.read(&image) || image.isNull() || tooLarge(image.size()))
        return QImage();
    return image;
}

// Into a 32-bit direct-colour format, in place where Qt can. An indexed
// picture first gets a full colour table: a file may use more colours than
// it lists, and nothing may read past the table.
bool toDirectColour(QImage &image)
{
    const bool indexed = image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB
            || image.format() == QImage::Format_Indexed8;
    if (indexed) {
        QList<QRgb> table = image.colorTable();
        table.resize(image.format() == QImage::Format_Indexed8 ? 256 : 2, qRgb(0, 0, 0));
        image.setColorTable(table);
    }
    const QImage::Format direct = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                          : QImage::Format_RGB32;
    if (image.format() == direct)
        return true;
    const qint64 copy = image.depth() == 32 ? 0 : qint64(image.width()) * image.height() * 4;
    if (image.sizeInBytes() + copy > WorkingLimit)
        return false;
    image.convertTo(direct);
    return image.format() == direct;
}

// Each side on its own, since the card stretches the picture anyway.
void shrink(QImage &image, QSize largest)
{
    const QSize kept = image.size().boundedTo(largest);
    if (kept != image.size())
        image = image.scaled(kept, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage loadPicture(const QString &path, QSize largest)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || !info.isReadable())
        return QImage();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !complete(file) || !file.seek(0))
        return QImage();
    QImage image = decode(file);
    if (image.isNull())
        return QImage();
    // Sixteen bits a channel: scaled down in that depth first (premultiplied
    // in place), as a 32-bit copy of a large one would not fit the limit.
    if (image.depth() == 64) {
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_RGBA64_Premultiplied : QImage::Format_RGBX64);
        shrink(image, largest);
    }
    if (!toDirectColour(image))
        return QImage();
    shrink(image, largest);
    return image;
}

} // namespace

QImage loadBackPicture(const QString &path, QSize largest)
{
    QImage picture = loadPicture(path, largest);
#if defined(__GLIBC__)
    // glibc keeps the freed decoding buffers in its heap, where nothing of a
    // started game would reuse them; hand them back to the system.
    malloc_trim(0);
#endif
    return picture;
}
