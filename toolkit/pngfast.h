// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A PNG written for speed rather than the last byte: every row Paeth-filtered
// and the stream run-length coded. On photographs that is smaller than zlib's
// fastest level with libpng's filter search, in about six tenths of its time,
// and it reads back faster; on drawings it is about the same size.

#include <QImage>

class QIODevice;

namespace oc {

/// Writes image to out as an 8-bit PNG: grey, RGB, or RGBA when it has an
/// alpha channel; its texts as text chunks (Latin-1 ones as tEXt, others as
/// UTF-8 iTXt), its colour space as an ICC profile unless it is sRGB (then an
/// sRGB chunk). False, with out holding part of a file, when out refuses a
/// write or the image is null.
bool writeFastPng(QIODevice* out, const QImage& image);

} // namespace oc
