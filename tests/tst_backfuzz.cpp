// SPDX-License-Identifier: MIT
// tst_backfuzz.cpp: the card-back loader against thousands of hostile files.
//
//   tst_backfuzz               every file of the corpus
//   tst_backfuzz --files N     the good files, the ones that once broke the
//                              loader, and N mutants spread evenly over the rest
//
// The whole corpus under valgrind takes about a quarter of an hour, longer
// than Qt Test allows a test function: QTEST_FUNCTION_TIMEOUT=3600000.
//
// The corpus is made here, the same on every run: the good pictures of every
// kind (picturefiles.h), each mutated by a generator of fixed seed. Every
// file goes through the game's own loader as back.bmp and is painted as a
// card back at ratios 1, 1.5 and 2. Under valgrind (ctest -L memcheck) this
// is what shows a read past a table or of a pixel nobody wrote, which the
// sanitizers cannot see inside Qt.
#include "app/backpicture.h"
#include "cardwidget/cardpainter.h"
#include "picturefiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <map>
#include <random>

using namespace PictureFiles;

namespace {

// A card of 72 x 96 pixels; the game keeps the picture at the card's size on
// a screen of ratio 2.
const QSize CardSize(72, 96);
const QSize Largest(144, 192);
const qreal Ratios[] = {1, 1.5, 2};

// Mutants of each good file.
constexpr int MutantsPerPicture = 160;

long g_files = 0; // 0: every mutant

struct Field
{
    int at, size;
    bool bigEndian = false;
};

// The header fields worth setting to awkward values, by kind of file.
std::vector<Field> fieldsOf(const Picture &p)
{
    const QByteArray &b = p.bytes;
    if (p.family == Family::Bmp) {
        std::vector<Field> f = {{2, 4}, {10, 4}, {14, 4}};
        if (qFromLittleEndian<quint32>(b.constData() + 14) == 12)
            return f.insert(f.end(), {{18, 2}, {20, 2}, {22, 2}, {24, 2}}), f;
        f.insert(f.end(), {{18, 4}, {22, 4}, {26, 2}, {28, 2}, {30, 4}, {34, 4}, {46, 4}, {50, 4},
                           {54, 4}, {58, 4}, {62, 4}, {66, 4}});
        return f;
    }
    if (p.family == Family::Ico) {
        std::vector<Field> f = {{2, 2}, {4, 2}, {6, 1}, {7, 1}, {8, 1}, {10, 2}, {12, 2}, {14, 4}, {18, 4}};
        if (b.mid(22, 4) != QByteArray("\x89PNG", 4))
            f.insert(f.end(), {{22, 4}, {26, 4}, {30, 4}, {34, 2}, {36, 2}, {38, 4}, {54, 4}});
        return f;
    }
    if (b.startsWith("\x89PNG"))
        return {{16, 4, true}, {20, 4, true}, {24, 1}, {25, 1}, {26, 1}, {27, 1}, {28, 1}};
    if (b.startsWith("GIF"))
        return {{6, 2}, {8, 2}, {10, 1}, {11, 1}, {30, 2}, {32, 2}, {34, 2}, {36, 2}, {38, 1}, {39, 1}};
    if (b.startsWith("\xff\xd8")) {
        // The frame header: precision, height, width, components.
        const qsizetype sof = b.indexOf("\xff\xc0");
        if (sof > 0)
            return {{int(sof) + 4, 1}, {int(sof) + 5, 2, true}, {int(sof) + 7, 2, true}, {int(sof) + 9, 1}};
    }
    return {};
}

// A PNG chunk that does not check out is refused before its data is read;
// the check sums are mended so that what was edited gets read.
void mendPngChunks(QByteArray &b)
{
    if (!b.startsWith("\x89PNG"))
        return;
    for (qsizetype at = 8; at + 12 <= b.size();) {
        const qint64 length = qFromBigEndian<quint32>(b.constData() + at);
        if (at + 12 + length > b.size())
            return;
        char crc[4];
        qToBigEndian<quint32>(crc32(b.mid(at + 4, 4 + length)), crc);
        b.replace(at + 8 + length, 4, QByteArray(crc, 4));
        at += 12 + length;
    }
}

class Mutator
{
public:
    explicit Mutator(std::uint32_t seed) : m_rng(seed) {}

    QByteArray mutate(const Picture &p, QString &how)
    {
        QByteArray b = p.bytes;
        const int steps = chance(0.75) ? 1 : 2 + below(2);
        for (int i = 0; i < steps && !b.isEmpty(); ++i) {
            const int r = below(100);
            if (r < 40)
                how += setField(p, b);
            else if (r < 60)
                how += flipBytes(b);
            else if (r < 75)
                how += cutShort(b);
            else if (p.runLength)
                how += editStream(p, b);
            else
                how += repeatBytes(b);
        }
        mendPngChunks(b);
        return b;
    }

private:
    int below(int n) { return int(m_rng() % std::uint32_t(n)); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_rng) < p; }

