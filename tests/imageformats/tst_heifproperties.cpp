// SPDX-License-Identifier: GPL-3.0-or-later
// Our reader of a HEIF item's properties: the transforms in the order the
// item lists them, whichever place the codec's property takes, and nothing
// at all from a meta box that is cut or whose sizes lie.
#include "heifgrid.h"
#include "heifphoto.h"
#include "heifproperties.h"
#include "orientedphoto.h"
#include "testcase.h"
#include <QtTest>

namespace {

// Writes the lowest bytes of v, most significant first, as box fields are stored: be(4032, 4)
// gives 00 00 0f c0. Bits above the asked width are dropped, so the caller picks a width that
// holds the value, at most 8.
QByteArray be(quint64 v, int bytes)
{
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((v >> (8 * i)) & 0xff));
    return out;
}
// The size field counts its own four bytes and the four of the type as well as the body, hence the
// 8: a body of one byte makes a box of size 9. The type must be exactly four characters, or
// everything after it shifts.
QByteArray box(const char* type, const QByteArray& body)
{
    return be(quint64(body.size() + 8), 4) + type + body;
}
// Puts four zero bytes before the body, which stand for version 0 and no flags. A box that needs
// another version has to write those four bytes itself through box(), as the iloc boxes below do.
QByteArray fullBox(const char* type, const QByteArray& body)
{
    return box(type, be(0, 4) + body);
}

// The 23 bytes are filler, not a real decoder configuration. metaWith() finds this property by
// comparing whole boxes, so a list must hold this very value for item 2 to be given it.
const QByteArray kCodec = box("hvcC", QByteArray(23, '\1'));

// A meta box whose item 1 has the given properties associated in order;
// item 2 has only the codec's.
QByteArray metaWith(const QList<QByteArray>& properties)
{
    QByteArray ipco, assoc;
    for (int i = 0; i < properties.size(); ++i) {
        ipco += properties[i];
        // Property numbers count from 1, in the order of ipco. The top bit of each byte is the
        // "essential" flag and stays clear here, so one byte serves for up to 127 properties.
        assoc += char(i + 1);
    }
    // Two entries, each an item number of two bytes, a count and then the property numbers. With
    // irot, imir, codec and ispe, item 1 gets 1 2 3 4 and item 2 gets just 3. Without the codec
    // indexOf gives -1, and the number written is 0, which means no property. The order of these
    // bytes matters to damaged(), which changes one by its distance from the end.
    const QByteArray ipma =
        fullBox("ipma", be(2, 4) + be(1, 2) + char(properties.size()) + assoc + be(2, 2) + char(1) +
                            char(properties.indexOf(kCodec) + 1));
    return fullBox("meta",
                   fullBox("hdlr", QByteArray(20, '\0')) + box("iprp", box("ipco", ipco) + ipma));
}

const QByteArray kIspe = fullBox("ispe", be(4032, 4) + be(3024, 4));
// The turns are quarter turns, so 1 and 3 swap the picture's sides.
QByteArray irot(int turns)
{
    return box("irot", QByteArray(1, char(turns)));
}
QByteArray imir(int axis)
{
    return box("imir", QByteArray(1, char(axis)));
}
// Four fractions: width, height, then the horizontal and vertical offset, each with a denominator
// of 1. A negative offset goes through quint32 to keep its two's complement bits: -10 is stored as
// ff ff ff f6.
QByteArray clap(quint32 w, quint32 h, qint32 dx, qint32 dy)
{
    return box("clap", be(w, 4) + be(1, 4) + be(h, 4) + be(1, 4) + be(quint32(dx), 4) + be(1, 4) +
                           be(quint32(dy), 4) + be(1, 4));
}

// Item 1, the one metaWith() gives the listed properties, is read unless another is named. An
// empty result means the box was refused or does not have the item.
std::optional<heifprops::ItemFacts> read(const QByteArray& meta, quint32 item = 1)
{
    return heifprops::readItemFacts(reinterpret_cast<const std::uint8_t*>(meta.constData()),
                                    size_t(meta.size()), item);
}

// The transforms as text: r<turns>, m<axis>, c<width>x<height>.
QString named(const heifprops::ItemFacts& f)
{
    QStringList out;
    for (const heifprops::Transform& t : f.transforms) {
        if (t.kind == heifprops::Transform::Rotate) out << QString("r%1").arg(t.quarterTurns);
        if (t.kind == heifprops::Transform::Mirror) out << QString("m%1").arg(t.leftRight ? 1 : 0);
        if (t.kind == heifprops::Transform::Crop)
            out << QString("c%1x%2").arg(t.widthN / t.widthD).arg(t.heightN / t.heightD);
    }
    return out.join(' ');
}

} // namespace

