// SPDX-License-Identifier: GPL-3.0-or-later
#include "heifproperties.h"
#include <algorithm>
#include <cmath>

namespace heifprops {

namespace {

// A run of bytes that is read from its start and never past its end.
class Bytes {
  public:
    // The bytes are borrowed, not copied: the buffer must outlive this reader and the boxes
    // nextBox() cuts from it.
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::size_t left() const { return m_size - m_at; }
    bool ok() const { return m_ok; }
    // Reads a big-endian number of up to eight bytes: 00 00 01 02 gives 258. A read that does not
    // fit moves nothing, returns 0 and clears m_ok for good, so a caller can read several fields
    // in a row and test ok() once before using them. read(0) gives 0 and succeeds, which the
    // optional fields of iloc rely on.
    std::uint64_t read(int bytes)
    {
        if (!m_ok || left() < std::size_t(bytes)) {
            m_ok = false;
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | m_data[m_at++];
        return v;
    }
    bool skip(std::size_t n)
    {
        // Comparing n with what is left, instead of adding it to m_at, cannot wrap however large n
        // is.
        if (!m_ok || left() < n) return m_ok = false;
        m_at += n;
        return true;
    }
    const std::uint8_t* here() const { return m_data + m_at; }

  private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
    bool m_ok = true;
};

struct Box {
    std::uint32_t type = 0;
    const std::uint8_t* body = nullptr; // past the header
    std::size_t bodySize = 0;
};

// The next box in `in`; its body lies wholly inside `in`, which moves past it.
std::optional<Box> nextBox(Bytes& in)
{
    const std::size_t start = in.left();
    std::uint64_t size = in.read(4);
    Box box;
    box.type = std::uint32_t(in.read(4));
    // A size of 1 means that the real size follows the type in eight bytes, which makes the header
    // 16 bytes long instead of 8.
    if (size == 1) size = in.read(8);
    const std::size_t header = start - in.left();
    if (!in.ok()) return std::nullopt;
    if (size == 0) size = start; // to the end of what holds it
    // The size counts the header: 20 with a header of 8 leaves a body of 12. A size of 2 to 7
    // would make the subtraction below wrap to a huge body.
    if (size < header || size > start) return std::nullopt;
    box.body = in.here();
    box.bodySize = std::size_t(size) - header;
    if (!in.skip(box.bodySize)) return std::nullopt;
    return box;
}

// The boxes a meta box or one of its containers holds, up to a bound no
// real file comes near.
constexpr int kMaxChildren = 4096;

// Splits a body into its boxes, all or nothing: one box that does not fit, or stray bytes at the
// end, loses the whole list. An empty body gives an empty list, not a failure. The loop ends
// because each box takes at least the 8 bytes of its header.
std::optional<std::vector<Box>> children(const std::uint8_t* body, std::size_t size)
{
    Bytes in(body, size);
    std::vector<Box> out;
    while (in.left() > 0) {
        if (out.size() >= std::size_t(kMaxChildren)) return std::nullopt;
        const auto box = nextBox(in);
        if (!box) return std::nullopt;
        out.push_back(*box);
    }
    return out;
}

// Turns an irot, imir or clap property into a Transform; other types and bodies cut short give
// nothing. The reads run unchecked until the ok() at the end, since a failed one only yields 0.
std::optional<Transform> transformOf(const Box& p)
{
    Bytes in(p.body, p.bodySize);
    Transform t;
    if (p.type == fourcc("irot")) {
        t.kind = Transform::Rotate;
        t.quarterTurns = int(in.read(1) & 3);
    } else if (p.type == fourcc("imir")) {
        t.kind = Transform::Mirror;
        t.leftRight = (in.read(1) & 1) != 0;
    } else if (p.type == fourcc("clap")) {
        t.kind = Transform::Crop;
        // Widths and heights are unsigned, the offsets signed.
        t.widthN = std::int64_t(in.read(4));
        t.widthD = std::int64_t(in.read(4));
        t.heightN = std::int64_t(in.read(4));
        t.heightD = std::int64_t(in.read(4));
        // Going through 32 bits first keeps the sign: FF FF FF FE becomes -2, where a direct
        // widening would give 4294967294.
        t.horizOffN = std::int32_t(std::uint32_t(in.read(4)));
        t.horizOffD = std::int64_t(in.read(4));
        t.vertOffN = std::int32_t(std::uint32_t(in.read(4)));
        t.vertOffD = std::int64_t(in.read(4));
        // cropRect() divides by these four without a test of its own.
        if (t.widthD == 0 || t.heightD == 0 || t.horizOffD == 0 || t.vertOffD == 0)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!in.ok()) return std::nullopt;
    return t;
}

// The boxes the meta box holds, from the bytes of the whole meta box.
std::optional<std::vector<Box>> metaChildren(const std::uint8_t* meta, std::size_t size)
{
    if (!meta) return std::nullopt;
    Bytes whole(meta, size);
    const auto metaBox = nextBox(whole);
    if (!metaBox || metaBox->type != fourcc("meta")) return std::nullopt;
    // A full box: version and flags come before the children.
    if (metaBox->bodySize < 4) return std::nullopt;
    // The bounds come from the box's own size, so bytes that follow the meta box in the buffer are
    // ignored.
    return children(metaBox->body + 4, metaBox->bodySize - 4);
}

// Gives nothing both when the type is absent and when it occurs twice; callers cannot tell the two
// apart and treat both as unreadable.
std::optional<Box> onlyChild(const std::vector<Box>& boxes, std::uint32_t type)
{
    std::optional<Box> found;
    for (const Box& b : boxes) {
        if (b.type != type) continue;
        if (found) return std::nullopt; // two of what there is one of
        found = b;
    }
    return found;
}

} // namespace

// Walks the infe boxes inside iinf and returns the type from the first one that names the item. An
// entry that is too short is passed over, but a broken box structure ends the search with 0.
std::uint32_t readItemType(const std::uint8_t* meta, std::size_t size, std::uint32_t item)
{
    const auto inMeta = metaChildren(meta, size);
    if (!inMeta) return 0;
    const auto iinf = onlyChild(*inMeta, fourcc("iinf"));
    if (!iinf) return 0;
    Bytes in(iinf->body, iinf->bodySize);
    // Version and flags share four bytes, with the version in the top one.
    const int version = int(in.read(4) >> 24);
    in.read(version == 0 ? 2 : 4); // the count: the boxes that follow say it again
    if (!in.ok()) return 0;
    const auto entries = children(in.here(), in.left());
    if (!entries) return 0;
    for (const Box& e : *entries) {
        if (e.type != fourcc("infe")) continue;
        Bytes entry(e.body, e.bodySize);
        const int v = int(entry.read(4) >> 24);
        // Only versions 2 and 3 name a type; 0 and 1 describe files of old.
        if (v < 2) continue;
        // Version 2 holds the id in two bytes, version 3 in four; a wrong width here would shift
        // the type read below.
        const std::uint32_t id = std::uint32_t(entry.read(v == 2 ? 2 : 4));
        entry.read(2); // protection
        const std::uint32_t type = std::uint32_t(entry.read(4));
        // A failed read leaves id at 0, so without ok() a cut entry could pass for item 0.
        if (entry.ok() && id == item) return type;
    }
    return 0;
}

// Reads the iloc entries in turn until the item's own. Entries vary in length, so those before it
// must be parsed in full, and a malformed one among them fails the lookup. Only the first extent
// is returned, with no sign of whether more follow.
std::optional<ItemData> readItemData(const std::uint8_t* meta, std::size_t size, std::uint32_t item)
{
    const auto inMeta = metaChildren(meta, size);
    if (!inMeta) return std::nullopt;
    const auto iloc = onlyChild(*inMeta, fourcc("iloc"));
    if (!iloc) return std::nullopt;
    Bytes in(iloc->body, iloc->bodySize);
    const int version = int(in.read(4) >> 24);
    if (version > 2) return std::nullopt;
    const int sizes = int(in.read(1)), more = int(in.read(1));
    // Each half byte is the width of a field in bytes: sizes of 0x48 means 4-byte offsets and
    // 8-byte lengths. A width of 0 means that the field is absent and reads as 0.
    const int offsetSize = sizes >> 4, lengthSize = sizes & 15, baseSize = more >> 4;
    // Version 0 has no extent index, so its low half byte is ignored.
    const int indexSize = version >= 1 ? more & 15 : 0;
    // Other widths are refused; this also keeps each read within the eight bytes a 64-bit value
    // holds.
    for (const int n : {offsetSize, lengthSize, baseSize, indexSize})
        if (n != 0 && n != 4 && n != 8) return std::nullopt;
    const std::uint64_t items = in.read(version < 2 ? 2 : 4);
    // The count may claim billions of items. Each takes at least six bytes, so testing in.ok()
    // ends the loop soon after the data runs out.
    for (std::uint64_t i = 0; i < items && in.ok(); ++i) {
        const std::uint32_t id = std::uint32_t(in.read(version < 2 ? 2 : 4));
        // The construction method: 0 counts the offset from the file's start, 1 from the idat
        // body's. Version 0 has no such field and means the file.
        const int method = version >= 1 ? int(in.read(2) & 15) : 0;
        const std::uint64_t reference = in.read(2);
        const std::uint64_t base = in.read(baseSize);
        const std::uint64_t extents = in.read(2);
        std::optional<ItemData> first;
        if (extents > 0) {
            in.read(indexSize);
            const std::uint64_t offset = in.read(offsetSize);
            const std::uint64_t length = in.read(lengthSize);
            // Tests the sum before it is made, as base and offset can each fill 64 bits and a
            // wrapped sum would point at the wrong data.
            if (base > ~std::uint64_t(0) - offset) return std::nullopt;
            first = ItemData{method == 1, base + offset, length};
            // The other extents are passed over whole: with fields of no
            // bytes, a loop over 65,535 of them for each item would hold
            // the reader for hours on a meta box of megabytes.
            const std::uint64_t each = std::uint64_t(indexSize + offsetSize + lengthSize);
            // At most 65,534 extents of 24 bytes, so the product cannot overflow.
            if (!in.skip(std::size_t((extents - 1) * each))) return std::nullopt;
        }
        if (!in.ok()) return std::nullopt;
        if (id != item) continue;
        // Only data in this file or in the idat; data made of another
        // item's data is not followed.
        if (reference != 0 || method > 1 || !first) return std::nullopt;
        return first;
    }
    return std::nullopt;
}

std::optional<Span> idatOf(const std::uint8_t* meta, std::size_t size)
{
    const auto inMeta = metaChildren(meta, size);
    if (!inMeta) return std::nullopt;
    const auto idat = onlyChild(*inMeta, fourcc("idat"));
    if (!idat) return std::nullopt;
    // The body points into the caller's own buffer, so the difference is an offset from meta.
    return Span{std::size_t(idat->body - meta), idat->bodySize};
}

// Reads only the leading fields: 8 or 12 bytes of a grid, 14 or 18 of an iovl. The start of the
// item's data is therefore enough, and what follows is not looked at.
std::optional<Size> derivedCanvas(std::uint32_t type, const std::uint8_t* data, std::size_t size)
{
    if (!data) return std::nullopt;
    Bytes in(data, size);
    if (type == fourcc("grid")) {
        const std::uint64_t version = in.read(1), flags = in.read(1);
        in.read(2); // rows and columns, less one each
        // Flag bit 0 widens both sizes from 16 to 32 bits.
        const int field = flags & 1 ? 4 : 2;
        const std::int64_t width = std::int64_t(in.read(field)),
                           height = std::int64_t(in.read(field));
        // The version alone proves nothing: on empty data it reads as 0 too.
        if (!in.ok() || version != 0) return std::nullopt;
        return Size{width, height};
    }
    if (type == fourcc("iovl")) {
        const std::uint64_t version = in.read(1), flags = in.read(1);
        in.read(8); // the canvas's fill, four channels
        const int field = flags & 1 ? 4 : 2;
        const std::int64_t width = std::int64_t(in.read(field)),
                           height = std::int64_t(in.read(field));
        if (!in.ok() || version != 0) return std::nullopt;
        return Size{width, height};
    }
    return std::nullopt;
}

// Works in two passes: the first collects the property list (ipco) and the item's indices into it
// (ipma), the second looks the indices up. They are kept apart because ipma may come before ipco.
// Several ipma boxes add up in file order, while a second ipco makes the result empty.
std::optional<ItemFacts> readItemFacts(const std::uint8_t* meta, std::size_t size,
                                       std::uint32_t item)
{
    const auto inMeta = metaChildren(meta, size);
    if (!inMeta) return std::nullopt;
    const auto iprp = std::find_if(inMeta->begin(), inMeta->end(),
                                   [](const Box& b) { return b.type == fourcc("iprp"); });
    if (iprp == inMeta->end()) return std::nullopt;
    const auto inIprp = children(iprp->body, iprp->bodySize);
    if (!inIprp) return std::nullopt;
    std::optional<std::vector<Box>> properties;
    std::vector<std::uint32_t> associated; // 1-based indices into properties
    bool itemFound = false;
    for (const Box& b : *inIprp) {
        if (b.type == fourcc("ipco")) {
            if (properties) return std::nullopt;
            properties = children(b.body, b.bodySize);
            if (!properties) return std::nullopt;
        } else if (b.type == fourcc("ipma")) {
            Bytes in(b.body, b.bodySize);
            const std::uint64_t versionFlags = in.read(4);
            const int version = int(versionFlags >> 24);
            const bool wideIndex = (versionFlags & 1) != 0;
            const std::uint64_t entries = in.read(4);
            // Each entry takes at least three bytes: a count bounds the loop.
            if (!in.ok() || entries > in.left() / 3) return std::nullopt;
            for (std::uint64_t e = 0; e < entries; ++e) {
                const std::uint32_t id = std::uint32_t(in.read(version < 1 ? 2 : 4));
                const int count = int(in.read(1));
                for (int a = 0; a < count; ++a) {
                    const std::uint64_t v = in.read(wideIndex ? 2 : 1);
                    // The top bit marks a property as essential and is not part of the index: 0x83
                    // is property 3. Index 0 stands for no property.
                    const std::uint32_t index = std::uint32_t(v & (wideIndex ? 0x7fff : 0x7f));
                    if (id == item && index != 0) associated.push_back(index);
                }
                if (!in.ok()) return std::nullopt;
                // Set even when the entry lists no properties, so that such an item yields facts
                // without transforms and not a failure.
                if (id == item) itemFound = true;
            }
        }
    }
    if (!properties || !itemFound) return std::nullopt;
    ItemFacts facts;
    bool codecSeen = false;
    for (const std::uint32_t index : associated) {
        // Indices start at 1, so one equal to the size is still valid and names the last property.
        if (index > properties->size()) return std::nullopt;
        const Box& p = (*properties)[index - 1];
        if (p.type == fourcc("ispe")) {
            Bytes in(p.body, p.bodySize);
            in.read(4); // version and flags
            facts.width = std::uint32_t(in.read(4));
            facts.height = std::uint32_t(in.read(4));
            if (!in.ok()) return std::nullopt;
        } else if (p.type == fourcc("irot") || p.type == fourcc("imir") ||
                   p.type == fourcc("clap")) {
            const auto t = transformOf(p);
            // One unreadable transform fails the whole item, since leaving it out would show the
            // picture turned or cut wrongly.
            if (!t) return std::nullopt;
            facts.transforms.push_back(*t);
            // Transforms of an item that lists neither hvcC nor av1C set this as well.
            if (!codecSeen) facts.transformBeforeCodec = true;
        } else if (p.type == fourcc("hvcC") || p.type == fourcc("av1C")) {
            codecSeen = true;
        }
    }
    return facts;
}

Rect cropRect(const Transform& crop, std::int64_t width, std::int64_t height)
{
    // The clean aperture is centred at the picture's centre plus the offset;
    // its corners are rounded to whole pixels as other readers round them.
    const auto edge = [](std::int64_t size, double cleanSize, double offset) {
        // Pixel centres run from 0 to size - 1. For a size of 100, a clean size of 50 and no
        // offset the centre is 49.5, first is 25 and last is 74, so lo is 25, hi is 75 and 50
        // pixels remain.
        const double centre = offset + (double(size) - 1) / 2;
        const double first = std::round(centre - (cleanSize - 1) / 2);
        const double last = std::round(centre + (cleanSize - 1) / 2);
        // Clamping comes before the conversion to integers, so extreme fractions cannot overflow
        // it. An aperture wholly outside the picture ends with hi no greater than lo and a length
        // of 0.
        const double lo = std::clamp(first, 0.0, double(size));
        const double hi = std::clamp(last + 1, 0.0, double(size));
        return std::pair<std::int64_t, std::int64_t>(std::int64_t(lo),
                                                     std::int64_t(std::max(hi - lo, 0.0)));
    };
    const auto [left, w] = edge(width, double(crop.widthN) / double(crop.widthD),
                                double(crop.horizOffN) / double(crop.horizOffD));
    const auto [top, h] = edge(height, double(crop.heightN) / double(crop.heightD),
                               double(crop.vertOffN) / double(crop.vertOffD));
    // One empty side empties the whole rectangle, so callers do not meet sizes such as 50 x 0.
    if (w <= 0 || h <= 0) return {};
    return {left, top, w, h};
}

// Follows the size through the list in order, because a crop is measured on the picture as the
// earlier steps left it: 4000 x 3000 after one quarter turn is cropped as 3000 x 4000. Half turns
// and mirrors leave the size alone.
Size transformedSize(const std::vector<Transform>& transforms, std::int64_t width,
                     std::int64_t height)
{
    for (const Transform& t : transforms) {
        if (t.kind == Transform::Rotate && t.quarterTurns % 2) std::swap(width, height);
        if (t.kind == Transform::Crop) {
            const Rect r = cropRect(t, width, height);
            width = r.width;
            height = r.height;
        }
    }
    return {width, height};
}

} // namespace heifprops