    QString setField(const Picture &p, QByteArray &b)
    {
        const std::vector<Field> fields = fieldsOf(p);
        if (fields.empty())
            return flipBytes(b);
        const Field f = fields[std::size_t(below(int(fields.size())))];
        if (f.at + f.size > b.size())
            return QString();
        quint32 old = 0;
        for (int i = 0; i < f.size; ++i) {
            const quint32 byte = uchar(b[f.bigEndian ? f.at + i : f.at + f.size - 1 - i]);
            old = old << 8 | byte;
        }
        static const quint32 awkward[] = {0, 1, 2, 3, 4, 5, 7, 8, 12, 15, 16, 17, 24, 31, 32, 33, 40,
                                          64, 108, 124, 127, 128, 255, 256, 257, 4095, 4096, 4097,
                                          32767, 32768, 65535, 65536, 0x7fffffff, 0x80000000,
                                          0xffffffff, quint32(-2), quint32(-4096), quint32(-4097)};
        quint32 v;
        switch (below(4)) {
        case 0: v = old + 1; break;
        case 1: v = old - 1; break;
        case 2: v = old * 2; break;
        default: v = awkward[below(int(sizeof awkward / sizeof *awkward))]; break;
        }
        for (int i = 0; i < f.size; ++i) {
            const int at = f.bigEndian ? f.at + f.size - 1 - i : f.at + i;
            b[at] = char((v >> (8 * i)) & 0xff);
        }
        return QStringLiteral(" field@%1=%2").arg(f.at).arg(v, 0, 16);
    }

    QString flipBytes(QByteArray &b)
    {
        const int n = 1 + below(8);
        for (int i = 0; i < n; ++i)
            b[below(int(b.size()))] ^= char(1 + below(255));
        return QStringLiteral(" flip%1").arg(n);
    }

    QString cutShort(QByteArray &b)
    {
        const int keep = below(int(b.size()));
        b.truncate(keep);
        return QStringLiteral(" cut@%1").arg(keep);
    }

    QString repeatBytes(QByteArray &b)
    {
        const int at = below(int(b.size()));
        const int n = 1 + below(16);
        b.insert(at, b.mid(at, n));
        return QStringLiteral(" repeat@%1+%2").arg(at).arg(n);
    }

    // Run-length codes that end rows early, skip pixels, run past a row or
    // stop the picture before its end.
    QString editStream(const Picture &p, QByteArray &b)
    {
        const int span = int(b.size()) - p.streamAt;
        if (span <= 2)
            return repeatBytes(b);
        // Codes come in pairs from the start of the stream.
        const int at = p.streamAt + 2 * below(span / 2);
        QByteArray code;
        switch (below(7)) {
        case 0: code = QByteArray("\0\0", 2); break;
        case 1: code = QByteArray("\0\1", 2); break;
        case 2:
            code = QByteArray("\0\2", 2);
            code.append(char(chance(0.3) ? 255 : below(40))).append(char(chance(0.3) ? 255 : below(30)));
            break;
        case 3: {
            const int n = 3 + below(253);
            code = QByteArray("\0", 1).append(char(n));
            for (int i = 0; i < (n + 1) / 2 + (n % 4 ? 1 : 0); ++i)
                code.append(char(m_rng()));
            break;
        }
        case 4: b[at] = char(255); return QStringLiteral(" run255@%1").arg(at);
        case 5: {
            const int n = 2 + 2 * below(8);
            b.insert(at, b.mid(at, n));
            return QStringLiteral(" stream-repeat@%1+%2").arg(at).arg(n);
        }
        default: {
            const int n = 2 + 2 * below(8);
            b.remove(at, n);
            return QStringLiteral(" stream-cut@%1+%2").arg(at).arg(n);
        }
        }
        b.insert(at, code);
        return QStringLiteral(" code%1@%2").arg(QString::fromLatin1(code.left(2).toHex())).arg(at);
    }

    std::mt19937 m_rng;
};

struct Case
{
    int group; // 0 the old faults, 1 + i good picture i and its mutants
    QString kind; // for the tally: "old fault", or the first word of a picture's name
    QString name;
    QByteArray bytes;
    const Picture *good = nullptr; // set for the unmutated pictures
};

std::vector<Picture> &goodPictures()
{
    static std::vector<Picture> all = good();
    return all;
}

// Old faults and good pictures first, then the mutants, picture by picture.
const std::vector<Case> &corpus()
{
    static const std::vector<Case> all = [] {
        std::vector<Case> all;
        const QString old = QStringLiteral("old fault");
        all.push_back({0, old, QStringLiteral("4-bit RLE using colours past its table"), rle4PastTheTable()});
        all.push_back({0, old, QStringLiteral("4-bit RLE leaving pixels unwritten"), rle4Unwritten()});
        all.push_back({0, old, QStringLiteral("8-bit RLE claiming 4096 x 4096"), rle8HugeAndEmpty()});
        all.push_back({0, old, QStringLiteral("icon hiding a 5700 x 5700 PNG"), iconHidingAHugePng()});
        all.push_back({0, old, QStringLiteral("truncated JPEG"), truncatedJpeg()});
        const std::vector<Picture> &good = goodPictures();
        for (std::size_t i = 0; i < good.size(); ++i)
            all.push_back({int(i) + 1, QStringLiteral("good"), good[i].name, good[i].bytes, &good[i]});
        Mutator mutator(13);
        for (std::size_t i = 0; i < good.size(); ++i)
            for (int m = 0; m < MutantsPerPicture; ++m) {
                QString how;
                QByteArray bytes = mutator.mutate(good[i], how);
                all.push_back({int(i) + 1, good[i].name.section(QLatin1Char(' '), 0, 0),
                               good[i].name + QLatin1Char(':') + how, bytes});
            }
        return all;
    }();
    return all;
}

