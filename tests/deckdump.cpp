// SPDX-License-Identifier: MIT
// deckdump.cpp: writes every card the deck draws, at ratios 1, 1.5 and 2, to
// one file, so that two runs under different fonts can be compared byte for byte.
//
//   deckdump FILE with-dejavu|without-dejavu
//
// The second argument says which fonts this run should see; a run that sees
// otherwise fails, so the comparison cannot pass for the wrong reason.
#include "cardwidget/cardpainter.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: deckdump FILE with-dejavu|without-dejavu\n");
        return 2;
    }
    const bool dejavu = QFontDatabase::families().contains(QStringLiteral("DejaVu Sans"));
    if (dejavu != (args[2] == QLatin1String("with-dejavu"))) {
        std::fprintf(stderr, "deckdump: DejaVu Sans is %s to this run\n", dejavu ? "known" : "unknown");
        return 1;
    }
    QFile out(args[1]);
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    const QSize size(72, 96);
    for (qreal dpr : {1.0, 1.5, 2.0}) {
        QList<QImage> images;
        for (int suit = 0; suit < 4; ++suit)
            for (int rank = 1; rank <= 13; ++rank)
                images << CardsLib::CardPainter::renderFace(rank, suit, size, dpr);
        images << CardsLib::CardPainter::renderBack(size, dpr, QImage());
        for (const QImage &img : images)
            out.write(reinterpret_cast<const char *>(img.constBits()), img.sizeInBytes());
    }
    return 0;
}
