// SPDX-License-Identifier: MIT
// tst_backpicture.cpp: "back.bmp" beside the program, good and bad.
//
// This program is built into a directory of its own, so the back.bmp it
// lays beside itself is seen by no other test.
#include "harness.h"
#include "picturefiles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Fixture { Missing, Empty, HeaderOnly, CutInPixels, Text, Absurd, HugeIcon, CutJpeg, Directory, Fifo, SymlinkLoop, Unreadable };

const QColor PictureColor(200, 30, 160);

QString backPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/back.bmp");
}

QByteArray validBitmap()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(PictureColor);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

void make(Fixture kind)
{
    const QString path = backPath();
    const QByteArray bmp = validBitmap();
    switch (kind) {
    case Fixture::Missing: break;
    case Fixture::Empty: writeFile(path, QByteArray()); break;
    case Fixture::HeaderOnly: writeFile(path, bmp.left(54)); break;
    case Fixture::CutInPixels: writeFile(path, bmp.left(bmp.size() - 10)); break;
    case Fixture::Text: writeFile(path, "This is not a picture.\n"); break;
    case Fixture::Absurd: {
        QByteArray huge = bmp;
        qToLittleEndian<qint32>(60000, huge.data() + 18);
        qToLittleEndian<qint32>(60000, huge.data() + 22);
        writeFile(path, huge);
        break;
    }
    case Fixture::HugeIcon: writeFile(path, PictureFiles::iconHidingAHugePng()); break;
    case Fixture::CutJpeg: writeFile(path, PictureFiles::truncatedJpeg()); break;
    case Fixture::Directory: QVERIFY(std::filesystem::create_directory(path.toStdString())); break;
    case Fixture::Fifo: QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); break;
    case Fixture::SymlinkLoop: QCOMPARE(::symlink("back.bmp", QFile::encodeName(path).constData()), 0); break;
    case Fixture::Unreadable:
        writeFile(path, bmp);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0), 0);
        break;
    }
}

// Fails the run loudly instead of letting a blocked read wait for ctest's
// timeout.
class HangDetector
{
public:
    explicit HangDetector(int seconds)
        : m_thread([this, seconds] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_finished; })) {
                  std::fputs("start-up hung on back.bmp\n", stderr);
                  std::abort();
              }
          })
    {
    }
    ~HangDetector()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

// A file of mode 000 is still readable by root, so as root the game is
// started as nobody for the while. The real user changes too, since access()
// asks for it; root stays the saved user, to come back to.
class AsNobody
{
public:
    AsNobody() : m_switched(::geteuid() == 0)
    {
        if (m_switched && ::setresuid(65534, 65534, 0) != 0)
            qFatal("could not become nobody");
    }
    ~AsNobody()
    {
        if (m_switched && ::setresuid(0, 0, 0) != 0)
            qFatal("could not become root again");
    }

private:
    bool m_switched;
};

const std::vector<PictureFiles::Picture> &goodPictures()
{
    static const std::vector<PictureFiles::Picture> all = PictureFiles::good();
    return all;
}

} // namespace

Q_DECLARE_METATYPE(Fixture)

class BackPictureTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void badPicture_data();
    void badPicture();
    void goodPicture_data();
    void goodPicture();
    void everyKind_data();
    void everyKind();
    void hostilePicture_data();
    void hostilePicture();
};

void BackPictureTest::initTestCase()
{
    // Fonts, styles and platform are set up once, before any test changes user.
    TestGame warmUp;
}

void BackPictureTest::init()
{
    std::error_code ignored;
    std::filesystem::remove_all(backPath().toStdString(), ignored);
}

void BackPictureTest::cleanup()
{
    init();
}

void BackPictureTest::badPicture_data()
{
    QTest::addColumn<Fixture>("kind");
    QTest::newRow("missing") << Fixture::Missing;
    QTest::newRow("zero bytes") << Fixture::Empty;
    QTest::newRow("headers only") << Fixture::HeaderOnly;
    QTest::newRow("cut off in the pixel rows") << Fixture::CutInPixels;
    QTest::newRow("a text file") << Fixture::Text;
    QTest::newRow("header claims 60000 x 60000") << Fixture::Absurd;
    QTest::newRow("an icon that says 32 x 32 and holds 5700 x 5700") << Fixture::HugeIcon;
    QTest::newRow("a JPEG cut off") << Fixture::CutJpeg;
    QTest::newRow("a directory") << Fixture::Directory;
    QTest::newRow("a FIFO") << Fixture::Fifo;
    QTest::newRow("a symlink loop") << Fixture::SymlinkLoop;
    QTest::newRow("no read permission") << Fixture::Unreadable;
}

// Start-up goes on without a picture and without a word.
void BackPictureTest::badPicture()
{
    QFETCH(Fixture, kind);
    make(kind);
    if (QTest::currentTestFailed())
        return;

    HangDetector detector(20);
    std::unique_ptr<TestGame> g;
    if (kind == Fixture::Unreadable) {
        AsNobody nobody;
        QVERIFY(!QFileInfo(backPath()).isReadable());
        g = std::make_unique<TestGame>();
    } else {
        g = std::make_unique<TestGame>();
    }
    for (int i = 0; i <= 51; ++i)
        QVERIFY2(g->card(i)->backPicture().isNull(), qPrintable(QStringLiteral("card %1").arg(i)));
    QVERIFY(g->outside.messages.isEmpty());
    QCOMPARE(caption(g->card(24)), QStringLiteral("row7"));
    QCOMPARE(g->form.game().wishPercent(), std::int16_t(100));
}

