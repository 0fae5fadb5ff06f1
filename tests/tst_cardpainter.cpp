// SPDX-License-Identifier: MIT
// tst_cardpainter.cpp: the drawn faces and backs and the images kept of them.
#include "cardwidget/cardpainter.h"

#include "cardwidget/cardcache.h"

#include <QtTest>

#include <sys/time.h>

using namespace CardsLib;

namespace {

const QSize CardSize(72, 96);

// The darkest pixel of the top-left index: the ink of the rank letter.
QColor indexInk(const QImage &img)
{
    const qreal dpr = img.devicePixelRatio();
    const QRect index = QRect(2, 3, 12, 24).intersected(QRect(QPoint(0, 0), CardSize));
    QColor darkest = Qt::white;
    for (int y = int(index.top() * dpr); y < int(index.bottom() * dpr); ++y)
        for (int x = int(index.left() * dpr); x < int(index.right() * dpr); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.lightness() < darkest.lightness())
                darkest = c;
        }
    return darkest;
}

} // namespace

class CardPainterTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { images.clear(); }
    void sizeFollowsPixelRatio_data();
    void sizeFollowsPixelRatio();
    void suitColours();
    void everyImageIsItsOwn_data();
    void everyImageIsItsOwn();
    void drawnOnWholePixels();
    void outOfRangeFacesAreBlank();
    void pictureCoversTheBack();
    void keptImagesAreTheDrawnOnes();
    void keptImagesKeepTheirAlpha();
    void cutDeckDrawsAsTheWhole();
    void diskKeepsTheDrawnImages();
    void diskFilesThatAreNotTheCardAreDrawnAgain_data();
    void diskFilesThatAreNotTheCardAreDrawnAgain();
    void diskKeepsTheLastSizesAndNothingElse();

private:
    CardPainter::Images images;
};

void CardPainterTest::sizeFollowsPixelRatio_data()
{
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<QSize>("pixels");
    QTest::newRow("1") << 1.0 << QSize(72, 96);
    QTest::newRow("1.5") << 1.5 << QSize(108, 144);
    QTest::newRow("2") << 2.0 << QSize(144, 192);
}

void CardPainterTest::sizeFollowsPixelRatio()
{
    QFETCH(qreal, dpr);
    QFETCH(QSize, pixels);
    const QImage face = images.face(12, 1, CardSize, dpr);
    const QImage back = images.back(CardSize, dpr, QImage());
    for (const QImage &pm : {face, back}) {
        QCOMPARE(pm.size(), pixels);
        QCOMPARE(pm.devicePixelRatio(), dpr);
        QCOMPARE(pm.deviceIndependentSize(), QSizeF(CardSize));
    }
    // The corners are rounded off the felt and the middle is drawn on.
    const QImage &img = face;
    QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(img.pixel(pixels.width() / 2, pixels.height() / 2)), 255);
}

// Diamonds and Hearts in red, Clubs and Spades in black, for every rank.
void CardPainterTest::suitColours()
{
    for (qreal dpr : {1.0, 2.0})
        for (int suit = 0; suit < 4; ++suit)
            for (int rank = 1; rank <= 13; ++rank) {
                const QColor ink = indexInk(CardPainter::renderFace(rank, suit, CardSize, dpr));
                const QString what = QStringLiteral("rank %1 suit %2 dpr %3: %4")
                                             .arg(rank).arg(suit).arg(dpr).arg(ink.name());
                if (suit <= 1)
                    QVERIFY2(ink.red() > 150 && ink.green() < 80 && ink.blue() < 90, qPrintable(what));
                else
                    QVERIFY2(ink.red() < 70 && ink.green() < 70 && ink.blue() < 70, qPrintable(what));
            }
}

void CardPainterTest::everyImageIsItsOwn_data()
{
    QTest::addColumn<qreal>("dpr");
    QTest::newRow("1") << 1.0;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
}

// Each of the 52 faces and the back is drawn from the deck, is more than a
// blank card, and is a picture of its own.
void CardPainterTest::everyImageIsItsOwn()
{
    QFETCH(qreal, dpr);
    QList<QImage> images;
    QStringList names;
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank) {
            images << CardPainter::renderFace(rank, suit, CardSize, dpr);
            names << QStringLiteral("rank %1 suit %2").arg(rank).arg(suit);
        }
    images << CardPainter::renderBack(CardSize, dpr, QImage());
    names << QStringLiteral("the back");
    const QImage blank = CardPainter::renderFace(0, 0, CardSize, dpr);
    for (int i = 0; i < images.size(); ++i) {
        const QImage &img = images[i];
        QCOMPARE(img.size(), CardSize * dpr);
        QVERIFY2(img != blank, qPrintable(names[i]));
        // Opaque within the edge, as the card the deck drew.
        for (QPoint at : {QPoint(2, 48), QPoint(36, 2), QPoint(69, 48), QPoint(36, 93), QPoint(36, 48)})
            QVERIFY2(qAlpha(img.pixel(at * dpr)) == 255, qPrintable(names[i]));
        for (int j = i + 1; j < images.size(); ++j)
            QVERIFY2(img != images[j], qPrintable(names[i] + QStringLiteral(" and ") + names[j]));
    }
}

