// SPDX-License-Identifier: GPL-3.0-or-later
#include "bmpfile.h"

namespace octest {

// Builds small bitmap files in memory for tests. bmpFile writes a 14-byte file header, then either
// the 12-byte header with 16-bit sizes or the first headerSize bytes of a longer one, then masks
// if asked for and 64 filler bytes. The fields go through putLe32, which splits into two putLe16
// calls; putLe16 grows the array, so a write at the current end appends.
void putLe16(QByteArray& b, int at, std::uint32_t v)
{
    if (b.size() < at + 2) b.resize(at + 2, '\0');
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}
void putLe32(QByteArray& b, int at, std::uint32_t v)
{
    putLe16(b, at, v & 0xFFFF);
    putLe16(b, at + 2, v >> 16);
}

QByteArray bmpFile(std::uint32_t headerSize, std::uint32_t width, std::uint32_t height,
                   std::uint32_t planes, std::uint32_t bits, std::uint32_t compression,
                   std::uint32_t used, BmpMasks masks, bool masksAfterHeader)
{
    QByteArray b("BM");
    putLe32(b, 2, 0);  // file size, not looked at
    putLe32(b, 6, 0);  // reserved
    putLe32(b, 10, 0); // pixel offset
    const int h = 14;
    putLe32(b, h, headerSize);
    if (headerSize == 12) {
        putLe16(b, h + 4, width);
        putLe16(b, h + 6, height);
        putLe16(b, h + 8, planes);
        putLe16(b, h + 10, bits);
    } else {
        // Filled at full length so each field has a fixed offset, then cut to headerSize: at 40
        // the masks at 40 to 51 fall away.
        QByteArray info(124, '\0');
        putLe32(info, 0, headerSize);
        putLe32(info, 4, width);
        putLe32(info, 8, height);
        putLe16(info, 12, planes);
        putLe16(info, 14, bits);
        putLe32(info, 16, compression);
        putLe32(info, 32, used);
        putLe32(info, 40, masks.r);
        putLe32(info, 44, masks.g);
        putLe32(info, 48, masks.b);
        // Drops the header size written at h above, since info starts with its own copy.
        b.resize(h);
        b += info.left(int(headerSize));
        if (masksAfterHeader) {
            putLe32(b, int(b.size()), masks.r);
            putLe32(b, int(b.size()), masks.g);
            putLe32(b, int(b.size()), masks.b);
        }
    }
    b += QByteArray(64, char(0x5A)); // palette or pixels
    return b;
}

} // namespace octest
