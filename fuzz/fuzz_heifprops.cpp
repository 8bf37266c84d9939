// SPDX-License-Identifier: GPL-3.0-or-later
// The HEIF reader's own reading of an item's properties, given any bytes as
// the meta box (the first byte names the item): it reads nothing past the
// bytes (the address sanitizer sees to that), nothing past the meta box's
// own end, gives nothing for a meta box cut short, and what it gives is
// sound: quarter turns from 0 to 3, no fraction over 0, and a transformed
// size that never grows a picture. A crop keeps a part of the picture. The
// same holds for an item's type, where its data lies and the meta box's
// idat; and the bytes read as a grid's or an overlay's data give a canvas
// from their first bytes alone.
#include "fuzzsupport.h"
#include "heifproperties.h"
#include <QtEndian>
#include <algorithm>

using ocfuzz::check;

namespace {

bool sameTransform(const heifprops::Transform& a, const heifprops::Transform& b)
{
    return a.kind == b.kind && a.quarterTurns == b.quarterTurns && a.leftRight == b.leftRight &&
           a.widthN == b.widthN && a.widthD == b.widthD && a.heightN == b.heightN &&
           a.heightD == b.heightD && a.horizOffN == b.horizOffN && a.horizOffD == b.horizOffD &&
           a.vertOffN == b.vertOffN && a.vertOffD == b.vertOffD;
}

bool same(const std::optional<heifprops::ItemFacts>& a,
          const std::optional<heifprops::ItemFacts>& b)
{
    if (bool(a) != bool(b)) return false;
    if (!a) return true;
    return a->width == b->width && a->height == b->height &&
           a->transformBeforeCodec == b->transformBeforeCodec &&
           std::equal(a->transforms.begin(), a->transforms.end(), b->transforms.begin(),
                      b->transforms.end(), sameTransform);
}

// The first box's length as its header gives it; 0 when it runs to the end
// of what holds it or the header is cut.
std::uint64_t declaredLength(const std::uint8_t* data, std::size_t size)
{
    if (size < 8) return 0;
    const std::uint64_t length = qFromBigEndian<quint32>(data);
    if (length != 1) return length;
    return size < 16 ? 0 : qFromBigEndian<quint64>(data + 8);
}

// The sizes a transform list is applied to: the item's own, and a few that
// make a crop's rounding and clipping show.
void checkSizes(const heifprops::ItemFacts& facts, std::int64_t width, std::int64_t height)
{
    const heifprops::Size s = heifprops::transformedSize(facts.transforms, width, height);
    check(s.width >= 0 && s.height >= 0, "a negative transformed size");
    // Sides of up to 32 bits each: their products fit 64 unsigned bits.
    check(std::uint64_t(s.width) * std::uint64_t(s.height) <=
              std::uint64_t(width) * std::uint64_t(height),
          "a transform that grows the picture");
    const bool cropped =
        std::any_of(facts.transforms.begin(), facts.transforms.end(),
                    [](const auto& t) { return t.kind == heifprops::Transform::Crop; });
    if (!cropped)
        check((s.width == width && s.height == height) || (s.width == height && s.height == width),
              "a size changed by turns and mirrors alone");
    // Each crop within the picture it is applied to, as the reader applies them.
    std::int64_t w = width, h = height;
    for (const heifprops::Transform& t : facts.transforms) {
        if (t.kind == heifprops::Transform::Rotate && t.quarterTurns % 2) std::swap(w, h);
        if (t.kind != heifprops::Transform::Crop) continue;
        const heifprops::Rect r = heifprops::cropRect(t, w, h);
        check(r.width >= 0 && r.height >= 0, "a crop of negative size");
        if (r.width > 0 && r.height > 0)
            check(r.left >= 0 && r.top >= 0 && r.left + r.width <= w && r.top + r.height <= h,
                  "a crop reaching past the picture");
        else
            check(r.width == 0 && r.height == 0, "a crop empty on one side only");
        w = r.width;
        h = r.height;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const std::uint32_t item = data[0];
    const std::uint8_t* meta = data + 1;
    const std::size_t length = size - 1;
    const auto facts = heifprops::readItemFacts(meta, length, item);

    const std::uint32_t type = heifprops::readItemType(meta, length, item);
    const auto where = heifprops::readItemData(meta, length, item);
    const auto idat = heifprops::idatOf(meta, length);
    if (idat)
        check(idat->offset <= length && idat->length <= length - idat->offset,
              "an idat reaching past the meta box");

    const std::uint64_t declared = declaredLength(meta, length);
    if (declared >= 8 && declared <= length) {
        // What follows the meta box is none of its business...
        const std::size_t own = std::size_t(declared);
        check(same(facts, heifprops::readItemFacts(meta, own, item)),
              "bytes past the meta box that change what it says");
        check(type == heifprops::readItemType(meta, own, item),
              "bytes past the meta box that change an item's type");
        const auto ownWhere = heifprops::readItemData(meta, own, item);
        check(bool(where) == bool(ownWhere) && (!where || (where->inIdat == ownWhere->inIdat &&
                                                           where->offset == ownWhere->offset &&
                                                           where->length == ownWhere->length)),
              "bytes past the meta box that move an item's data");
        // ...and a meta box cut short says nothing.
        check(!heifprops::readItemFacts(meta, own - 1, item), "facts from a meta box cut short");
        check(heifprops::readItemType(meta, own - 1, item) == 0,
              "a type from a meta box cut short");
        check(!heifprops::readItemData(meta, own - 1, item), "data from a meta box cut short");
        check(!heifprops::idatOf(meta, own - 1), "an idat from a meta box cut short");
    }

    // The bytes as a grid's or an overlay's data: the canvas comes from its
    // first bytes, whatever follows, and not at all from fewer.
    for (const std::uint32_t derived : {heifprops::fourcc("grid"), heifprops::fourcc("iovl")}) {
        const auto canvas = heifprops::derivedCanvas(derived, meta, length);
        if (!canvas) continue;
        check(canvas->width >= 0 && canvas->height >= 0 && canvas->width <= 0xffffffffLL &&
                  canvas->height <= 0xffffffffLL,
              "a canvas side past 32 bits");
        const std::size_t needed =
            (derived == heifprops::fourcc("grid") ? 4 : 10) + (length > 1 && (meta[1] & 1) ? 8 : 4);
        check(length >= needed, "a canvas read from fewer bytes than it takes");
        const auto again = heifprops::derivedCanvas(derived, meta, needed);
        check(again && again->width == canvas->width && again->height == canvas->height,
              "a canvas that depends on the bytes after it");
        check(!heifprops::derivedCanvas(derived, meta, needed - 1), "a canvas from cut data");
    }
    check(!heifprops::derivedCanvas(heifprops::fourcc("hvc1"), meta, length),
          "a canvas for a coded picture");
    if (!facts) return 0;

    for (const heifprops::Transform& t : facts->transforms) {
        check(t.quarterTurns >= 0 && t.quarterTurns <= 3, "a turn of more than three quarters");
        check(t.widthD != 0 && t.heightD != 0 && t.horizOffD != 0 && t.vertOffD != 0,
              "a fraction over 0");
        check(t.widthN >= 0 && t.heightN >= 0, "a crop of negative width or height");
    }
    check(!facts->transformBeforeCodec || !facts->transforms.empty(),
          "a transform before the codec where there is none");

    if (facts->width > 0 && facts->height > 0) checkSizes(*facts, facts->width, facts->height);
    checkSizes(*facts, 1, 1);
    checkSizes(*facts, 7, 3);
    checkSizes(*facts, 4032, 3024);
    return 0;
}