void BackPictureTest::goodPicture_data()
{
    QTest::addColumn<bool>("throughSymlink");
    QTest::newRow("a small bitmap") << false;
    QTest::newRow("a symlink to one") << true;
}

// Cards 0 and 1 load it and every later card copies it from card 0.
void BackPictureTest::goodPicture()
{
    QFETCH(bool, throughSymlink);
    if (throughSymlink) {
        writeFile(QCoreApplication::applicationDirPath() + QStringLiteral("/real.bmp"), validBitmap());
        QCOMPARE(::symlink("real.bmp", QFile::encodeName(backPath()).constData()), 0);
    } else {
        writeFile(backPath(), validBitmap());
    }

    TestGame g;
    for (int i = 0; i <= 51; ++i) {
        const QImage &picture = g.card(i)->backPicture();
        QVERIFY2(picture.size() == QSize(8, 8), qPrintable(QStringLiteral("card %1").arg(i)));
        QCOMPARE(picture.pixelColor(3, 3), PictureColor);
    }
    // A face-down card shows it, scaled to the whole card.
    for (int i : {0, 5, 50}) {
        const QImage shown = cardImage(g.card(i));
        QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), PictureColor);
    }
    QFile::remove(QCoreApplication::applicationDirPath() + QStringLiteral("/real.bmp"));
}

void BackPictureTest::everyKind_data()
{
    QTest::addColumn<int>("index");
    const std::vector<PictureFiles::Picture> &all = goodPictures();
    for (std::size_t i = 0; i < all.size(); ++i)
        QTest::newRow(qPrintable(all[i].name)) << int(i);
}

// Every kind of picture a player may have shows on the backs of cards 0 and
// 1, which load it, and of those that copy card 0, upright.
void BackPictureTest::everyKind()
{
    QFETCH(int, index);
    const PictureFiles::Picture &picture = goodPictures()[std::size_t(index)];
    writeFile(backPath(), picture.bytes);
    TestGame g;
    for (int i : {0, 1, 30}) {
        const QImage shown = cardImage(g.card(i));
        QVERIFY2(!g.card(i)->backPicture().isNull(), qPrintable(QStringLiteral("card %1").arg(i)));
        for (int q = 0; q < 4; ++q) {
            const QPoint at(shown.width() * (q % 2 ? 3 : 1) / 4, shown.height() * (q / 2 ? 3 : 1) / 4);
            const QRgb got = shown.pixel(at), want = picture.quadrant[q];
            const int t = picture.tolerance;
            QVERIFY2(qAbs(qRed(got) - qRed(want)) <= t && qAbs(qGreen(got) - qGreen(want)) <= t
                             && qAbs(qBlue(got) - qBlue(want)) <= t,
                     qPrintable(QStringLiteral("card %1, quadrant %2: %3, not %4")
                                        .arg(i).arg(q).arg(got, 8, 16).arg(want, 8, 16)));
        }
    }
}

void BackPictureTest::hostilePicture_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QRgb>>("colours");
    QTest::addColumn<QSize>("size");
    // The runs use colours 12 to 15 of a table of six: what the table lacks
    // is black.
    QTest::newRow("4-bit RLE using colours past its table")
            << PictureFiles::rle4PastTheTable() << QList<QRgb>{qRgb(0, 0, 0)} << QSize(40, 24);
    // What the stream never reaches is colour 0; no pixel is anything but
    // the four colours of the picture.
    QTest::newRow("4-bit RLE leaving pixels unwritten")
            << PictureFiles::rle4Unwritten() << PictureFiles::palette4()
            << QSize(PictureFiles::Width, PictureFiles::Height);
    // Only the end code: all colour 0, and kept no larger than a card at
    // the finest ratio of the screens (2 at the least).
    QTest::newRow("8-bit RLE claiming 4096 x 4096, holding nothing")
            << PictureFiles::rle8HugeAndEmpty() << QList<QRgb>{qRgb(255, 0, 0)} << QSize(144, 192);
}

// Pictures that once gave pixels read past the colour table, or never
// written: every pixel now has a colour the file or the game defined.
void BackPictureTest::hostilePicture()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QRgb>, colours);
    QFETCH(QSize, size);
    writeFile(backPath(), bytes);
    TestGame g;
    for (int i : {0, 1}) {
        const QImage picture = g.card(i)->backPicture();
        QCOMPARE(picture.size(), size);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (!colours.contains(picture.pixel(x, y)))
                    QFAIL(qPrintable(QStringLiteral("card %1: pixel (%2, %3) is %4")
                                             .arg(i).arg(x).arg(y).arg(picture.pixel(x, y), 8, 16)));
    }
}

QTEST_MAIN(BackPictureTest)
#include "tst_backpicture.moc"