// At ratio 1 a unit of the deck is a pixel: the index and the courts'
// frames start and end on whole pixels, with nothing smeared past them.
void CardPainterTest::drawnOnWholePixels()
{
    const QRgb paper = qRgb(255, 255, 255);
    for (int suit = 0; suit < 4; ++suit) {
        const QRgb ink = suit <= 1 ? qRgb(0xc8, 0x10, 0x2e) : qRgb(0x17, 0x17, 0x1c);
        for (int rank = 1; rank <= 13; ++rank) {
            const QImage img = CardPainter::renderFace(rank, suit, CardSize, 1);
            const QString what = QStringLiteral("rank %1 suit %2").arg(rank).arg(suit);
            // The index stands on rows 3..15 and the one opposite on 80..92,
            // with clean paper above and below.
            for (int x = 3; x < 34; ++x)
                for (int y : {2, 16, 79, 93})
                    QVERIFY2(img.pixel(y < 48 ? x : 71 - x, y) == paper,
                             qPrintable(what + QStringLiteral(" at (%1, %2)").arg(x).arg(y)));
            if (rank < 11)
                continue;
            // The panel's outer line, full strength along its whole length.
            for (int x = 7; x < 65; ++x)
                for (int y : {18, 77})
                    QVERIFY2(img.pixel(x, y) == ink, qPrintable(what + QStringLiteral(" frame at (%1, %2)").arg(x).arg(y)));
            for (int y = 18; y < 78; ++y)
                for (int x : {7, 64})
                    QVERIFY2(img.pixel(x, y) == ink, qPrintable(what + QStringLiteral(" frame at (%1, %2)").arg(x).arg(y)));
        }
    }
}

// A rank or suit the painter does not know draws a plain face, not a crash.
void CardPainterTest::outOfRangeFacesAreBlank()
{
    const QImage blank = CardPainter::renderFace(0, 0, CardSize, 1);
    for (auto [rank, suit] : {std::pair{14, 0}, {-1, 2}, {5, 4}, {5, -1}, {32767, -32768}}) {
        QCOMPARE(CardPainter::renderFace(rank, suit, CardSize, 1), blank);
        QCOMPARE(images.face(rank, suit, CardSize, 1).size(), CardSize);
    }
    QCOMPARE(blank.pixelColor(36, 48), QColor(Qt::white));
}

void CardPainterTest::pictureCoversTheBack()
{
    QImage picture(5, 7, QImage::Format_RGB32);
    const QColor colour(200, 120, 10);
    picture.fill(colour);
    for (qreal dpr : {1.0, 2.0}) {
        const QImage img = images.back(CardSize, dpr, picture);
        for (QPoint at : {QPoint(36, 48), QPoint(6, 6), QPoint(65, 89), QPoint(36, 3)})
            QCOMPARE(img.pixelColor(at * dpr), colour);
    }
    // Without a picture the back is our own, and not of one colour.
    const QImage own = images.back(CardSize, 1, QImage());
    QVERIFY(own.pixelColor(36, 48) != colour);
    QVERIFY(own.pixelColor(20, 30) != own.pixelColor(22, 30) || own.pixelColor(20, 30) != own.pixelColor(20, 32));
}

// Kept once drawn, and drawn alike; another face, ratio or picture is
// another image, and only the ratio last asked for is kept.
void CardPainterTest::keptImagesAreTheDrawnOnes()
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::darkRed);
    const qint64 face = images.face(7, 2, CardSize, 1.5).cacheKey();
    const qint64 back = images.back(CardSize, 1.5, QImage()).cacheKey();
    const qint64 pictured = images.back(CardSize, 1.5, picture).cacheKey();
    QCOMPARE(images.face(7, 2, CardSize, 1.5).cacheKey(), face);
    QCOMPARE(images.back(CardSize, 1.5, QImage()).cacheKey(), back);
    QCOMPARE(images.back(CardSize, 1.5, picture).cacheKey(), pictured);
    QCOMPARE(images.count(), 3);
    QVERIFY(images.face(8, 2, CardSize, 1.5).cacheKey() != face);
    QVERIFY(pictured != back);
    QCOMPARE(images.face(7, 2, CardSize, 1.5), CardPainter::renderFace(7, 2, CardSize, 1.5));
    QCOMPARE(images.back(CardSize, 1.5, QImage()), CardPainter::renderBack(CardSize, 1.5, QImage()));
    images.face(7, 2, CardSize, 2);
    QCOMPARE(images.count(), 1);
    QVERIFY(images.face(7, 2, CardSize, 1.5).cacheKey() != face);
    images.clear();
    QCOMPARE(images.count(), 0);
}