// Every file that is not a mutant, and the mutants of the run spread evenly
// over all of them.
const std::vector<std::size_t> &chosen()
{
    static const std::vector<std::size_t> picked = [] {
        const std::size_t fixed = 5 + goodPictures().size();
        const std::size_t mutants = corpus().size() - fixed;
        const std::size_t wanted = g_files > 0 && std::size_t(g_files) < mutants ? std::size_t(g_files) : mutants;
        std::vector<std::size_t> picked;
        for (std::size_t i = 0; i < fixed; ++i)
            picked.push_back(i);
        for (std::size_t k = 0; k < wanted; ++k)
            picked.push_back(fixed + k * mutants / wanted);
        return picked;
    }();
    return picked;
}

bool near(QRgb a, QRgb b, int tolerance)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
            && qAbs(qBlue(a) - qBlue(b)) <= tolerance && qAbs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

// A directory of its own beside the program for each run, as the plain and
// the memcheck run may go at once.
QString backPath()
{
    static QTemporaryDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/run-XXXXXX"));
    return dir.filePath(QStringLiteral("back.bmp"));
}

} // namespace

class BackFuzzTest : public QObject
{
    Q_OBJECT

private slots:
    void everyFile_data();
    void everyFile();
    void cleanupTestCase();

private:
    std::map<QString, std::pair<int, int>> m_tally; // kind: loaded, refused
    int m_run = 0;
};

// A row for the old faults, and one for each good picture with its mutants.
void BackFuzzTest::everyFile_data()
{
    QTest::addColumn<int>("group");
    QTest::newRow("old faults") << 0;
    for (std::size_t i = 0; i < goodPictures().size(); ++i)
        QTest::newRow(qPrintable(goodPictures()[i].name)) << int(i) + 1;
}

// Nothing crashes or reads what it should not (valgrind's part); whatever
// loads is a direct-colour picture no larger than the cards need; every good
// picture shows on the back, each quadrant in its colour, at every ratio.
void BackFuzzTest::everyFile()
{
    QFETCH(int, group);
    for (std::size_t i : chosen()) {
        const Case &c = corpus()[i];
        if (c.group != group)
            continue;
        {
            QFile f(backPath());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(f.write(c.bytes), qint64(c.bytes.size()));
        }
        const QImage picture = loadBackPicture(backPath(), Largest);
        if (++m_run % 1000 == 0) {
            std::printf("backfuzz: %d files\n", m_run);
            std::fflush(stdout);
        }
        auto &[loaded, refused] = m_tally[c.kind];
        ++(picture.isNull() ? refused : loaded);
        if (!picture.isNull()) {
            QVERIFY2(picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32_Premultiplied,
                     qPrintable(c.name));
            QVERIFY2(picture.width() <= Largest.width() && picture.height() <= Largest.height(), qPrintable(c.name));
        }
        if (c.good)
            QVERIFY2(!picture.isNull(), qPrintable(c.name));
        for (qreal ratio : Ratios) {
            const QImage back = CardsLib::CardPainter::renderBack(CardSize, ratio, picture);
            QVERIFY2(!back.isNull(), qPrintable(c.name));
            if (!c.good)
                continue;
            for (int q = 0; q < 4; ++q) {
                const QPoint at(back.width() * (q % 2 ? 3 : 1) / 4, back.height() * (q / 2 ? 3 : 1) / 4);
                const QRgb shown = back.pixel(at);
                QVERIFY2(near(shown, c.good->quadrant[q], c.good->tolerance),
                         qPrintable(QStringLiteral("%1 at ratio %2, quadrant %3: %4 instead of %5")
                                            .arg(c.name).arg(ratio).arg(q)
                                            .arg(shown, 8, 16, QLatin1Char('0'))
                                            .arg(c.good->quadrant[q], 8, 16, QLatin1Char('0'))));
            }
        }
    }
}

void BackFuzzTest::cleanupTestCase()
{
    QString summary = QStringLiteral("%1 files of %2:").arg(m_run).arg(corpus().size());
    for (const auto &[kind, counts] : m_tally)
        summary += QStringLiteral(" %1 %2 loaded/%3 refused;").arg(kind).arg(counts.first).arg(counts.second);
    std::printf("backfuzz: %s\n", qPrintable(summary));
}

int main(int argc, char *argv[])
{
    // --files N is ours; the rest goes to Qt Test.
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--files" && i + 1 < argc)
            g_files = std::atol(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    QGuiApplication app(restCount, rest.data());
    // What the readers say of broken files is of no interest here.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
    BackFuzzTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, restCount, rest.data());
}

#include "tst_backfuzz.moc"
