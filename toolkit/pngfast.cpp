// SPDX-License-Identifier: GPL-3.0-or-later
#include "pngfast.h"
#include "pngquiet.h"
#include <QColorSpace>
#include <QIODevice>
#include <png.h>
#include <vector>
#include <zlib.h>

namespace oc {

namespace {

// Writes an image as an 8-bit PNG through libpng. writeFastPng converts the pixels and gathers
// rows, colour data and texts in a Prepared; writeAll then makes the libpng calls that write, and
// the bytes reach the device through writeToDevice. A refused write calls png_error, which jumps
// through pngquiet::fail to the setjmp in writeAll and comes back as false. Prepared holds bare
// pointers into the converted image, so that image must stay alive and unchanged until writeAll
// returns.
struct Output {
    QIODevice* device;
    bool failed = false;
};

void writeToDevice(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<Output*>(png_get_io_ptr(png));
    if (out->device->write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length)) {
        out->failed = true;
        png_error(png, "the write was refused");
    }
}

// Given a null flush function, libpng would fall back to its own, which takes the io pointer for a
// FILE; here it is an Output.
void flushNothing(png_structp) {}

struct Writing {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Runs on every return of writeFastPng once w exists; info is still null when making it
    // failed, and then only png is freed.
    ~Writing() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

/// Everything libpng is handed, made before the jump point: nothing with a
/// destructor may live across a longjmp.
struct Prepared {
    int width = 0, height = 0, colourType = 0;
    std::vector<png_bytep> rows;
    std::vector<QByteArray> keys, values;
    std::vector<bool> utf8;
    QByteArray profile;
    bool sRgb = false;
};

bool writeAll(png_structp png, png_infop info, Output* out, const Prepared& p,
              std::vector<png_text>& texts)
{
    // An error in any libpng call below returns here a second time with a non-zero value, so this
    // must come before the first of them.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, writeToDevice, flushNothing);
    png_set_IHDR(png, info, png_uint_32(p.width), png_uint_32(p.height), 8, p.colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Photographs leave few repeats for LZ77 to find once Paeth has taken
    // the neighbours out; runs of equal bytes are what remains, in flat
    // areas above all.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    if (!p.profile.isEmpty())
        png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(p.profile.constData()),
                     png_uint_32(p.profile.size()));
    else if (p.sRgb)
        png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    if (!texts.empty()) png_set_text(png, info, texts.data(), int(texts.size()));
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(p.rows.data()));
    png_write_end(png, info);
    return true;
}

} // namespace

bool writeFastPng(QIODevice* out, const QImage& source)
{
    if (!out || source.isNull()) return false;
    QImage image;
    Prepared p;
    // Grey is chosen by format, not by content: a grey picture held as RGB32 is written as RGB.
    if (source.format() == QImage::Format_Grayscale8 ||
        source.format() == QImage::Format_Grayscale16) {
        image = source.convertToFormat(QImage::Format_Grayscale8);
        p.colourType = PNG_COLOR_TYPE_GRAY;
    } else if (source.hasAlphaChannel()) {
        image = source.convertToFormat(QImage::Format_RGBA8888);
        p.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    } else {
        image = source.convertToFormat(QImage::Format_RGB888);
        p.colourType = PNG_COLOR_TYPE_RGB;
    }
    if (image.isNull()) return false;
    p.width = image.width();
    p.height = image.height();
    p.rows.resize(std::size_t(p.height));
    // Row pointers step over QImage's line padding: an RGB888 row 5 pixels wide has 15 bytes of
    // colour in a 16-byte line, and libpng reads just the 15.
    for (int y = 0; y < p.height; ++y)
        p.rows[std::size_t(y)] = const_cast<png_bytep>(image.constScanLine(y));

    const QColorSpace space = source.colorSpace();
    if (space.isValid()) {
        if (space == QColorSpace(QColorSpace::SRgb))
            p.sRgb = true;
        else
            p.profile = space.iccProfile();
    }

    const QStringList keys = source.textKeys();
    for (const QString& key : keys) {
        const QString value = source.text(key);
        QByteArray latinKey = key.toLatin1();
        // PNG keywords are 1 to 79 Latin-1 characters.
        if (latinKey.isEmpty() || latinKey.size() > 79 || QString::fromLatin1(latinKey) != key)
            continue;
        const QByteArray latin = value.toLatin1();
        // toLatin1 replaces what it cannot hold, so only text that survives the way back counts as
        // Latin-1: "é" does, "Ω" does not and goes out as UTF-8.
        const bool isLatin = QString::fromLatin1(latin) == value;
        p.keys.push_back(latinKey);
        p.values.push_back(isLatin ? latin : value.toUtf8());
        p.utf8.push_back(!isLatin);
    }
    std::vector<png_text> texts(p.keys.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        png_text& t = texts[i];
        t = png_text{};
        t.compression = p.utf8[i] ? PNG_ITXT_COMPRESSION_NONE : PNG_TEXT_COMPRESSION_NONE;
        // Key and text are borrowed from p, which has to outlive the write.
        t.key = p.keys[i].data();
        t.text = p.values[i].data();
        if (p.utf8[i])
            t.itxt_length = png_size_t(p.values[i].size());
        else
            t.text_length = png_size_t(p.values[i].size());
    }

    Writing w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngquiet::fail, pngquiet::warn);
    if (!w.png) return false;
    w.info = png_create_info_struct(w.png);
    if (!w.info) return false;
    Output o{out};
    return writeAll(w.png, w.info, &o, p, texts) && !o.failed;
}

} // namespace oc