// What a 16- or 30-bit screen needs: the kept images are premultiplied ARGB
// with the faint alpha of their rounded corners, not a few levels of it.
void CardPainterTest::keptImagesKeepTheirAlpha()
{
    for (qreal dpr : {1.0, 2.0}) {
        for (const QImage &img : {images.face(1, 3, CardSize, dpr), images.back(CardSize, dpr, QImage())}) {
            QCOMPARE(img.format(), QImage::Format_ARGB32_Premultiplied);
            QSet<int> alphas;
            for (int y = 0; y < img.height() / 8; ++y)
                for (int x = 0; x < img.width() / 8; ++x)
                    alphas << qAlpha(img.pixel(x, y));
            // A corner smoothed: clear, opaque and several levels between.
            QVERIFY2(alphas.contains(0) && alphas.contains(255) && alphas.size() >= 5,
                     qPrintable(QString::number(alphas.size())));
        }
    }
}

// Each card drawn from its own document, cut from the deck, is pixel for
// pixel the card drawn from the whole deck, at the sizes a table shows.
void CardPainterTest::cutDeckDrawsAsTheWhole()
{
    const QList<QPair<QSize, qreal>> sizes = {{CardSize, 1}, {CardSize, 2}, {QSize(201, 269), 1}, {QSize(53, 71), 1.5}};
    QList<QImage> cut, whole;
    for (bool wholeDeck : {false, true}) {
        CardPainter::forgetDeck(wholeDeck);
        QList<QImage> &drawn = wholeDeck ? whole : cut;
        for (const auto &[size, dpr] : sizes) {
            for (int suit = 0; suit < 4; ++suit)
                for (int rank = 1; rank <= 13; ++rank)
                    drawn << CardPainter::renderFace(rank, suit, size, dpr);
            drawn << CardPainter::renderBack(size, dpr, QImage());
        }
    }
    CardPainter::forgetDeck();
    QCOMPARE(cut.size(), whole.size());
    for (qsizetype i = 0; i < cut.size(); ++i) {
        QVERIFY2(cut[i] == whole[i], qPrintable(QStringLiteral("image %1").arg(i)));
        QVERIFY(cut[i] != CardPainter::renderFace(0, 0, cut[i].deviceIndependentSize().toSize(), cut[i].devicePixelRatio()));
    }
}

namespace {

// A cache directory of the test's own, in the build.
QString cacheDir(const QTemporaryDir &dir)
{
    return dir.path() + QStringLiteral("/cards");
}

// The directory the cache made for a size at ratio 1, or its only one.
QString sizeDir(const QTemporaryDir &dir, QSize size = QSize())
{
    const QString end = QStringLiteral("-%1x%2@1.000").arg(size.width()).arg(size.height());
    QStringList sizes = QDir(cacheDir(dir)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (size.isValid())
        sizes = sizes.filter(QRegularExpression(QRegularExpression::escape(end) + QLatin1Char('$')));
    return sizes.size() == 1 ? cacheDir(dir) + QLatin1Char('/') + sizes.front() : QString();
}

} // namespace

// Written once the table is idle, with the size's cards not shown yet, and
// read back by the next start as drawn: the same pixels and opaque parts.
void CardPainterTest::diskKeepsTheDrawnImages()
{
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/cardcache-XXXXXX"));
    const QSize size(53, 71);
    CardPainter::Images::Kept face, back;
    {
        CardPainter::Images first;
        first.keepOnDisk(cacheDir(dir));
        face = first.keptFace(12, 1, size, 1.5);
        back = first.keptBack(size, 1.5, QImage());
        QVERIFY(!QDir(cacheDir(dir)).exists()); // nothing written before the table is idle
        first.disk()->writeAll();
    }
    QCOMPARE(QDir(sizeDir(dir)).entryList(QDir::Files).size(), 53);
    CardPainter::Images next;
    next.keepOnDisk(cacheDir(dir));
    const CardPainter::Images::Kept &read = next.keptFace(12, 1, size, 1.5);
    QCOMPARE(read.image, face.image);
    QCOMPARE(read.image.devicePixelRatio(), 1.5);
    QCOMPARE(read.lines, face.lines);
    QCOMPARE(read.columns, face.columns);
    QCOMPARE(next.keptBack(size, 1.5, QImage()).image, back.image);
    // A card this game had not shown was drawn for the next one.
    QCOMPARE(next.face(3, 3, size, 1.5), CardPainter::renderFace(3, 3, size, 1.5));

    // Read, not drawn again: a pixel changed in the file shows.
    QFile file(sizeDir(dir) + QStringLiteral("/1.argb"));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(64 + 4 * (file.size() - 64) / 8)); // a pixel about a card's middle
    const quint32 mark = 0xff123456;
    file.write(reinterpret_cast<const char *>(&mark), 4);
    file.close();
    CardPainter::Images marked;
    marked.keepOnDisk(cacheDir(dir));
    QVERIFY(marked.face(1, 0, size, 1.5) != CardPainter::renderFace(1, 0, size, 1.5));
}

