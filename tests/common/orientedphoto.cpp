// SPDX-License-Identifier: GPL-3.0-or-later
#include "orientedphoto.h"
#include "testsupport.h"
#include <QColor>
#include <QPainter>
#include <QStringList>
#include <QtEndian>

namespace octest {

// With an odd width or height the right and bottom quarters take the spare pixel: 5 across splits
// into 2 and 3. The image starts uninitialised, so the four rectangles must cover it completely.
QImage cornersPicture(const QSize& upright)
{
    QImage img(upright, QImage::Format_RGB32);
    const int w = upright.width(), h = upright.height();
    QPainter p(&img);
    p.fillRect(0, 0, w / 2, h / 2, Qt::red);
    p.fillRect(w / 2, 0, w - w / 2, h / 2, Qt::green);
    p.fillRect(0, h / 2, w / 2, h - h / 2, Qt::blue);
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Qt::yellow);
    return img;
}

QImage storedForOrientation(const QImage& upright, int orientation)
{
    // Orientations 5 to 8 swap the axes, so a 40 x 30 upright picture is stored as 30 x 40.
    const bool quarter = orientation >= 5;
    const QSize size = quarter ? upright.size().transposed() : upright.size();
    QImage stored(size, QImage::Format_RGB32);
    const int ws = size.width(), hs = size.height();
    // Where the tag sends each stored pixel in the upright picture.
    for (int y = 0; y < hs; ++y)
        for (int x = 0; x < ws; ++x) {
            QPoint u;
            switch (orientation) {
            case 2:
                u = {ws - 1 - x, y};
                break;
            case 3:
                u = {ws - 1 - x, hs - 1 - y};
                break;
            case 4:
                u = {x, hs - 1 - y};
                break;
            case 5:
                u = {y, x};
                break;
            case 6:
                // Upright 40 x 30 is stored 30 x 40, so hs is 40: stored pixel (0, 0) comes from
                // upright (39, 0), the green top right corner.
                u = {hs - 1 - y, x};
                break;
            case 7:
                u = {hs - 1 - y, ws - 1 - x};
                break;
            case 8:
                u = {y, ws - 1 - x};
                break;
            default:
                u = {x, y};
                break;
            }
            stored.setPixel(x, y, upright.pixel(u));
        }
    return stored;
}

QByteArray withExifOrientation(const QByteArray& jpeg, int orientation)
{
    // A big-endian TIFF header and one directory holding one entry:
    // tag 0x0112 (Orientation), type SHORT, count 1.
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray::fromHex("4d4d002a00000008"
                                "0001"
                                "011200030000000100");
    // A SHORT fills the first two of the entry's four value bytes. The high byte 00 ends the hex
    // above, this is the low byte, and the next two zero bytes pad the field. The last four say
    // that no directory follows.
    exif += char(orientation);
    exif += QByteArray::fromHex("0000"
                                "00000000");
    QByteArray app1 = QByteArray::fromHex("ffe1");
    // A JPEG segment's length counts its own two bytes but not the marker: 32 bytes of EXIF give
    // 34.
    const quint16 length = qToBigEndian<quint16>(quint16(exif.size() + 2));
    app1 += QByteArray(reinterpret_cast<const char*>(&length), 2);
    app1 += exif;
    // The first two bytes are the start marker, which must stay in front, so `jpeg` has to be a
    // whole JPEG from its beginning.
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

QString writeOrientedPhoto(const QString& path, int orientation, const QSize& upright)
{
    const QImage stored = storedForOrientation(cornersPicture(upright), orientation);
    writeFile(path, withExifOrientation(jpegBytes(stored), orientation));
    return path;
}

QString cornersSeen(const QImage& image, const QRect& where)
{
    // The wide margin around 150 allows for the colour shifts of JPEG coding. A colour that
    // matches none of the four comes back as #rrggbb, so a failed comparison shows what was there.
    const auto name = [](const QColor& c) -> QString {
        const bool r = c.red() > 150, g = c.green() > 150, b = c.blue() > 150;
        if (r && g && !b) return "yellow";
        if (r && !g && !b) return "red";
        if (!r && g && !b) return "green";
        if (!r && !g && b) return "blue";
        return c.name();
    };
    // Sampling mid-quarter keeps clear of the edges, where colours blend: 40 x 30 at the origin
    // gives x 10 and 30, y 7 and 22.
    const int x1 = where.left() + where.width() / 4, x2 = where.left() + where.width() * 3 / 4;
    const int y1 = where.top() + where.height() / 4, y2 = where.top() + where.height() * 3 / 4;
    return QStringList({name(image.pixelColor(x1, y1)), name(image.pixelColor(x2, y1)),
                        name(image.pixelColor(x1, y2)), name(image.pixelColor(x2, y2))})
        .join(' ');
}

} // namespace octest
