// SPDX-License-Identifier: GPL-3.0-or-later
#include "heifproperties.h"
#include <algorithm>
#include <cmath>

namespace heifprops {

namespace {

// A run of bytes that is read from its start and never past its end.
class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::size_t left() const { return m_size - m_at; }
    bool ok() const { return m_ok; }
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

constexpr std::uint32_t fourcc(const char (&s)[5])
{
    return std::uint32_t(std::uint8_t(s[0])) << 24 | std::uint32_t(std::uint8_t(s[1])) << 16 |
           std::uint32_t(std::uint8_t(s[2])) << 8 | std::uint32_t(std::uint8_t(s[3]));
}

// The next box in `in`; its body lies wholly inside `in`, which moves past it.
std::optional<Box> nextBox(Bytes& in)
{
    const std::size_t start = in.left();
    std::uint64_t size = in.read(4);
    Box box;
    box.type = std::uint32_t(in.read(4));
    if (size == 1) size = in.read(8);
    const std::size_t header = start - in.left();
    if (!in.ok()) return std::nullopt;
    if (size == 0) size = start; // to the end of what holds it
    if (size < header || size > start) return std::nullopt;
    box.body = in.here();
    box.bodySize = std::size_t(size) - header;
    if (!in.skip(box.bodySize)) return std::nullopt;
    return box;
}

// The boxes a meta box or one of its containers holds, up to a bound no
// real file comes near.
constexpr int kMaxChildren = 4096;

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
        t.horizOffN = std::int32_t(std::uint32_t(in.read(4)));
        t.horizOffD = std::int64_t(in.read(4));
        t.vertOffN = std::int32_t(std::uint32_t(in.read(4)));
        t.vertOffD = std::int64_t(in.read(4));
        if (t.widthD == 0 || t.heightD == 0 || t.horizOffD == 0 || t.vertOffD == 0)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!in.ok()) return std::nullopt;
    return t;
}

} // namespace

std::optional<ItemFacts> readItemFacts(const std::uint8_t* meta, std::size_t size,
                                       std::uint32_t item)
{
    if (!meta) return std::nullopt;
    Bytes whole(meta, size);
    const auto metaBox = nextBox(whole);
    if (!metaBox || metaBox->type != fourcc("meta")) return std::nullopt;
    // A full box: version and flags come before the children.
    if (metaBox->bodySize < 4) return std::nullopt;
    const auto inMeta = children(metaBox->body + 4, metaBox->bodySize - 4);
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
                    const std::uint32_t index = std::uint32_t(v & (wideIndex ? 0x7fff : 0x7f));
                    if (id == item && index != 0) associated.push_back(index);
                }
                if (!in.ok()) return std::nullopt;
                if (id == item) itemFound = true;
            }
        }
    }
    if (!properties || !itemFound) return std::nullopt;
    ItemFacts facts;
    bool codecSeen = false;
    for (const std::uint32_t index : associated) {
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
            if (!t) return std::nullopt;
            facts.transforms.push_back(*t);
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
        const double centre = offset + (double(size) - 1) / 2;
        const double first = std::round(centre - (cleanSize - 1) / 2);
        const double last = std::round(centre + (cleanSize - 1) / 2);
        const double lo = std::clamp(first, 0.0, double(size));
        const double hi = std::clamp(last + 1, 0.0, double(size));
        return std::pair<std::int64_t, std::int64_t>(std::int64_t(lo),
                                                     std::int64_t(std::max(hi - lo, 0.0)));
    };
    const auto [left, w] = edge(width, double(crop.widthN) / double(crop.widthD),
                                double(crop.horizOffN) / double(crop.horizOffD));
    const auto [top, h] = edge(height, double(crop.heightN) / double(crop.heightD),
                               double(crop.vertOffN) / double(crop.vertOffD));
    if (w <= 0 || h <= 0) return {};
    return {left, top, w, h};
}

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