void CardPainterTest::diskFilesThatAreNotTheCardAreDrawnAgain_data()
{
    QTest::addColumn<int>("at");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("cut");
    QTest::newRow("empty") << 0 << QByteArray() << true;
    QTest::newRow("header only") << 64 << QByteArray() << true;
    QTest::newRow("short by a byte") << -1 << QByteArray() << true;
    QTest::newRow("a byte too many") << -1 << QByteArray("x") << false;
    QTest::newRow("another layout") << 7 << QByteArray("\x02") << false;
    QTest::newRow("another width") << 8 << QByteArray("\x50") << false;
    QTest::newRow("another card") << 20 << QByteArray("\x05") << false;
    QTest::newRow("opaque lines outside") << 28 << QByteArray("\x7f\x7f") << false;
}

// A file cut short, grown, of another layout or size, or of another card,
// as a crash or another program may leave it: the card is drawn again.
void CardPainterTest::diskFilesThatAreNotTheCardAreDrawnAgain()
{
    QFETCH(int, at);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, cut);
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/cardcache-XXXXXX"));
    const QSize size(40, 53);
    CardPainter::Images::Kept drawn;
    {
        CardPainter::Images first;
        first.keepOnDisk(cacheDir(dir));
        drawn = first.keptFace(13, 3, size, 1);
        first.disk()->writeAll();
    }
    QFile file(sizeDir(dir) + QStringLiteral("/52.argb"));
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 end = file.size();
    if (cut)
        QVERIFY(file.resize(at < 0 ? end + at : at));
    else {
        QVERIFY(file.seek(at < 0 ? end : at));
        file.write(bytes);
    }
    file.close();
    CardPainter::Images next;
    next.keepOnDisk(cacheDir(dir));
    const CardPainter::Images::Kept &read = next.keptFace(13, 3, size, 1);
    QCOMPARE(read.image, drawn.image);
    QCOMPARE(read.lines, drawn.lines);
    QCOMPARE(read.columns, drawn.columns);
}

// A few sizes are kept, the last used; what the cache did not make stays.
void CardPainterTest::diskKeepsTheLastSizesAndNothingElse()
{
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/cardcache-XXXXXX"));
    QVERIFY(QDir().mkpath(cacheDir(dir) + QStringLiteral("/mine")));
    QFile other(cacheDir(dir) + QStringLiteral("/mine/1.argb"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    const QList<QSize> sizes = {QSize(20, 27), QSize(21, 28), QSize(22, 29), QSize(23, 31)};
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        CardPainter::Images images;
        images.keepOnDisk(cacheDir(dir));
        images.face(1, 0, sizes[i], 1);
        images.disk()->writeAll();
        // Used a minute apart, oldest first.
        const timeval used[2] = {{time_t(now - 600 + 60 * i), 0}, {time_t(now - 600 + 60 * i), 0}};
        QVERIFY(::utimes(QFile::encodeName(sizeDir(dir, sizes[i])).constData(), used) == 0);
    }
    QStringList kept = QDir(cacheDir(dir)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QCOMPARE(kept.size(), CardPainter::DiskCache::KeptSizes + 1);
    QVERIFY(kept.contains(QStringLiteral("mine")));
    QVERIFY(QFile::exists(other.fileName()));
    for (const QString &name : kept)
        QVERIFY2(name == QStringLiteral("mine") || !name.endsWith(QStringLiteral("-20x27@1.000")), qPrintable(name));
}

QTEST_MAIN(CardPainterTest)
#include "tst_cardpainter.moc"
