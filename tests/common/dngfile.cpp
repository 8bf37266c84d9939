// SPDX-License-Identifier: GPL-3.0-or-later
#include "dngfile.h"
#include "testsupport.h"
#include <QtEndian>
#include <algorithm>
#include <vector>

namespace octest {

namespace {

// Builds a little-endian TIFF-style file in memory: header, three directories, then the pixel
// data. The helpers turn values into Entry records, directoryLength measures a set of them and
// directory writes it out. dngBytes makes each directory twice, first with zero offsets to learn
// the lengths and then with the real ones, so an entry's size must never depend on the offset it
// holds. The order in which the offsets are computed must match the order in which the parts are
// appended.
enum Type : quint16 { Byte = 1, Ascii = 2, Short = 3, Long = 4, Rational = 5, SRational = 10 };

// One directory entry before it is placed. count is the number of values, not bytes: three
// rationals have count 3 and 24 bytes of value. value is already little-endian and unpadded.
struct Entry {
    quint16 tag;
    quint16 type;
    quint32 count;
    QByteArray value;
};

QByteArray le16(quint16 v)
{
    QByteArray b(2, 0);
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray le32(quint32 v)
{
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}

Entry shorts(quint16 tag, std::initializer_list<quint16> values)
{
    QByteArray b;
    for (quint16 v : values)
        b += le16(v);
    return {tag, Short, quint32(values.size()), b};
}
Entry longs(quint16 tag, std::initializer_list<quint32> values)
{
    QByteArray b;
    for (quint32 v : values)
        b += le32(v);
    return {tag, Long, quint32(values.size()), b};
}
Entry bytes(quint16 tag, std::initializer_list<quint8> values)
{
    QByteArray b;
    for (quint8 v : values)
        b += char(v);
    return {tag, Byte, quint32(values.size()), b};
}
// The closing NUL belongs to the value and is counted, so an 11-letter text has count 12.
Entry ascii(quint16 tag, const QByteArray& text)
{
    return {tag, Ascii, quint32(text.size() + 1), text + '\0'};
}
// The type is passed in because signed and unsigned rationals share one layout, two 32-bit numbers
// each; the cast keeps a negative number's bits.
Entry rationals(quint16 tag, Type type, std::initializer_list<std::pair<qint32, qint32>> values)
{
    QByteArray b;
    for (const auto& [n, d] : values)
        b += le32(quint32(n)) + le32(quint32(d));
    return {tag, quint16(type), quint32(values.size()), b};
}

// A directory's length with the values that do not fit into their entries.
qint64 directoryLength(const std::vector<Entry>& entries)
{
    // Two bytes for the entry count, 12 for each entry and 4 for the next directory's offset. The
    // preview directory has 11 entries and one 6-byte value that does not fit: 2 + 132 + 4 + 6 =
    // 144.
    qint64 n = 2 + 12 * qint64(entries.size()) + 4;
    for (const Entry& e : entries)
        if (e.value.size() > 4) n += e.value.size() + (e.value.size() & 1);
    return n;
}

// Writes the entries for a directory that will stand at file position at. Values longer than four
// bytes are collected behind the table and their entries hold the file position instead. The
// padding and the sizes must agree with directoryLength, or every later offset is wrong.
QByteArray directory(std::vector<Entry> entries, quint32 at)
{
    // TIFF wants the entries in ascending tag order, so callers may list them in any order.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    QByteArray head = le16(quint16(entries.size()));
    QByteArray overflow;
    quint32 overflowAt = at + 2 + 12 * quint32(entries.size()) + 4;
    for (const Entry& e : entries) {
        head += le16(e.tag) + le16(e.type) + le32(e.count);
        if (e.value.size() <= 4) {
            // Short values sit in the entry itself, at its low end: a single 16-bit number takes
            // the first two bytes and zeros fill the rest.
            head += e.value + QByteArray(4 - e.value.size(), '\0');
        } else {
            head += le32(overflowAt + quint32(overflow.size()));
            overflow += e.value;
            // Keeps the next value on an even distance from the start of the overflow.
            if (e.value.size() & 1) overflow += '\0';
        }
    }
    head += le32(0); // no next directory
    return head + overflow;
}

QByteArray rgbBytes(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray out;
    // Copied row by row because QImage pads its lines to four bytes: a row 17 pixels wide has 51
    // bytes of colour but takes 52.
    for (int y = 0; y < rgb.height(); ++y)
        out.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    return out;
}

} // namespace

QByteArray dngBytes(const DngPhoto& photo)
{
    QImage first = photo.firstThumbnail;
    if (first.isNull()) {
        first = QImage(16, 12, QImage::Format_RGB32);
        first.fill(Qt::magenta);
    }
    const QByteArray firstData = rgbBytes(first);
    QByteArray sensorData;
    sensorData.reserve(qsizetype(photo.sensor.width()) * photo.sensor.height() * 2);
    // A repeating pattern from 256 to 1279, within 12 bits though stored in 16: at x = 1, y = 1 it
    // is 256 + 20 = 276.
    for (int y = 0; y < photo.sensor.height(); ++y)
        for (int x = 0; x < photo.sensor.width(); ++x)
            sensorData += le16(quint16(256 + ((x * 7 + y * 13) & 1023)));
    const QByteArray previewData =
        photo.previewAsJpeg ? jpegBytes(photo.preview) : rgbBytes(photo.preview);
    // A claimed size changes only the numbers in the preview directory; the pixel data and its
    // byte count stay those of the real preview.
    const QSize previewSize =
        photo.claimedPreviewSize.isValid() ? photo.claimedPreviewSize : photo.preview.size();

    // The directories' lengths do not depend on the offsets they hold.
    struct Offsets {
        quint32 raw = 0, preview = 0, firstData = 0, sensorData = 0, previewData = 0;
    };
    // Captures the pictures and data by reference, so only the offsets differ between the
    // measuring and the writing call.
    const auto firstDir = [&](const Offsets& o) {
        return std::vector<Entry>{
            longs(254, {1}),
            longs(256, {quint32(first.width())}),
            longs(257, {quint32(first.height())}),
            shorts(258, {8, 8, 8}),
            shorts(259, {1}),
            shorts(262, {2}),
            ascii(271, "Ocellan"),
            ascii(272, "Test Camera"),
            longs(273, {o.firstData}),
            shorts(274, {quint16(photo.orientation)}),
            shorts(277, {3}),
            longs(278, {quint32(first.height())}),
            longs(279, {quint32(firstData.size())}),
            shorts(284, {1}),
            longs(330, {o.raw, o.preview}),
            bytes(50706, {1, 4, 0, 0}),
            bytes(50707, {1, 1, 0, 0}),
            ascii(50708, "Ocellan Test Camera"),
            rationals(50721, SRational,
                      {{1, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 1}}),
            rationals(50728, Rational, {{1, 1}, {1, 1}, {1, 1}}),
            shorts(50778, {21}),
        };
    };
    const auto rawDir = [&](const Offsets& o) {
        return std::vector<Entry>{
            longs(254, {0}),
            longs(256, {quint32(photo.sensor.width())}),
            longs(257, {quint32(photo.sensor.height())}),
            shorts(258, {16}),
            shorts(259, {1}),
            shorts(262, {32803}),
            longs(273, {o.sensorData}),
            shorts(277, {1}),
            longs(278, {quint32(photo.sensor.height())}),
            longs(279, {quint32(sensorData.size())}),
            shorts(284, {1}),
            shorts(33421, {2, 2}),
            bytes(33422, {0, 1, 1, 2}),
            longs(50717, {4095}),
        };
    };
    // Compression and colour interpretation change together with previewAsJpeg: 7 and 6 for JPEG,
    // 1 and 2 for plain RGB.
    const auto previewDir = [&](const Offsets& o) {
        return std::vector<Entry>{
            longs(254, {1}),
            longs(256, {quint32(previewSize.width())}),
            longs(257, {quint32(previewSize.height())}),
            shorts(258, {8, 8, 8}),
            shorts(259, {quint16(photo.previewAsJpeg ? 7 : 1)}),
            shorts(262, {quint16(photo.previewAsJpeg ? 6 : 2)}),
            longs(273, {o.previewData}),
            shorts(277, {3}),
            longs(278, {quint32(previewSize.height())}),
            longs(279, {quint32(previewData.size())}),
            shorts(284, {1}),
        };
    };
    // Each position is the one before plus that part's length. With the default thumbnail and
    // sensor size, raw is 8 + 408 = 416, preview 416 + 174 = 590, firstData 590 + 144 = 734,
    // sensorData 734 + 576 = 1310 and previewData 1310 + 153600 = 154910.
    Offsets o;
    o.raw = quint32(8 + directoryLength(firstDir(o)));
    o.preview = quint32(o.raw + directoryLength(rawDir(o)));
    o.firstData = quint32(o.preview + directoryLength(previewDir(o)));
    o.sensorData = quint32(o.firstData + firstData.size());
    o.previewData = quint32(o.sensorData + sensorData.size());

    // The length is given because the literal holds a NUL, at which the string would otherwise end
    // after three bytes.
    QByteArray out("II*\0", 4);
    out += le32(8);
    out += directory(firstDir(o), 8);
    out += directory(rawDir(o), o.raw);
    out += directory(previewDir(o), o.preview);
    out += firstData + sensorData + previewData;
    return out;
}

QString writeDng(const QString& path, const DngPhoto& photo)
{
    writeFile(path, dngBytes(photo));
    return path;
}

} // namespace octest
