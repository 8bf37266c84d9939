// SPDX-License-Identifier: GPL-3.0-or-later
#include "movingpicture.h"
#include "testsupport.h"
#include <QHash>
#include <QtEndian>
#include <avif/avif.h>
#include <vector>

namespace octest {

namespace {

// Codes lists of pictures as animated GIF and AVIF files. For a GIF, gifBytes builds one Palette
// over the frames and writes it as the global table, then maps each frame's pixels through it and
// packs them with a fresh Lzw. For an AVIF, avifSequenceBytes hands the frames to libavif and can
// afterwards hide the still item by patching the finished bytes. plainFrames and plainPictures
// make single-colour input for the two, and the write functions save the bytes to a path.
void put16(QByteArray& out, int v)
{
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

// The colours of every frame: each one exactly while there are at most
// 256 of them, otherwise a 6 x 6 x 6 cube.
struct Palette {
    QList<QRgb> colours;
    QHash<QRgb, int> index;
    bool cube = false;

    // Goes over the frames before any is coded, since they share one table. Alpha is forced to
    // 0xff here and in the lookup, so that the keys match.
    explicit Palette(const QList<GifFrame>& frames)
    {
        for (const GifFrame& f : frames) {
            const QImage img = f.image.convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < img.height() && !cube; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
                for (int x = 0; x < img.width(); ++x) {
                    const QRgb c = line[x] | 0xff000000u;
                    if (index.contains(c)) continue;
                    if (colours.size() == 256) {
                        // The 257th colour ends the exact table. The break leaves only the inner
                        // loop; the loop over the lines then stops on cube, for this frame and for
                        // those after it.
                        cube = true;
                        break;
                    }
                    index.insert(c, int(colours.size()));
                    colours.append(c);
                }
            }
        }
        if (!cube) return;
        colours.clear();
        index.clear();
        // 216 colours with levels 0, 51 and so on up to 255, blue changing fastest; the index
        // computed in the lookup relies on this order.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    colours.append(qRgb(r * 51, g * 51, b * 51));
    }
    int of(QRgb c) const
    {
        if (!cube) return index.value(c | 0xff000000u);
        // Rounds to the nearest level: 130 gives 155 / 51 = 3, the level 153. The colour (200,
        // 100, 0) has steps 4, 2 and 0, so its index is 4 * 36 + 2 * 6 = 156.
        const auto step = [](int v) { return (v + 25) / 51; };
        return step(qRed(c)) * 36 + step(qGreen(c)) * 6 + step(qBlue(c));
    }
};

// GIF's variable-length LZW, codes packed from the least significant bit.
class Lzw {
  public:
    // m_tree[code * 256 + p] holds the code of the string "code, then p", or 0 while there is
    // none; 0 is free for that because strings get codes from 258 up. Good for one call per
    // object, since output and pending bits stay in the members.
    QByteArray encode(const std::vector<quint8>& pixels)
    {
        constexpr int kMinCodeSize = 8;
        const int clear = 1 << kMinCodeSize;
        m_codeSize = kMinCodeSize + 1;
        m_tree.assign(4096 * 256, 0);
        // The highest code taken so far: 256 clears the table and 257 ends the data.
        int maxCode = clear + 1;
        put(clear);
        int current = -1;
        for (const quint8 p : pixels) {
            if (current < 0) {
                current = p;
                continue;
            }
            quint16& nextCode = m_tree[size_t(current) * 256 + p];
            if (nextCode) {
                current = nextCode;
                continue;
            }
            put(current);
            nextCode = quint16(++maxCode);
            // Codes grow from 9 to 10 bits once 512 has been given out. The decoder's table runs
            // one string behind, and it widens at the same point.
            if (maxCode >= (1 << m_codeSize)) ++m_codeSize;
            if (maxCode == 4095) {
                // 4095 is the highest 12-bit code, so the table starts over. The clear code has to
                // go out before the width is reset, as the decoder still reads it at 12 bits.
                put(clear);
                m_tree.assign(4096 * 256, 0);
                m_codeSize = kMinCodeSize + 1;
                maxCode = clear + 1;
            }
            current = p;
        }
        if (current >= 0) put(current);
        put(clear);
        // The decoder falls back to 9 bits on the clear code just written, so the end code must
        // have that width.
        m_codeSize = kMinCodeSize + 1;
        put(clear + 1);
        if (m_bits > 0) m_out.append(char(m_acc & 0xff));
        return m_out;
    }

