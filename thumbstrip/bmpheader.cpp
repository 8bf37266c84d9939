// SPDX-License-Identifier: GPL-3.0-or-later
#include "bmpheader.h"
#include "fileaccess.h"
#include <QFile>
#include <bit>
#include <limits>

namespace oc {

namespace {

constexpr qsizetype kFileHeader = 14;
// The longest header we look into (the 124-byte one) and the three colour
// masks that may follow a 40-byte header.
constexpr qsizetype kBytesNeeded = kFileHeader + 124 + 12;

constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;

/// Little-endian fields of a byte string that may end anywhere.
class Bytes {
  public:
    explicit Bytes(const QByteArray& b) : m_b(b) {}
    bool has(qsizetype offset, qsizetype width) const
    {
        return offset >= 0 && width <= m_b.size() && offset <= m_b.size() - width;
    }
    std::uint32_t u16(qsizetype at) const { return byte(at) | (byte(at + 1) << 8); }
    std::uint32_t u32(qsizetype at) const { return u16(at) | (u16(at + 2) << 16); }

  private:
    std::uint32_t byte(qsizetype at) const { return std::uint8_t(m_b[at]); }
    const QByteArray& m_b;
};

// 1 << bits, saturated to the largest signed 32-bit number.
std::int32_t colorsForBits(int bits)
{
    if (bits <= 0) return 0;
    if (bits >= 31) return std::numeric_limits<std::int32_t>::max();
    return std::int32_t(1) << bits;
}

std::int32_t positiveOrZero(std::int64_t v)
{
    return v > 0 && v <= std::numeric_limits<std::int32_t>::max() ? std::int32_t(v) : 0;
}

} // namespace

BmpHeader BmpHeader::fromBytes(const QByteArray& bytes)
{
    BmpHeader r;
    const Bytes b(bytes);
    if (!b.has(0, 2) || bytes[0] != 'B' || bytes[1] != 'M') return r;
    if (!b.has(kFileHeader, 4)) return r;
    const std::uint32_t size = b.u32(kFileHeader);
    const qsizetype h = kFileHeader;
    // A field counts only when it lies inside the header the file declares
    // and inside the bytes we were given.
    auto field = [&](qsizetype offset, qsizetype width) {
        return qsizetype(size) >= offset + width && b.has(h + offset, width);
    };

    if (size == 12) {
        // Core header: 16-bit unsigned width and height, always a full palette.
        if (field(4, 2)) r.Width = positiveOrZero(b.u16(h + 4));
        if (field(6, 2)) r.Height = positiveOrZero(b.u16(h + 6));
        if (field(8, 2)) r.Planes = std::int32_t(b.u16(h + 8));
        if (field(10, 2)) {
            const int bits = int(b.u16(h + 10));
            if (bits == 1 || bits == 4 || bits == 8 || bits == 24) r.Colors = colorsForBits(bits);
        }
        return r;
    }
    // Only the lengths that are written: any other is no header we can read.
    const bool known = (size >= 16 && size <= 64) || size == 108 || size == 124;
    if (!known) return r;

    // The OS/2 2.x header shares the info header's first 40 bytes but may stop
    // after any of its fields (what is left out counts as 0), and its width
    // and height are unsigned.
    const bool os2 = size <= 64 && size != 40 && size != 52 && size != 56;
    if (field(4, 4)) {
        const std::uint32_t w = b.u32(h + 4);
        r.Width = os2 ? positiveOrZero(w) : positiveOrZero(std::int32_t(w));
    }
    if (field(8, 4)) {
        const std::uint32_t v = b.u32(h + 8);
        // A negative height marks a bitmap stored top row first.
        const std::int64_t height = os2 ? std::int64_t(v) : std::int64_t(std::int32_t(v));
        r.Height = positiveOrZero(height < 0 ? -height : height);
    }
    if (field(12, 2)) r.Planes = std::int32_t(b.u16(h + 12));
    if (!field(14, 2)) return r;
    const int bits = int(b.u16(h + 14));
    const std::uint32_t compression = field(16, 4) ? b.u32(h + 16) : 0;
    const std::uint32_t used = field(32, 4) ? b.u32(h + 32) : 0;

    switch (bits) {
    case 1:
    case 2:
    case 4:
    case 8: {
        const std::uint32_t full = 1u << bits;
        r.Colors = std::int32_t(used > 0 && used < full ? used : full);
        break;
    }
    case 16:
    case 32:
        if (!os2 && (compression == kBitFields || compression == kAlphaBitFields)) {
            // The red, green and blue masks: inside the header from 52 bytes
            // on, right after a 40-byte one.
            if (size >= 40 && b.has(h + 40, 12)) {
                const std::uint32_t masks = b.u32(h + 40) | b.u32(h + 44) | b.u32(h + 48);
                r.Colors = colorsForBits(std::popcount(masks));
            }
        } else {
            r.Colors = colorsForBits(bits == 16 ? 15 : 24);
        }
        break;
    case 24:
        r.Colors = colorsForBits(24);
        break;
    default:
        break; // 0: compressed JPEG or PNG inside; others are not bitmaps we know
    }
    return r;
}

BmpHeader BmpHeader::read(const QString& path)
{
    QFile f;
    if (!openRegularFile(f, path)) return {};
    return fromBytes(f.read(kBytesNeeded));
}

} // namespace oc
