// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace oc {

/// The facts of a bitmap file that the thumbnail strip stores, read from the
/// file's own headers, never by decoding the picture. Every header variant
/// that is written into "BM" files is understood: the 12-byte core header, the
/// OS/2 2.x header (16 to 64 bytes), the 40-byte info header and its 52, 56,
/// 108 and 124-byte successors; a header of any other length is not read.
/// Any field that cannot be read from the bytes given (a truncated, damaged
/// or foreign file) is 0; nothing else fails.
struct BmpHeader {
    std::int32_t Width = 0;  ///< pixels
    std::int32_t Height = 0; ///< pixels; a top-down bitmap's too
    std::int32_t Planes = 0; ///< as stored (1 in every sound file)
    /// How many colours the pixel format can show: the palette's entries for
    /// 1, 2, 4 and 8 bits per pixel (fewer when the header says fewer are
    /// used); 2 to the number of colour bits otherwise (32768 for plain 16-bit,
    /// 16777216 for 24 and 32-bit, the masks' bits for bit-field formats).
    std::int32_t Colors = 0;

    static BmpHeader fromBytes(const QByteArray& bytes);
    /// Reads the start of the file at path; a file that cannot be opened gives zeros.
    static BmpHeader read(const QString& path);
};

} // namespace oc
