// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bitmap files laid out as the writers of each header variant lay them out.

#include <QByteArray>
#include <cstdint>

namespace octest {

/// Little-endian numbers into b at at, growing it as needed.
void putLe16(QByteArray& b, int at, std::uint32_t v);
void putLe32(QByteArray& b, int at, std::uint32_t v);

struct BmpMasks {
    std::uint32_t r = 0, g = 0, b = 0;
};

/// A bitmap file with a header of headerSize bytes (12 for the core header,
/// 16 to 64 for OS/2 2.x, 40, 52, 56, 108 or 124), with some pixel bytes
/// after it; the colour masks go inside the header or right after it.
QByteArray bmpFile(std::uint32_t headerSize, std::uint32_t width, std::uint32_t height,
                   std::uint32_t planes, std::uint32_t bits, std::uint32_t compression = 0,
                   std::uint32_t used = 0, BmpMasks masks = {}, bool masksAfterHeader = false);

} // namespace octest
