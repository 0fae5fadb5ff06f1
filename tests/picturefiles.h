// SPDX-License-Identifier: MIT
// picturefiles.h: card-back picture files of every kind the readers take,
// written byte by byte, and the hostile ones that once broke the loader.
//
// Every good file holds the same picture in its own encoding: four quadrants
// of four colours (two for one-bit kinds), so that a back that shows it can
// be checked at four places, upside down or not.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <vector>

namespace PictureFiles {

// Odd sizes, so that every row carries padding.
constexpr int Width = 37;
constexpr int Height = 22;

enum class Family { Bmp, Ico, Other };

struct Picture
{
    QString name;
    QByteArray bytes;
    Family family = Family::Other;
    // Colours of the top-left, top-right, bottom-left and bottom-right quadrants.
    QRgb quadrant[4] = {};
    int tolerance = 0; // per channel, for lossy and 16-bit kinds
    // Where a BMP's pixel stream starts and ends, for the edits of a fuzzer.
    int streamAt = 0;
    bool runLength = false;
};

// Quadrant colours: exact in five bits per channel too.
inline QList<QRgb> palette4()
{
    return {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
}
inline QList<QRgb> palette2() { return {qRgb(255, 0, 0), qRgb(0, 0, 255)}; }
inline QList<QRgb> grays() { return {qRgb(0, 0, 0), qRgb(82, 82, 82), qRgb(173, 173, 173), qRgb(255, 255, 255)}; }

// Index 0..3 of the quadrant that pixel (x, y) lies in; with two colours the
// diagonal quadrants share one.
inline int quadrantOf(int x, int y, int colours)
{
    const int q = (x >= Width / 2 ? 1 : 0) + (y >= Height / 2 ? 2 : 0);
    return colours == 2 ? (q == 0 || q == 3 ? 0 : 1) : q;
}

inline void setQuadrants(Picture &p, const QList<QRgb> &colours)
{
    for (int q = 0; q < 4; ++q)
        p.quadrant[q] = colours[colours.size() == 2 ? (q == 0 || q == 3 ? 0 : 1) : q];
}

// ---- BMP ---------------------------------------------------------------------

enum Compression { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

inline void put16(QByteArray &b, int v)
{
    char c[2];
    qToLittleEndian<quint16>(quint16(v), c);
    b.append(c, 2);
}
inline void put32(QByteArray &b, qint64 v)
{
    char c[4];
    qToLittleEndian<quint32>(quint32(v), c);
    b.append(c, 4);
}

// Run-length codes of one row of indices: runs, with one stretch in
// absolute mode where the row is long enough, and the end-of-line code.
inline void rleRow(QByteArray &out, const std::vector<int> &row, bool fourBit)
{
    std::size_t x = 0;
    // Absolute mode for the first five pixels (three or more are needed).
    if (row.size() >= 8) {
        const int n = 5;
        out.append(char(0)).append(char(n));
        QByteArray raw;
        if (fourBit) {
            for (int i = 0; i < n; i += 2)
                raw.append(char((row[std::size_t(i)] << 4) | (i + 1 < n ? row[std::size_t(i + 1)] : 0)));
        } else {
            for (int i = 0; i < n; ++i)
                raw.append(char(row[std::size_t(i)]));
        }
        if (raw.size() % 2)
            raw.append(char(0));
        out.append(raw);
        x = n;
    }
    while (x < row.size()) {
        std::size_t run = 1;
        while (x + run < row.size() && row[x + run] == row[x] && run < 255)
            ++run;
        out.append(char(run));
        out.append(char(fourBit ? (row[x] << 4) | row[x] : row[x]));
        x += run;
    }
    out.append(char(0)).append(char(0));
}

struct BmpKind
{
    int bits;
    Compression compression = Rgb;
    int infoSize = 40; // 12 OS/2 core, 40, 64 OS/2 2.x, 108 v4, 124 v5
    bool topDown = false;
    bool alpha = false; // 32 bits with an alpha mask
};

inline Picture bmp(const BmpKind &k)
{
    Picture p;
    p.family = Family::Bmp;
    p.runLength = k.compression == Rle4 || k.compression == Rle8;
    p.name = QStringLiteral("bmp %1-bit%2%3 header %4%5")
                     .arg(k.bits)
                     .arg(k.compression == Rle4 ? QStringLiteral(" RLE4") : k.compression == Rle8 ? QStringLiteral(" RLE8")
                          : k.compression == BitFields ? QStringLiteral(" bitfields") : QString())
                     .arg(k.alpha ? QStringLiteral(" alpha") : QString())
                     .arg(k.infoSize)
                     .arg(k.topDown ? QStringLiteral(" top-down") : QString());
    const QList<QRgb> colours = k.bits == 1 ? palette2() : palette4();
    setQuadrants(p, colours);
    if (k.bits == 16)
        p.tolerance = 8;
    if (k.alpha)
        for (QRgb &c : p.quadrant)
            c = qRgba(qRed(c), qGreen(c), qBlue(c), 255);

    // The pixel stream, bottom row first unless top-down.
    QByteArray pixels;
    for (int r = 0; r < Height; ++r) {
        const int y = k.topDown ? r : Height - 1 - r;
        std::vector<int> row(Width);
        for (int x = 0; x < Width; ++x)
            row[std::size_t(x)] = quadrantOf(x, y, int(colours.size()));
        if (p.runLength) {
            rleRow(pixels, row, k.compression == Rle4);
            continue;
        }
        QByteArray line;
        if (k.bits <= 8) {
            int acc = 0, have = 0;
            for (int i : row) {
                acc = (acc << k.bits) | i;
                have += k.bits;
                if (have == 8) {
                    line.append(char(acc));
                    acc = have = 0;
                }
            }
            if (have)
                line.append(char(acc << (8 - have)));
        } else {
            for (int i : row) {
                const QRgb c = colours[i];
                if (k.bits == 16) {
                    // 5-5-5, or 5-6-5 under bit fields.
                    const int v = k.compression == BitFields
                            ? (qRed(c) >> 3) << 11 | (qGreen(c) >> 2) << 5 | qBlue(c) >> 3
                            : (qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | qBlue(c) >> 3;
                    put16(line, v);
                } else {
                    line.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
                    if (k.bits == 32)
                        line.append(char(k.alpha ? 255 : 0));
                }
            }
        }
        while (line.size() % 4)
            line.append(char(0));
        pixels.append(line);
    }
    if (p.runLength)
        pixels.append(char(0)).append(char(1));

    QByteArray info;
    put32(info, k.infoSize);
    if (k.infoSize == 12) {
        put16(info, Width);
        put16(info, Height);
        put16(info, 1);
        put16(info, k.bits);
    } else {
        put32(info, Width);
        put32(info, k.topDown ? -Height : Height);
        put16(info, 1);
        put16(info, k.bits);
        put32(info, k.compression);
        put32(info, pixels.size());
        put32(info, 2835);
        put32(info, 2835);
        put32(info, k.bits <= 8 ? colours.size() : 0);
        put32(info, 0);
    }
    const quint32 red = k.bits == 16 ? 0xf800 : 0xff0000, green = k.bits == 16 ? 0x07e0 : 0xff00,
                  blue = k.bits == 16 ? 0x1f : 0xff, alpha = k.alpha ? 0xff000000 : 0;
    if (k.infoSize >= 108) {
        put32(info, red);
        put32(info, green);
        put32(info, blue);
        put32(info, alpha);
        put32(info, 0x73524742); // sRGB
        info.append(QByteArray(36 + 12, '\0')); // end points, gamma
        if (k.infoSize == 124)
            info.append(QByteArray(16, '\0')); // intent, profile, reserved
    } else {
        info.append(QByteArray(k.infoSize - info.size(), '\0'));
        if (k.compression == BitFields) {
            put32(info, red);
            put32(info, green);
            put32(info, blue);
        }
    }
    // An OS/2 header has no count of colours: its table is always full.
    QList<QRgb> listed = colours;
    if (k.infoSize == 12 && k.bits <= 8)
        listed.resize(1 << k.bits, qRgb(0, 0, 0));
    QByteArray table;
    if (k.bits <= 8)
        for (QRgb c : listed) {
            table.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
            if (k.infoSize != 12)
                table.append(char(0));
        }

    const int offset = 14 + int(info.size()) + int(table.size());
    QByteArray &b = p.bytes;
    b.append("BM");
    put32(b, offset + pixels.size());
    put32(b, 0);
    put32(b, offset);
    b.append(info).append(table);
    p.streamAt = int(b.size());
    b.append(pixels);
    return p;
}

inline std::vector<Picture> bitmaps()
{
    std::vector<Picture> all;
    for (int bits : {1, 4, 8, 24})
        all.push_back(bmp({bits, Rgb, 12}));
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        all.push_back(bmp({bits, Rgb, 40}));
        all.push_back(bmp({bits, Rgb, 40, true}));
    }
    all.push_back(bmp({4, Rle4, 40}));
    all.push_back(bmp({8, Rle8, 40}));
    all.push_back(bmp({16, BitFields, 40}));
    all.push_back(bmp({32, BitFields, 40}));
    all.push_back(bmp({8, Rgb, 64}));
    for (int size : {108, 124}) {
        all.push_back(bmp({8, Rgb, size}));
        all.push_back(bmp({24, Rgb, size}));
        all.push_back(bmp({32, BitFields, size, false, true}));
        all.push_back(bmp({4, Rle4, size}));
    }
    return all;
}

// ---- Other formats ---------------------------------------------------------------

inline QImage quadrants(QImage::Format format, const QList<QRgb> &colours)
{
    const bool indexed = format == QImage::Format_Indexed8 || format == QImage::Format_Mono;
    QImage image(Width, Height, indexed ? format : QImage::Format_ARGB32);
    // Filled first, so that the padding at the end of each row is defined too.
    image.fill(0u);
    if (indexed)
        image.setColorTable(colours);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const int q = quadrantOf(x, y, int(colours.size()));
            image.setPixel(x, y, indexed ? uint(q) : colours[q]);
        }
    return indexed ? image : image.convertToFormat(format);
}

inline QByteArray written(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

inline Picture other(const QString &name, const QByteArray &bytes, const QList<QRgb> &colours,
                     int tolerance = 0, Family family = Family::Other)
{
    Picture p;
    p.name = name;
    p.bytes = bytes;
    p.family = family;
    p.tolerance = tolerance;
    setQuadrants(p, colours);
    return p;
}

// A GIF whose codes are all literals, with a clear code before the table
// would widen them: valid, if not small.
inline QByteArray gif(const QList<QRgb> &colours)
{
    QByteArray b("GIF89a");
    put16(b, Width);
    put16(b, Height);
    b.append(char(0xf1)).append(char(0)).append(char(0)); // a global table of 4
    for (int i = 0; i < 4; ++i) {
        const QRgb c = colours[i % colours.size()];
        b.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    }
    b.append(',');
    put16(b, 0);
    put16(b, 0);
    put16(b, Width);
    put16(b, Height);
    b.append(char(0));
    const int minSize = 2, clear = 1 << minSize, end = clear + 1, width = minSize + 1;
    QByteArray data;
    quint32 acc = 0;
    int bits = 0;
    auto code = [&](int c) {
        acc |= quint32(c) << bits;
        bits += width;
        while (bits >= 8) {
            data.append(char(acc & 0xff));
            acc >>= 8;
            bits -= 8;
        }
    };
    int sinceClear = 0;
    code(clear);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            if (sinceClear == clear - 3) {
                code(clear);
                sinceClear = 0;
            }
            code(quadrantOf(x, y, int(colours.size())));
            ++sinceClear;
        }
    code(end);
    if (bits)
        data.append(char(acc & 0xff));
    b.append(char(minSize));
    for (int at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        b.append(char(block.size())).append(block);
    }
    b.append(char(0)).append(';');
    return b;
}

inline quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xffffffff;
    for (char ch : data) {
        crc ^= uchar(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

inline QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray c;
    char word[4];
    qToBigEndian<quint32>(quint32(data.size()), word);
    c.append(word, 4).append(type, 4).append(data);
    qToBigEndian<quint32>(crc32(c.mid(4)), word);
    return c.append(word, 4);
}

// A black RGB PNG of any size, its zlib stream written by hand: a zero
// literal, then copies of 258 bytes from one byte back, in deflate's fixed
// codes. Nothing of the size of the picture is ever held in memory.
inline QByteArray blackPng(int width, int height)
{
    const qint64 total = qint64(height) * (1 + 3 * qint64(width)); // with each row's filter byte
    QByteArray stream("\x78\x01", 2);
    quint32 acc = 0;
    int bits = 0;
    auto put = [&](quint32 value, int count) { // least significant bit first
        acc |= value << bits;
        bits += count;
        while (bits >= 8) {
            stream.append(char(acc & 0xff));
            acc >>= 8;
            bits -= 8;
        }
    };
    auto huffman = [&](quint32 code, int count) { // most significant bit first
        for (int i = count - 1; i >= 0; --i)
            put((code >> i) & 1, 1);
    };
    put(1, 1); // the last block,
    put(1, 2); // in fixed codes
    huffman(0x30, 8); // literal 0
    qint64 left = total - 1;
    for (; left >= 258; left -= 258) {
        huffman(0xc5, 8); // length 258
        huffman(0, 5);    // distance 1
    }
    for (; left > 0; --left)
        huffman(0x30, 8);
    huffman(0, 7); // end of block
    if (bits)
        put(0, 8 - bits);
    // Adler-32 of zeros: the sum stays 1, and the second sum grows by one a byte.
    char word[4];
    qToBigEndian<quint32>(quint32((total % 65521) << 16 | 1), word);
    stream.append(word, 4);

    QByteArray header;
    qToBigEndian<quint32>(quint32(width), word);
    header.append(word, 4);
    qToBigEndian<quint32>(quint32(height), word);
    header.append(word, 4);
    header.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", stream)
            + pngChunk("IEND", QByteArray());
}

// An icon (or cursor) of one entry whose directory says width x height.
inline QByteArray icon(const QByteArray &image, int width, int height, bool cursor = false)
{
    QByteArray b;
    put16(b, 0);
    put16(b, cursor ? 2 : 1);
    put16(b, 1);
    b.append(char(width)).append(char(height)).append(char(0)).append(char(0));
    put16(b, 1);
    put16(b, 32);
    put32(b, image.size());
    put32(b, 22);
    return b + image;
}

// X bitmaps are C source: a set bit is black, the lowest bit leftmost.
inline QByteArray xbm()
{
    QByteArray b = QByteArrayLiteral("#define back_width 37\n#define back_height 22\nstatic char back_bits[] = {\n");
    for (int y = 0; y < Height; ++y)
        for (int x0 = 0; x0 < Width; x0 += 8) {
            int byte = 0;
            for (int bit = 0; bit < 8 && x0 + bit < Width; ++bit)
                if (quadrantOf(x0 + bit, y, 2) == 0)
                    byte |= 1 << bit;
            b.append(QByteArray::number(byte + 0x100, 16).replace(0, 1, "0x")).append(",");
        }
    return b.append("};\n");
}

// The bitmap inside an icon: a BMP without its file header, twice as high
// as the picture, with an all-opaque mask after the pixels (and opaque
// alpha in 32 bits).
inline QByteArray iconBitmap(int bits)
{
    QByteArray dib = bmp({bits, Rgb, 40, false, bits == 32}).bytes.mid(14);
    qToLittleEndian<qint32>(2 * Height, dib.data() + 8);
    const int maskLine = (Width + 31) / 32 * 4;
    return dib + QByteArray(maskLine * Height, '\0');
}

inline std::vector<Picture> others()
{
    const QList<QRgb> four = palette4();
    const QList<QRgb> bw = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    std::vector<Picture> all;
    all.push_back(other(QStringLiteral("png rgb"), written(quadrants(QImage::Format_RGB32, four), "png"), four));
    all.push_back(other(QStringLiteral("png alpha"), written(quadrants(QImage::Format_ARGB32, four), "png"), four));
    all.push_back(other(QStringLiteral("png indexed"), written(quadrants(QImage::Format_Indexed8, four), "png"), four));
    all.push_back(other(QStringLiteral("png gray"), written(quadrants(QImage::Format_Grayscale8, grays()), "png"), grays()));
    all.push_back(other(QStringLiteral("png 16-bit"), written(quadrants(QImage::Format_RGBA64, four), "png"), four));
    all.push_back(other(QStringLiteral("jpeg"), written(quadrants(QImage::Format_RGB32, four), "jpeg", 95), four, 40));
    all.push_back(other(QStringLiteral("gif"), gif(four), four));
    all.push_back(other(QStringLiteral("ppm"), written(quadrants(QImage::Format_RGB32, four), "ppm"), four));
    all.push_back(other(QStringLiteral("pgm"), written(quadrants(QImage::Format_Grayscale8, grays()), "pgm"), grays()));
    all.push_back(other(QStringLiteral("pbm"), written(quadrants(QImage::Format_Mono, bw), "pbm"), bw));
    all.push_back(other(QStringLiteral("xbm"), xbm(), bw));
    all.push_back(other(QStringLiteral("xpm"), written(quadrants(QImage::Format_Indexed8, four), "xpm"), four));
    for (int bits : {4, 8, 24, 32})
        all.push_back(other(QStringLiteral("ico %1-bit").arg(bits), icon(iconBitmap(bits), Width, Height), four, 0, Family::Ico));
    all.push_back(other(QStringLiteral("cur"), icon(iconBitmap(32), Width, Height, true), four, 0, Family::Ico));
    all.push_back(other(QStringLiteral("ico holding a png"),
                        icon(written(quadrants(QImage::Format_ARGB32, four), "png"), Width, Height), four, 0, Family::Ico));
    return all;
}

// Every good file.
inline std::vector<Picture> good()
{
    std::vector<Picture> all = bitmaps();
    for (Picture &p : others())
        all.push_back(p);
    return all;
}

// ---- The files that once got past the loader ---------------------------------------

// 40 x 24, 4-bit run-length coded, whose header lists six colours while its
// runs use indices up to 15.
inline QByteArray rle4PastTheTable()
{
    QByteArray b = bmp({4, Rle4, 40}).bytes;
    QByteArray stream;
    for (int y = 0; y < 24; ++y)
        stream.append(char(20)).append(char(0xfe)).append(char(20)).append(char(0xdc)).append(char(0)).append(char(0));
    stream.append(char(0)).append(char(1));
    QByteArray head = b.left(14 + 40);
    qToLittleEndian<qint32>(40, head.data() + 18);
    qToLittleEndian<qint32>(24, head.data() + 22);
    qToLittleEndian<quint32>(quint32(stream.size()), head.data() + 34);
    qToLittleEndian<quint32>(6, head.data() + 46);
    QByteArray table;
    for (QRgb c : palette4() + QList<QRgb>{qRgb(0, 255, 255), qRgb(128, 128, 128)})
        table.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append(char(0));
    qToLittleEndian<quint32>(quint32(14 + 40 + table.size()), head.data() + 10);
    qToLittleEndian<quint32>(quint32(14 + 40 + table.size() + stream.size()), head.data() + 2);
    return head + table + stream;
}

// The good 4-bit run-length file with 12 bytes of its stream repeated: rows
// end early and the end-of-bitmap code comes before the last row, so some
// pixels are never written.
inline QByteArray rle4Unwritten()
{
    Picture p = bmp({4, Rle4, 40});
    QByteArray b = p.bytes;
    b.insert(p.streamAt + 4, b.mid(p.streamAt + 4, 12));
    // ... and a delta that skips pixels outright, before the end.
    b.insert(b.size() - 2, QByteArray("\x00\x02\x05\x03", 4));
    return b;
}

// The colour the loader gives every pixel the file never wrote: index 0.
inline QRgb unwrittenColour() { return palette4()[0]; }

// A 1,080-byte 8-bit run-length file that claims 4096 x 4096 and holds only
// the end-of-bitmap code.
inline QByteArray rle8HugeAndEmpty()
{
    QByteArray b("BM");
    const int offset = 14 + 40 + 256 * 4;
    put32(b, offset + 2);
    put32(b, 0);
    put32(b, offset);
    put32(b, 40);
    put32(b, 4096);
    put32(b, 4096);
    put16(b, 1);
    put16(b, 8);
    put32(b, Rle8);
    put32(b, 2);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, 256);
    put32(b, 0);
    for (int i = 0; i < 256; ++i)
        b.append(char(i)).append(char(i)).append(char(255 - i)).append(char(0));
    return b.append(char(0)).append(char(1));
}

// An icon whose one entry says 32 x 32 and holds a 5700 x 5700 PNG.
inline QByteArray iconHidingAHugePng() { return icon(blackPng(5700, 5700), 32, 32); }

// A good JPEG cut off in the middle of its pixels.
inline QByteArray truncatedJpeg()
{
    QImage image(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / 400, y * 255 / 300, (x ^ y) & 255));
    const QByteArray whole = written(image, "jpeg", 90);
    return whole.left(whole.size() / 2);
}

} // namespace PictureFiles
