// SPDX-License-Identifier: GPL-3.0-or-later
#include "sixteenbitpng.h"
#include "orientedphoto.h"
#include <QFile>
#include <csetjmp>
#include <cstdio>
#include <png.h>
#include <vector>

namespace octest {

namespace {

// The transparent colour, met nowhere else in the picture.
constexpr png_uint_16 kClearRed = 0x1234, kClearGreen = 0x5678, kClearBlue = 0x9abc;

// Level 200 becomes 0xc837. The clear colour can never come out of this: 0x12 would need the low
// byte 0xed, not 0x34.
png_uint_16 sixteen(int level)
{
    // The high byte is the 8-bit level, the low byte its complement.
    return png_uint_16(level << 8 | (255 - level));
}

// Expects `out` open for writing and leaves closing it to the caller. The rows must hold
// big-endian samples, as PNG stores them, because no byte swapping is asked for.
bool writeRows(FILE* out, const QSize& size, const SixteenBitPng& how,
               const std::vector<png_bytep>& rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // With no error handler given, libpng reports a failure by jumping back to this setjmp, which
    // then returns non-zero. A failure in any later call therefore ends here, and the write struct
    // is freed on this path too.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, png_uint_32(size.width()), png_uint_32(size.height()), 16,
                 PNG_COLOR_TYPE_RGB, how.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color_16 clear{};
    clear.red = kClearRed;
    clear.green = kClearGreen;
    clear.blue = kClearBlue;
    // For an RGB picture the transparency is one colour rather than a list of palette alphas,
    // hence the null and 0.
    png_set_tRNS(png, info, nullptr, 0, &clear);
    if (!how.icc.isEmpty())
        png_set_iCCP(png, info, "embedded", PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(how.icc.constData()),
                     png_uint_32(how.icc.size()));
    // Writes the chunks that stand before the pixels, so the header, transparent colour and
    // profile must all be set by now.
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

QString writeSixteenBitPng(const QString& path, const QSize& size, const SixteenBitPng& how)
{
    const QImage corners = cornersPicture(size);
    const int w = size.width(), h = size.height();
    // Six bytes a pixel: three channels of two bytes each.
    std::vector<unsigned char> pixels(std::size_t(w) * std::size_t(h) * 6);
    std::vector<png_bytep> rows(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        png_bytep row = pixels.data() + std::size_t(y) * std::size_t(w) * 6;
        rows[std::size_t(y)] = row;
        // The band takes the middle fifth over the full width: with a height of 50, rows 20 to 29.
        const bool clear = y >= h * 2 / 5 && y < h * 3 / 5;
        for (int x = 0; x < w; ++x) {
            const QRgb c = corners.pixel(x, y);
            const png_uint_16 channel[3] = {clear ? kClearRed : sixteen(qRed(c)),
                                            clear ? kClearGreen : sixteen(qGreen(c)),
                                            clear ? kClearBlue : sixteen(qBlue(c))};
            for (int i = 0; i < 3; ++i) {
                row[x * 6 + i * 2] = png_byte(channel[i] >> 8);
                row[x * 6 + i * 2 + 1] = png_byte(channel[i] & 0xff);
            }
        }
    }
    FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out) return {};
    const bool written = writeRows(out, size, how, rows);
    // The close comes first in the test so that it happens even when writing failed. It also
    // flushes, so a full disk may only show here.
    if (std::fclose(out) != 0 || !written) return {};
    return path;
}

namespace {

// Gives false on any libpng error or unwanted layout. The structs and the file stay the caller's
// to release either way.
bool readRaw(png_structp png, png_infop info, FILE* in, std::vector<unsigned char>* pixels,
             png_uint_32* w, png_uint_32* h)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, in);
    png_read_info(png, info);
    *w = png_get_image_width(png, info);
    *h = png_get_image_height(png, info);
    // The limit is checked before any memory is taken for pixels: 4096 x 4096 at 6 bytes is at
    // most 96 MiB.
    if (png_get_bit_depth(png, info) != 16 || png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB ||
        *w > 4096 || *h > 4096)
        return false;
    // Has to come before the update call, so that an interlaced file's passes are put together
    // into whole rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    pixels->resize(std::size_t(*w) * *h * 6);
    std::vector<png_bytep> rows(*h);
    for (png_uint_32 y = 0; y < *h; ++y)
        rows[y] = pixels->data() + std::size_t(y) * *w * 6;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

} // namespace

QImage libpngReading(const QString& path)
{
    FILE* in = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!in) return {};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<unsigned char> pixels;
    png_uint_32 w = 0, h = 0;
    const bool read = info && readRaw(png, info, in, &pixels, &w, &h);
    png_color_16p clear = nullptr;
    const bool hasClear =
        read && png_get_tRNS(png, info, nullptr, nullptr, &clear) && clear != nullptr;
    // The pointer leads into memory that belongs to `info`, so the colour is copied before the
    // structs are destroyed.
    const png_color_16 clearColour = hasClear ? *clear : png_color_16{};
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    std::fclose(in);
    if (!read) return {};
    // The levels libpng gives, taken to 8 bits by rounding, the pixels of
    // exactly the tRNS colour clear: what the PNG format says they mean.
    QImage out(int(w), int(h), QImage::Format_RGBA8888);
    for (png_uint_32 y = 0; y < h; ++y) {
        const unsigned char* row = pixels.data() + std::size_t(y) * w * 6;
        uchar* to = out.scanLine(int(y));
        for (png_uint_32 x = 0; x < w; ++x) {
            int level[3];
            for (int i = 0; i < 3; ++i)
                level[i] = row[x * 6 + i * 2] << 8 | row[x * 6 + i * 2 + 1];
            // Compared at all 16 bits, before rounding, so a pixel that merely rounds to the same
            // 8-bit colour stays opaque.
            const bool isClear = hasClear && level[0] == clearColour.red &&
                                 level[1] == clearColour.green && level[2] == clearColour.blue;
            // Adding 32767, half the divisor, rounds to the nearest level. The low bytes count:
            // pure red is written as ff00 00ff 00ff and comes back as 254, 1, 1, not 255, 0, 0.
            for (int i = 0; i < 3; ++i)
                to[x * 4 + i] = uchar((level[i] * 255 + 32767) / 65535);
            to[x * 4 + 3] = isClear ? 0 : 255;
        }
    }
    return out;
}

} // namespace octest
