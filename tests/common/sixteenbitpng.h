// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 16-bit RGB PNGs with a transparency colour (a tRNS chunk), written by
// libpng the way scanners and raw converters save them, and libpng's own
// reading of them to hold a decoder against.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace octest {

/// How a fixture is laid out in the file.
struct SixteenBitPng {
    bool interlaced = false;
    /// An ICC profile to embed; none when empty.
    QByteArray icc;
};

/// Writes cornersPicture(size) at 16 bits a channel, each level's low byte
/// unlike its high one so that a reader mixing them up shows other colours,
/// with a band across the middle in the colour tRNS names, so transparent.
/// Returns path, or an empty string when libpng could not write it.
QString writeSixteenBitPng(const QString& path, const QSize& size, const SixteenBitPng& how = {});

/// The file's pixels as libpng reads them, untouched by any of its
/// transforms, taken to 8 bits a channel, those of the tRNS colour clear
/// (alpha not premultiplied; colour chunks ignored). Null when libpng cannot
/// read it or it is no 16-bit RGB PNG.
QImage libpngReading(const QString& path);

} // namespace octest
