// SPDX-License-Identifier: MIT
// tst_backpicture.cpp: "back.bmp" beside the program, good and bad.
//
// This program is built into a directory of its own, so the back.bmp it
// lays beside itself is seen by no other test.
#include "harness.h"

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

enum class Fixture { Missing, Empty, HeaderOnly, CutInPixels, Text, Absurd, Directory, Fifo, SymlinkLoop, Unreadable };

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
};

void BackPictureTest::initTestCase()
{
    // Fonts, styles and platform are set up once, before any test changes user.
    Game warmUp;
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
    std::unique_ptr<Game> g;
    if (kind == Fixture::Unreadable) {
        AsNobody nobody;
        QVERIFY(!QFileInfo(backPath()).isReadable());
        g = std::make_unique<Game>();
    } else {
        g = std::make_unique<Game>();
    }
    for (int i = 0; i <= 51; ++i)
        QVERIFY2(g->card(i)->BackPicture().isNull(), qPrintable(QStringLiteral("card %1").arg(i)));
    QVERIFY(g->outside.messages.isEmpty());
    QCOMPARE(g->card(24)->Caption(), QStringLiteral("row7"));
    QCOMPARE(g->form.WishPercent, std::int16_t(100));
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

    Game g;
    for (int i = 0; i <= 51; ++i) {
        const QImage &picture = g.card(i)->BackPicture();
        QVERIFY2(picture.size() == QSize(8, 8), qPrintable(QStringLiteral("card %1").arg(i)));
        QCOMPARE(picture.pixelColor(3, 3), PictureColor);
    }
    // A face-down card shows it, scaled to the whole card.
    for (int i : {0, 5, 50}) {
        const QImage shown = g.card(i)->grab().toImage();
        QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), PictureColor);
    }
    QFile::remove(QCoreApplication::applicationDirPath() + QStringLiteral("/real.bmp"));
}

QTEST_MAIN(BackPictureTest)
#include "tst_backpicture.moc"