// The tests work at two levels: on meta boxes put together byte by byte with the helpers above,
// where each field can be chosen or spoilt, and on complete files from the heifphoto helpers,
// which show that the same readers understand real ones.
class TestHeifProperties : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void inTheFilesOrder_data()
    {
        QTest::addColumn<QByteArray>("meta");
        QTest::addColumn<QString>("transforms");
        QTest::addColumn<bool>("beforeCodec");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("none") << metaWith({kCodec, kIspe}) << "" << false << QSize(4032, 3024);
        QTest::newRow("turn after the codec")
            << metaWith({kCodec, kIspe, irot(1)}) << "r1" << false << QSize(3024, 4032);
        QTest::newRow("turn and mirror before the codec")
            << metaWith({irot(3), imir(1), kCodec, kIspe}) << "r3 m1" << true << QSize(3024, 4032);
        // This row and the next end at the same 3000 x 4000, so the size alone would not tell the
        // order; the text does. Here 4032 x 3024 is cropped to 4000 x 3000 and then turned. In the
        // next it is turned to 3024 x 4032 first, and the crop is given in the turned picture's
        // sides.
        QTest::newRow("crop, then turn")
            << metaWith({kCodec, kIspe, clap(4000, 3000, 0, 0), irot(1)}) << "c4000x3000 r1"
            << false << QSize(3000, 4000);
        QTest::newRow("turn, then crop")
            << metaWith({irot(1), clap(3000, 4000, 0, 0), kCodec, kIspe}) << "r1 c3000x4000" << true
            << QSize(3000, 4000);
    }
    void inTheFilesOrder()
    {
        QFETCH(QByteArray, meta);
        QFETCH(QString, transforms);
        QFETCH(bool, beforeCodec);
        QFETCH(QSize, shown);
        const auto facts = read(meta);
        QVERIFY(facts);
        QCOMPARE(named(*facts), transforms);
        QCOMPARE(facts->transformBeforeCodec, beforeCodec);
        // The facts hold the size ispe states, before any transform; transformedSize() works out
        // the size shown from it.
        QCOMPARE(QSize(int(facts->width), int(facts->height)), QSize(4032, 3024));
        const heifprops::Size s =
            heifprops::transformedSize(facts->transforms, facts->width, facts->height);
        QCOMPARE(QSize(int(s.width), int(s.height)), shown);
        // The other item has none of item 1's transforms.
        const auto other = read(meta, 2);
        QVERIFY(other);
        QCOMPARE(named(*other), QString());
        QVERIFY(!read(meta, 3));
    }

    // The items' types and where their data lies, in files libheif wrote
    // and in grids put together around a tile libheif coded; a grid's data
    // declares its canvas.
    void itemsAndTheirData_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QSize>("canvas");
        // The tile's sides differ, so a mix-up of rows and columns or of width and height changes
        // the expected canvas: 3 x 1 tiles give 192 x 32.
        QImage tile(64, 32, QImage::Format_RGB32);
        tile.fill(Qt::blue);
        QTest::newRow("grid 2 x 2")
            << octest::heifGridBytes(tile, 2, 2) << QByteArray("grid") << QSize(128, 64);
        QTest::newRow("grid 3 x 1")
            << octest::heifGridBytes(tile, 3, 1) << QByteArray("grid") << QSize(192, 32);
        QTest::newRow("grid declaring another canvas")
            << octest::heifGridBytes(tile, 2, 2, QSize(30000, 20000)) << QByteArray("grid")
            << QSize(30000, 20000);
        // The invalid QSize() says that no canvas is to be found: a coded photo is not derived
        // from other items.
        QTest::newRow("HEVC photo")
            << octest::heifBytes(octest::HeifPhoto(octest::cornersPicture({40, 24})))
            << QByteArray("hvc1") << QSize();
        QTest::newRow("AV1 photo")
            << octest::heifBytes(
                   octest::HeifPhoto(octest::cornersPicture({40, 24}), octest::HeifCoding::Av1))
            << QByteArray("av01") << QSize();
    }
    void itemsAndTheirData()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, type);
        QFETCH(QSize, canvas);
        QVERIFY(!file.isEmpty());
        QByteArray meta;
        for (const octest::HeifBox& b : octest::heifBoxes(file))
            if (b.type == "meta") meta = file.mid(b.offset, b.size);
        QVERIFY(!meta.isEmpty());
        const auto* m = reinterpret_cast<const std::uint8_t*>(meta.constData());
        // The primary picture is item 1 in these files.
        const std::uint32_t found = heifprops::readItemType(m, size_t(meta.size()), 1);
        // The type is returned as a number, with its first character in the highest byte; be()
        // turns it back into the four characters. An item that is not listed gives 0.
        QCOMPARE(QByteArray(be(found, 4)), type);
        QCOMPARE(heifprops::readItemType(m, size_t(meta.size()), 999), 0u);
        const auto where = heifprops::readItemData(m, size_t(meta.size()), 1);
        QVERIFY(where);
        QByteArray data;
        // The offset has two possible starting points. For data in the idat it counts from the
        // start of the idat's contents, whose own place is counted from the start of the meta box,
        // so the two are added. Otherwise it counts from the start of the file.
        if (where->inIdat) {
            const auto idat = heifprops::idatOf(m, size_t(meta.size()));
            QVERIFY(idat);
            data = meta.mid(qsizetype(idat->offset + where->offset), qsizetype(where->length));
        } else {
            data = file.mid(qsizetype(where->offset), qsizetype(where->length));
        }
        QVERIFY(!data.isEmpty());
        const auto read = heifprops::derivedCanvas(
            found, reinterpret_cast<const std::uint8_t*>(data.constData()), size_t(data.size()));
        QCOMPARE(bool(read), canvas.isValid());
        // Photos end here, so the cuts below are tried on the grids alone. A grid's data takes 8
        // bytes with 16-bit sides and 12 with 32-bit ones, so fewer than 8 are too few for either.
        if (!read) return;
        QCOMPARE(QSize(int(read->width), int(read->height)), canvas);
        // Cut anywhere before its end, the size is not read.
        for (int n = 0; n < 8; ++n)
            QVERIFY(!heifprops::derivedCanvas(
                found, reinterpret_cast<const std::uint8_t*>(data.constData()), size_t(n)));
        // Cut anywhere, the meta box gives no type and no data.
        for (int n = 0; n < meta.size(); n += 7) {
            // Just the length passed shrinks while the pointer still leads to the whole box, so a
            // reader that ignored the length would find the item and fail the test.
            QCOMPARE(heifprops::readItemType(m, size_t(n), 1), 0u);
            QVERIFY(!heifprops::readItemData(m, size_t(n), 1));
        }
    }

    // Where an item's data lies: its first extent, after the base offset;
    // the other extents passed over however many there are.
    void itemLocations_data()
    {
        QTest::addColumn<QByteArray>("meta");
        QTest::addColumn<quint32>("item");
        QTest::addColumn<bool>("found");
        QTest::addColumn<bool>("inIdat");
        QTest::addColumn<quint64>("offset");
        QTest::addColumn<quint64>("length");
        // Version 1: 32-bit offsets and lengths, a 32-bit base, no index.
        QByteArray v1 = be(0x44, 1) + be(0x40, 1) + be(3, 2);
        // Item 1 lies in the file, with base 100 and extents of 5, 6 and 7 bytes at 10, 20 and 30.
        // The first extent gives the expected offset of 100 + 10 = 110 and length of 5.
        v1 += be(1, 2) + be(0, 2) + be(0, 2) + be(100, 4) + be(3, 2) + be(10, 4) + be(5, 4) +
              be(20, 4) + be(6, 4) + be(30, 4) + be(7, 4);
        // Construction method 1 places item 2 in the idat, at 4 for 8 bytes, within its 16.
        v1 += be(2, 2) + be(1, 2) + be(0, 2) + be(0, 4) + be(1, 2) + be(4, 4) + be(8, 4);
        // Data reference 1, where the others have 0, says that item 3's data is in another file,
        // so no place is given for it.
        v1 += be(3, 2) + be(0, 2) + be(1, 2) + be(0, 4) + be(1, 2) + be(0, 4) + be(9, 4);
        // 1 << 24 written in four bytes is version 1 with no flags. Version 0 has no field for the
        // construction method, so fullBox() would not do here.
        const QByteArray located = fullBox("meta", fullBox("hdlr", QByteArray(20, '\0')) +
                                                       box("iloc", be(quint64(1) << 24, 4) + v1) +
                                                       box("idat", QByteArray(16, 'd')));
        QTest::newRow("in the file, three extents")
            << located << 1u << true << false << quint64(110) << quint64(5);
        QTest::newRow("in the idat") << located << 2u << true << true << quint64(4) << quint64(8);
        QTest::newRow("in another file")
            << located << 3u << false << false << quint64(0) << quint64(0);
        QTest::newRow("not listed") << located << 4u << false << false << quint64(0) << quint64(0);
        // Fields of no bytes: 2,000 items of 65,535 extents each take 16 KB.
        QByteArray empty = be(0, 1) + be(0, 1) + be(2000, 2);
        // Each item takes 8 bytes, yet together they declare 2000 x 65,535, about 131 million
        // extents. A reader stepping through them one at a time would do that much work for a few
        // bytes, so extents without bytes must be passed over at once.
        for (int i = 1; i <= 2000; ++i)
            empty += be(quint64(i), 2) + be(0, 2) + be(0, 2) + be(65535, 2);
        const QByteArray many = fullBox("meta", fullBox("hdlr", QByteArray(20, '\0')) +
                                                    box("iloc", be(quint64(1) << 24, 4) + empty));
        QTest::newRow("the last of many items")
            << many << 2000u << true << false << quint64(0) << quint64(0);
        QTest::newRow("none of many items")
            << many << 2001u << false << false << quint64(0) << quint64(0);
    }
    void itemLocations()
    {
        QFETCH(QByteArray, meta);
        QFETCH(quint32, item);
        QFETCH(bool, found);
        QFETCH(bool, inIdat);
        QFETCH(quint64, offset);
        QFETCH(quint64, length);
        const auto* m = reinterpret_cast<const std::uint8_t*>(meta.constData());
        const auto where = heifprops::readItemData(m, size_t(meta.size()), item);
        QCOMPARE(bool(where), found);
        if (!where) return;
        QCOMPARE(where->inIdat, inIdat);
        QCOMPARE(where->offset, offset);
        QCOMPARE(where->length, length);
        if (!inIdat) return;
        const auto idat = heifprops::idatOf(m, size_t(meta.size()));
        QVERIFY(idat);
        QCOMPARE(meta.mid(qsizetype(idat->offset), qsizetype(idat->length)), QByteArray(16, 'd'));
    }

    // A clean aperture is centred on the picture, moved by its offset, and
    // never reaches past the picture's edges.
    void cropRectangles()
    {
        // Crops a picture of 100 x 80. The denominators keep the values Transform starts with; the
        // rectangles expected below are those for denominators of 1.
        const auto rect = [](quint32 w, quint32 h, qint32 dx, qint32 dy) {
            heifprops::Transform t;
            t.kind = heifprops::Transform::Crop;
            t.widthN = w;
            t.heightN = h;
            t.horizOffN = dx;
            t.vertOffN = dy;
            const heifprops::Rect r = heifprops::cropRect(t, 100, 80);
            return QRect(int(r.left), int(r.top), int(r.width), int(r.height));
        };
        QCOMPARE(rect(50, 40, 0, 0), QRect(25, 20, 50, 40));
        // Centred, the crop starts at (100 - 50) / 2 = 25 and (80 - 40) / 2 = 20. The offset moves
        // it right by 10 and up by 10, to 35 and 10.
        QCOMPARE(rect(50, 40, 10, -10), QRect(35, 10, 50, 40));
        QCOMPARE(rect(100, 80, 0, 0), QRect(0, 0, 100, 80));
        QCOMPARE(rect(500, 400, 0, 0), QRect(0, 0, 100, 80));
        // Moved wholly off the picture, the crop has nothing left, and its position must be 0 as
        // well to equal an empty QRect.
        QCOMPARE(rect(50, 40, 1000, 0), QRect());
    }

    // Every cut of a good meta box, and sizes that claim more than there is,
    // give nothing; none reads past the bytes (the sanitizer build checks).
    void damaged()
    {
        const QByteArray good = metaWith({irot(1), imir(0), kCodec, kIspe, clap(10, 10, 0, 0)});
        QVERIFY(read(good));
        for (int n = 0; n < good.size(); ++n) {
            // left() copies the bytes, so the data really ends at the cut and a read beyond it
            // leaves the copy. The cuts start with no bytes at all.
            const QByteArray cut = good.left(n);
            QVERIFY2(!read(cut), qPrintable(QString::number(n)));
        }
        QByteArray lying = good;
        // The first four bytes are the outer box's size, which now claims 100 bytes more than are
        // passed.
        lying.replace(0, 4, be(quint64(good.size()) + 100, 4));
        QVERIFY(!read(lying));
        // An association with a property that is not there.
        QByteArray beyond = metaWith({kCodec, kIspe});
        // The box ends with item 2's entry of four bytes: its number in two, its count and its one
        // property. The fifth byte from the end is thus item 1's last property number, changed
        // from 2 to 9 where ipco holds two properties.
        beyond[beyond.size() - 5] = char(9);
        QVERIFY(!read(beyond));
        QVERIFY(!heifprops::readItemFacts(nullptr, 0, 1));
    }
};

QTEST_MAIN(TestHeifProperties)
#include "tst_heifproperties.moc"