  private:
    void put(int code)
    {
        // New bits go above those still waiting. At most 7 wait between calls, so with a 12-bit
        // code m_acc holds no more than 19.
        m_acc |= quint32(code) << m_bits;
        m_bits += m_codeSize;
        while (m_bits >= 8) {
            m_out.append(char(m_acc & 0xff));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    std::vector<quint16> m_tree;
    QByteArray m_out;
    quint32 m_acc = 0;
    int m_bits = 0;
    int m_codeSize = 9;
};

} // namespace

QByteArray gifBytes(const QList<GifFrame>& frames, int loops)
{
    if (frames.isEmpty()) return {};
    // The first frame sets the size for the whole file; the others are cut or padded to it further
    // down.
    const QSize size = frames.first().image.size();
    const Palette palette(frames);
    QByteArray out("GIF89a");
    put16(out, size.width());
    put16(out, size.height());
    out.append(char(0xf7)); // a global table of 256 colours
    out.append(char(0));
    out.append(char(0));
    // The header announces 256 entries, so unused places are written as black to keep the table at
    // 768 bytes.
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < palette.colours.size() ? palette.colours[i] : 0;
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    // A negative count leaves the loop block out; 0 inside it means repeating without end.
    if (loops >= 0) {
        out.append("\x21\xff\x0bNETSCAPE2.0\x03\x01", 16);
        put16(out, loops);
        out.append(char(0));
    }
    for (const GifFrame& f : frames) {
        // Graphic control: each frame stays as drawn, no transparent colour.
        out.append("\x21\xf9\x04\x04", 4);
        put16(out, f.delay);
        // The length is given because a C string would end at the first NUL.
        out.append("\x00\x00", 2);
        out.append(char(0x2c));
        put16(out, 0);
        put16(out, 0);
        put16(out, size.width());
        put16(out, size.height());
        out.append(char(0));
        const QImage img = f.image.convertToFormat(QImage::Format_RGB32).copy(QRect({}, size));
        std::vector<quint8> pixels;
        pixels.reserve(size_t(size.width()) * size.height());
        for (int y = 0; y < img.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x)
                pixels.push_back(quint8(palette.of(line[x])));
        }
        out.append(char(8));
        const QByteArray coded = Lzw().encode(pixels);
        // Data goes out in blocks of at most 255 bytes, each after its length: 600 bytes become
        // 255, 255 and 90. The zero length that follows ends the frame's data.
        for (qsizetype at = 0; at < coded.size(); at += 255) {
            const qsizetype n = qMin<qsizetype>(255, coded.size() - at);
            out.append(char(n));
            out.append(coded.constData() + at, n);
        }
        out.append(char(0));
    }
    out.append(char(0x3b));
    return out;
}

QString writeGif(const QString& path, const QList<GifFrame>& frames, int loops)
{
    writeFile(path, gifBytes(frames, loops));
    return path;
}

QList<GifFrame> plainFrames(QSize size, const QList<QColor>& colours, int delay)
{
    QList<GifFrame> frames;
    for (const QColor& c : colours) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(c);
        frames.append({img, delay});
    }
    return frames;
}

QList<QImage> plainPictures(QSize size, const QList<QColor>& colours)
{
    QList<QImage> out;
    for (const QColor& c : colours) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(c);
        out.append(img);
    }
    return out;
}

QByteArray avifSequenceBytes(const QList<QImage>& frames, int durationMs, bool withStill)
{
    if (frames.size() < 2) return {};
    avifEncoder* encoder = avifEncoderCreate();
    encoder->maxThreads = 2;
    encoder->speed = AVIF_SPEED_FASTEST;
    // The coding itself loses nothing, but the conversion to 8-bit YUV below can still shift a
    // value by rounding.
    encoder->minQuantizer = encoder->maxQuantizer = AVIF_QUANTIZER_LOSSLESS;
    // A thousand ticks a second, so durationMs can be passed on as it is.
    encoder->timescale = 1000;
    bool ok = true;
    for (const QImage& frame : frames) {
        const QImage rgbPixels = frame.convertToFormat(QImage::Format_RGB888);
        avifImage* image = avifImageCreate(
            uint32_t(rgbPixels.width()), uint32_t(rgbPixels.height()), 8, AVIF_PIXEL_FORMAT_YUV444);
        image->colorPrimaries = AVIF_COLOR_PRIMARIES_BT709;
        image->transferCharacteristics = AVIF_TRANSFER_CHARACTERISTICS_SRGB;
        image->yuvRange = AVIF_RANGE_FULL;
        avifRGBImage rgb;
        avifRGBImageSetDefaults(&rgb, image);
        rgb.format = AVIF_RGB_FORMAT_RGB;
        rgb.depth = 8;
        rgb.pixels = const_cast<uint8_t*>(rgbPixels.constBits());
        rgb.rowBytes = uint32_t(rgbPixels.bytesPerLine());
        // After a first failure the remaining frames are not coded, yet each image is still
        // destroyed.
        ok = ok && avifImageRGBToYUV(image, &rgb) == AVIF_RESULT_OK &&
             avifEncoderAddImage(encoder, image, uint64_t(durationMs), AVIF_ADD_IMAGE_FLAG_NONE) ==
                 AVIF_RESULT_OK;
        avifImageDestroy(image);
    }
    avifRWData coded = AVIF_DATA_EMPTY;
    ok = ok && avifEncoderFinish(encoder, &coded) == AVIF_RESULT_OK;
    avifEncoderDestroy(encoder);
    // Copied out before avifRWDataFree releases libavif's buffer.
    QByteArray bytes =
        ok ? QByteArray(reinterpret_cast<const char*>(coded.data), qsizetype(coded.size))
           : QByteArray();
    avifRWDataFree(&coded);
    if (!ok) {
        qWarning("libavif could not code the sequence");
        return {};
    }
    if (withStill) return bytes;
    // The still item lives in the meta box: made a free box of the same
    // size, so that every offset into the file stays, and the brands that
    // promise an item are taken back.
    for (qsizetype at = 0; at + 8 <= bytes.size();) {
        const qint64 size = qFromBigEndian<quint32>(bytes.constData() + at);
        // Ends the walk at a box too small for its own header, including the special sizes 0 and
        // 1, or one reaching past the end.
        if (size < 8 || at + size > bytes.size()) break;
        const QByteArray type = bytes.mid(at + 4, 4);
        if (type == "meta") bytes.replace(at + 4, 4, "free");
        // The compatible brands start at byte 16, after the header, the major brand and the minor
        // version; the major brand is left as it is.
        if (type == "ftyp")
            for (qsizetype b = at + 16; b + 4 <= at + size; b += 4)
                if (bytes.mid(b, 4) == "avif" || bytes.mid(b, 4) == "mif1")
                    bytes.replace(b, 4, "iso8");
        at += size;
    }
    return bytes;
}

QString writeAvifSequence(const QString& path, const QList<QImage>& frames, int durationMs,
                          bool withStill)
{
    writeFile(path, avifSequenceBytes(frames, durationMs, withStill));
    return path;
}

} // namespace octest
