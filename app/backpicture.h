// SPDX-License-Identifier: MIT
// backpicture.h: "back.bmp" read as untrusted input and kept at card size.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The picture in the file at path, in a direct-colour format and no larger
// than `largest` device pixels (a larger one is scaled down to fit, each side
// on its own, since the card stretches it anyway). A null image when the file
// is missing, no regular readable file, cut off, too large or no picture.
QImage loadBackPicture(const QString &path, QSize largest);

// No card back needs a picture wider or higher than this; a file that claims
// or decodes to more is refused.
constexpr int LargestBackSide = 4096;
