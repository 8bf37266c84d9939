// SPDX-License-Identifier: GPL-3.0-or-later
#include "pngsixteen.h"
#include "pngquiet.h"
#include <QColorSpace>
#include <QIODevice>
#include <QImageReader>
#include <QPointF>
#include <QtEndian>
#include <cmath>
#include <csetjmp>
#include <png.h>
#include <vector>

namespace oc {

bool isSixteenBitWithTransparentColour(QIODevice* device)
{
    if (!device || !device->isOpen() || device->isSequential()) return false;
    const qint64 start = device->pos();
    const auto chunkAt = [&](qint64 at, quint32* length, QByteArray* type) {
        char head[8];
        if (!device->seek(start + at) || device->read(head, 8) != 8) return false;
        *length = qFromBigEndian<quint32>(head);
        *type = QByteArray(head + 4, 4);
        return true;
    };
    bool found = false;
    char signature[8];
    if (device->read(signature, 8) == 8 && QByteArray(signature, 8) == "\x89PNG\r\n\x1a\n") {
        quint32 length = 0;
        QByteArray type;
        char header[13];
        if (chunkAt(8, &length, &type) && type == "IHDR" && length == 13 &&
            device->read(header, 13) == 13 && quint8(header[8]) == 16 && quint8(header[9]) == 2) {
            // The tRNS chunk stands before the first IDAT; the chunks up to
            // it are walked by their lengths, a bounded number of them, so a
            // large profile or text ahead of it does not hide it.
            qint64 at = 8 + 12 + 13;
            for (int n = 0; n < 256 && chunkAt(at, &length, &type); ++n) {
                if (type == "tRNS") {
                    found = true;
                    break;
                }
                if (type == "IDAT" || type == "IEND" || length > 0x7fffffffu) break;
                at += qint64(length) + 12;
            }
        }
    }
    device->seek(start);
    return found;
}

namespace {

void readFromDevice(png_structp png, png_bytep data, png_size_t length)
{
    auto* device = static_cast<QIODevice*>(png_get_io_ptr(png));
    if (device->read(reinterpret_cast<char*>(data), qint64(length)) != qint64(length))
        png_error(png, "the file ends early");
}

struct Reading {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Reading() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// The two steps that may end in libpng's long jump hold no object with a
// destructor of their own, so the jump skips nothing that had to run.
bool readHeader(png_structp png, png_infop info, QIODevice* device)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, device, readFromDevice);
    png_read_info(png, info);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xffff, PNG_FILLER_AFTER);
    if (png_get_bit_depth(png, info) < 16) png_set_expand_16(png);
    // Qt's 16-bit pixels are in the machine's order, PNG's big-endian.
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian) png_set_swap(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

bool readPixels(png_structp png, png_infop info, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

// The colours the file names, as Qt's own PNG reader takes them: an
// embedded profile first, then the sRGB chunk, then gamma and primaries.
QColorSpace colourSpaceOf(png_structp png, png_infop info)
{
    png_charp name = nullptr;
    png_bytep profile = nullptr;
    png_uint_32 profileLength = 0;
    int compression = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &profileLength) && profile) {
        const QColorSpace space = QColorSpace::fromIccProfile(
            QByteArray(reinterpret_cast<const char*>(profile), qsizetype(profileLength)));
        if (space.isValid()) return space;
    }
    int intent = 0;
    if (png_get_sRGB(png, info, &intent)) return QColorSpace::SRgb;
    double gamma = 0;
    if (!png_get_gAMA(png, info, &gamma) || !(gamma > 0.01 && gamma < 10)) return {};
    double wx, wy, rx, ry, gx, gy, bx, by;
    if (png_get_cHRM(png, info, &wx, &wy, &rx, &ry, &gx, &gy, &bx, &by)) {
        const QColorSpace space(QPointF(wx, wy), QPointF(rx, ry), QPointF(gx, gy), QPointF(bx, by),
                                QColorSpace::TransferFunction::Gamma, float(1.0 / gamma));
        if (space.isValid()) return space;
    }
    // A gamma of 1/2.2 alone is what a picture without any colour chunk is
    // taken to have already.
    if (std::abs(gamma - 0.45455) < 0.0005) return {};
    return QColorSpace(QColorSpace::Primaries::SRgb, QColorSpace::TransferFunction::Gamma,
                       float(1.0 / gamma));
}

} // namespace

QImage decodeSixteenBitPng(QIODevice* device)
{
    if (!device) return {};
    Reading r;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngquiet::fail, pngquiet::warn);
    if (!r.png) return {};
    r.info = png_create_info_struct(r.png);
    if (!r.info) return {};
    if (!readHeader(r.png, r.info, device)) return {};
    const png_uint_32 w = png_get_image_width(r.png, r.info);
    const png_uint_32 h = png_get_image_height(r.png, r.info);
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (w == 0 || h == 0 || w > 32768 || h > 32768 ||
        (limit > 0 && qint64(w) * qint64(h) * 8 > limit))
        return {};
    if (png_get_rowbytes(r.png, r.info) != png_size_t(w) * 8) return {};
    QImage image(int(w), int(h), QImage::Format_RGBA64);
    if (image.isNull()) return {};
    std::vector<png_bytep> rows(h);
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = image.scanLine(int(y));
    if (!readPixels(r.png, r.info, rows.data())) return {};
    image.setColorSpace(colourSpaceOf(r.png, r.info));
    return image;
}

} // namespace oc
