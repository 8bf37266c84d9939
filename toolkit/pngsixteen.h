// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 16-bit RGB PNGs with a transparency colour (a tRNS chunk) are decoded
// through libpng: Qt 6.4's PNG reader gives their pixels in the wrong order
// (stripes of wrong colours). Every other PNG stays with Qt's reader.

#include <QImage>

class QIODevice;

namespace oc {

/// Whether the PNG on device (only peeked at) is 16-bit RGB with a tRNS
/// chunk before its pixel data.
bool isSixteenBitWithTransparentColour(QIODevice* device);

/// The picture decoded by libpng from the device's current position: 16 bits
/// a channel, the transparency colour made clear, its ICC profile as its
/// colour space. Null when the file is damaged or its pixels would take more
/// than the image reader's allocation limit.
QImage decodeSixteenBitPng(QIODevice* device);

} // namespace oc
