// SPDX-License-Identifier: GPL-3.0-or-later
#include "heifgrid.h"
#include "heifphoto.h"
#include <QtEndian>
#include <optional>

namespace octest {

namespace {

// Makes a HEIF file whose picture is a grid of equal tiles. heifGridBytes has one tile encoded as
// an ordinary file, finds its boxes with heifBoxes, takes out the decoder settings and the coded
// data, and wraps them in newly written boxes. Numbers are big-endian throughout; put16, put32,
// box and fullBox write them, while readBe and children read them. Item 1 is the grid and items 2
// onwards are the tiles, a numbering that the item list, references, properties and locations must
// share.
void put16(QByteArray& out, quint32 v)
{
    out.append(char(v >> 8)).append(char(v));
}
void put32(QByteArray& out, quint32 v)
{
    put16(out, v >> 16);
    put16(out, v & 0xffff);
}

// The size counts the box's own 8 header bytes as well as the body.
QByteArray box(const char* type, const QByteArray& body)
{
    QByteArray out;
    put32(out, quint32(8 + body.size()));
    out.append(type, 4).append(body);
    return out;
}
QByteArray fullBox(const char* type, int version, quint32 flags, const QByteArray& body)
{
    QByteArray head;
    // Version in the top byte, flags in the lower 24 bits: version 2 with flags 1 gives
    // 0x02000001.
    put32(head, (quint32(version) << 24) | flags);
    return box(type, head + body);
}

// A size of 0 reads nothing and gives 0, which itemData needs for iloc fields declared with no
// width.
quint64 readBe(const QByteArray& bytes, qint64 at, int size)
{
    quint64 v = 0;
    for (int i = 0; i < size; ++i)
        v = (v << 8) | quint8(bytes.at(at + i));
    return v;
}

// The children of the box body bytes[from, to).
QList<HeifBox> children(const QByteArray& bytes, qint64 from, qint64 to)
{
    QList<HeifBox> out;
    for (qint64 at = from; at + 8 <= to;) {
        const qint64 size = qint64(readBe(bytes, at, 4));
        // Stops at a size too small for a header or running past the end, keeping the boxes found
        // so far; a size of 0 would otherwise loop for ever.
        if (size < 8 || at + size > to) break;
        out.append({bytes.mid(at + 4, 4), at, size});
        at += size;
    }
    return out;
}

std::optional<HeifBox> find(const QList<HeifBox>& boxes, const char* type)
{
    for (const HeifBox& b : boxes)
        if (b.type == type) return b;
    return std::nullopt;
}

// The coded data of the item libheif numbered 1 (its primary picture): iloc's
// first extent for it.
QByteArray itemData(const QByteArray& file, const HeifBox& iloc, quint32 item)
{
    // Skips the box's size and type, so at is on the version byte.
    qint64 at = iloc.offset + 8;
    const int version = quint8(file.at(at));
    at += 4;
    // Each half byte gives a field's width in bytes: 0x44 means 4-byte offsets and 4-byte lengths.
    const int offsetSize = quint8(file.at(at)) >> 4, lengthSize = quint8(file.at(at)) & 15;
    const int baseSize = quint8(file.at(at + 1)) >> 4;
    // The index width is defined from version 1 on; in version 0 those bits are reserved.
    const int indexSize = version > 0 ? quint8(file.at(at + 1)) & 15 : 0;
    at += 2;
    const int idSize = version < 2 ? 2 : 4;
    const quint64 count = readBe(file, at, idSize);
    at += idSize;
    // Entries vary in length, so each field has to be stepped over even for items not asked for.
    for (quint64 i = 0; i < count; ++i) {
        const quint64 id = readBe(file, at, idSize);
        at += idSize;
        if (version > 0) at += 2; // construction method
        at += 2;                  // data reference
        const quint64 base = readBe(file, at, baseSize);
        at += baseSize;
        const quint64 extents = readBe(file, at, 2);
        at += 2;
        for (quint64 e = 0; e < extents; ++e) {
            at += indexSize;
            const quint64 offset = readBe(file, at, offsetSize);
            at += offsetSize;
            const quint64 length = readBe(file, at, lengthSize);
            at += lengthSize;
            if (id == item && e == 0) return file.mid(qint64(base + offset), qint64(length));
        }
    }
    return {};
}

} // namespace

// Gives one flat list: the top level, then the children of meta, iprp and ipco, as far as each is
// found. Offsets count from the start of the file at every level, so callers can cut a box
// straight out of it.
QList<HeifBox> heifBoxes(const QByteArray& file)
{
    QList<HeifBox> all = children(file, 0, file.size());
    const auto meta = find(all, "meta");
    if (!meta) return all;
    // meta carries version and flags after its 8-byte header, hence 12; iprp and ipco have none,
    // hence 8.
    const QList<HeifBox> inMeta = children(file, meta->offset + 12, meta->offset + meta->size);
    all += inMeta;
    if (const auto iprp = find(inMeta, "iprp")) {
        const QList<HeifBox> inIprp = children(file, iprp->offset + 8, iprp->offset + iprp->size);
        all += inIprp;
        if (const auto ipco = find(inIprp, "ipco"))
            all += children(file, ipco->offset + 8, ipco->offset + ipco->size);
    }
    return all;
}

QByteArray heifGridBytes(const QImage& tile, int across, int down, QSize canvas)
{
    const QByteArray single = heifBytes(HeifPhoto(tile));
    // Item numbers are 16-bit here: 65534 tiles take 2 to 65535, after the grid's 1.
    if (single.isEmpty() || across < 1 || down < 1 || across * down > 65534) return {};
    const QList<HeifBox> boxes = heifBoxes(single);
    const auto hvcC = find(boxes, "hvcC");
    const auto iloc = find(boxes, "iloc");
    if (!hvcC || !iloc) return {};
    const QByteArray coded = itemData(single, *iloc, 1);
    if (coded.isEmpty()) return {};
    const quint32 tiles = quint32(across * down);
    const quint32 width = quint32(tile.width() * across), height = quint32(tile.height() * down);

    QByteArray ftypBody("heic", 4);
    put32(ftypBody, 0);
    ftypBody.append("mif1heic", 8);
    const QByteArray ftyp = box("ftyp", ftypBody);

    QByteArray hdlrBody;
    put32(hdlrBody, 0);
    hdlrBody.append("pict", 4);
    // Twelve reserved bytes and the NUL of an empty name.
    hdlrBody.append(QByteArray(13, '\0'));
    QByteArray pitmBody;
    put16(pitmBody, 1);

    QByteArray infos;
    put16(infos, 1 + tiles);
    const auto infe = [](quint32 id, const char* type, quint32 flags) {
        QByteArray b;
        put16(b, id);
        put16(b, 0);
        b.append(type, 4).append('\0');
        return fullBox("infe", 2, flags, b);
    };
    infos += infe(1, "grid", 0);
    for (quint32 t = 0; t < tiles; ++t)
        infos += infe(2 + t, "hvc1", 1); // hidden: only the grid is shown

    // The grid item refers to its tiles in order, row by row from the top left.
    QByteArray dimg;
    put16(dimg, 1);
    put16(dimg, tiles);
    for (quint32 t = 0; t < tiles; ++t)
        put16(dimg, 2 + t);
    const QByteArray iref = fullBox("iref", 0, 0, box("dimg", dimg));

    QByteArray ispeTile, ispeGrid;
    put32(ispeTile, quint32(tile.width()));
    put32(ispeTile, quint32(tile.height()));
    put32(ispeGrid, width);
    put32(ispeGrid, height);
    // Positions in ipco count from 1 and are used below: the decoder settings are 1, the tile's
    // size 2 and the grid's size 3.
    const QByteArray ipco =
        box("ipco", single.mid(hvcC->offset, hvcC->size) + fullBox("ispe", 0, 0, ispeTile) +
                        fullBox("ispe", 0, 0, ispeGrid));
    QByteArray ipmaBody;
    put32(ipmaBody, 1 + tiles);
    put16(ipmaBody, 1);
    // One property for the grid item, number 3.
    ipmaBody.append(char(1)).append(char(3));
    for (quint32 t = 0; t < tiles; ++t) {
        put16(ipmaBody, 2 + t);
        // Two properties for each tile: 0x81 is number 1 with the top bit marking it essential,
        // then number 2, the tile's size.
        ipmaBody.append(char(2)).append(char(0x81)).append(char(2));
    }
    const QByteArray iprp = box("iprp", ipco + fullBox("ipma", 0, 0, ipmaBody));

    // The grid's own data: version, flags (16-bit sizes), rows - 1, columns - 1, size.
    QByteArray grid;
    // Rows and columns are stored less one: 3 across and 2 down gives the bytes 0, 0, 1, 2.
    grid.append('\0').append('\0').append(char(down - 1)).append(char(across - 1));
    // A given canvas changes only the output size in the grid's data; the tiles stay whole.
    const quint32 canvasWidth = canvas.isValid() ? quint32(canvas.width()) : width;
    const quint32 canvasHeight = canvas.isValid() ? quint32(canvas.height()) : height;
    // The flags above choose 16-bit sizes, so a larger canvas cannot be written.
    if (canvasWidth > 0xffff || canvasHeight > 0xffff) return {};
    put16(grid, canvasWidth);
    put16(grid, canvasHeight);

    // iloc with 32-bit offsets and lengths, no base offset; the offsets are
    // known once everything before the data is.
    const auto ilocFor = [&](quint32 dataStart) {
        QByteArray b;
        b.append(char(0x44)).append('\0');
        put16(b, 1 + tiles);
        const auto entry = [&](quint32 id, quint32 offset, quint32 length) {
            put16(b, id);
            put16(b, 0);
            put16(b, 1);
            put32(b, offset);
            put32(b, length);
        };
        entry(1, dataStart, quint32(grid.size()));
        // Every tile points at the same coded bytes, so mdat holds them once however many tiles
        // there are.
        for (quint32 t = 0; t < tiles; ++t)
            entry(2 + t, dataStart + quint32(grid.size()), quint32(coded.size()));
        return fullBox("iloc", 0, 0, b);
    };
    const auto metaFor = [&](quint32 dataStart) {
        return fullBox("meta", 0, 0,
                       fullBox("hdlr", 0, 0, hdlrBody) + fullBox("pitm", 0, 0, pitmBody) +
                           ilocFor(dataStart) + fullBox("iinf", 0, 0, infos) + iref + iprp);
    };
    // The offsets have a fixed width, so meta is as long with 0 as with the real start and can be
    // measured first. The 8 is mdat's header, which puts the start on the grid's first byte.
    const qint64 before = ftyp.size() + metaFor(0).size() + 8;
    return ftyp + metaFor(quint32(before)) + box("mdat", grid + coded);
}

} // namespace octest
