// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The transforms a HEIF item's properties give it (clean aperture, rotation,
// mirror), read from the file's meta box in the order the item's property
// associations list them. libheif 1.15 misses a rotation or a mirror listed
// before the codec's own property, so the reader applies them itself from
// what is read here. The bytes come from outside: every size and count is
// checked against the bytes that hold it, and nothing is read past them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace heifprops {

/// A box's or an item's four-character type as the file holds it, big-endian.
constexpr std::uint32_t fourcc(const char (&s)[5])
{
    return std::uint32_t(std::uint8_t(s[0])) << 24 | std::uint32_t(std::uint8_t(s[1])) << 16 |
           std::uint32_t(std::uint8_t(s[2])) << 8 | std::uint32_t(std::uint8_t(s[3]));
}

struct Transform {
    enum Kind { Crop, Rotate, Mirror };
    Kind kind = Rotate;
    /// Rotate: quarter turns anticlockwise, 0 to 3.
    int quarterTurns = 0;
    /// Mirror: true when left and right swap (axis 1), false when top and
    /// bottom do (axis 0), as libheif and the files it writes read the axis.
    bool leftRight = false;
    /// Crop: the clean aperture's width, height and centre offset, each a
    /// fraction; the denominators are never 0.
    std::int64_t widthN = 0, widthD = 1, heightN = 0, heightD = 1;
    std::int64_t horizOffN = 0, horizOffD = 1, vertOffN = 0, vertOffD = 1;
};

struct ItemFacts {
    /// The transforms in the order they are applied.
    std::vector<Transform> transforms;
    /// The coded picture's size from its ispe property; 0 x 0 without one.
    std::uint32_t width = 0, height = 0;
    /// Whether a transform is listed before the codec's configuration
    /// (hvcC, av1C): libheif 1.15 misses those.
    bool transformBeforeCodec = false;
};

/// The properties of `item` from the bytes of a whole meta box (its header
/// included); nothing when the bytes are not a meta box whose item
/// properties can be read to their end.
std::optional<ItemFacts> readItemFacts(const std::uint8_t* meta, std::size_t size,
                                       std::uint32_t item);

/// The four-character type of `item` as the meta box's item information
/// lists it ('hvc1', 'av01', 'grid', 'iovl', ...), big-endian; 0 when the
/// item is not listed or the list cannot be read.
std::uint32_t readItemType(const std::uint8_t* meta, std::size_t size, std::uint32_t item);

/// Where the first run of an item's data lies, as the meta box's item
/// locations give it: in the file (at an offset from the file's start) or
/// in the meta box's own idat (at an offset from its body's start).
struct ItemData {
    bool inIdat = false;
    std::uint64_t offset = 0;
    /// 0 when the data runs to the end of what holds it.
    std::uint64_t length = 0;
};
std::optional<ItemData> readItemData(const std::uint8_t* meta, std::size_t size,
                                     std::uint32_t item);

/// Where the body of the meta box's idat lies within the meta box's bytes.
struct Span {
    std::size_t offset = 0, length = 0;
};
std::optional<Span> idatOf(const std::uint8_t* meta, std::size_t size);

/// The 'grid' and 'iovl' items are drawn onto a canvas of the size their
/// data declares, which need not be the item's ispe: this is that size,
/// read from the start of the item's data; nothing when the data is cut or
/// the item is of another type.
struct Size {
    std::int64_t width = 0, height = 0;
};
std::optional<Size> derivedCanvas(std::uint32_t type, const std::uint8_t* data, std::size_t size);

/// The size the picture has once the transforms are applied to a coded
/// picture of width x height; 0 x 0 when a crop leaves nothing.
Size transformedSize(const std::vector<Transform>& transforms, std::int64_t width,
                     std::int64_t height);

/// The rectangle a crop keeps of a picture of width x height, clipped to it.
struct Rect {
    std::int64_t left = 0, top = 0, width = 0, height = 0;
};
Rect cropRect(const Transform& crop, std::int64_t width, std::int64_t height);

} // namespace heifprops
