// SPDX-License-Identifier: GPL-3.0-or-later
#include "jxlphoto.h"
#include "orientedphoto.h"
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <jxl/encode.h>
#include <jxl/encode_cxx.h>
#include <vector>

namespace octest {

// Makes JPEG XL test pictures in three separate ways: by running the cjxl program on a temporary
// PNG, by coding an oriented picture losslessly through libjxl, and by setting the bits of a bare
// header by hand. The two that write files return the path on success and an empty string on
// failure; the header maker returns bytes and touches no file. They share no state.
QString writeJxlWithCjxl(const QString& path, const QImage& picture, const QStringList& options,
                         QString* error)
{
    const QString source = path + ".source.png";
    if (!picture.save(source, "png")) {
        if (error) *error = "cannot write " + source;
        return {};
    }
    QProcess cjxl;
    cjxl.setProcessChannelMode(QProcess::MergedChannels);
    cjxl.start("cjxl", QStringList{source, path} + options);
    // False after two minutes, and also when the program could not be started. The PNG is removed
    // before the outcome is judged, so it goes away on failure too.
    const bool ran = cjxl.waitForFinished(120000);
    const QString said = QString::fromLocal8Bit(cjxl.readAll());
    QFile::remove(source);
    if (!ran || cjxl.exitStatus() != QProcess::NormalExit || cjxl.exitCode() != 0 ||
        !QFileInfo(path).isFile()) {
        if (error) *error = "cjxl failed: " + cjxl.errorString() + " " + said;
        return {};
    }
    return path;
}

QString writeOrientedJxl(const QString& path, int orientation, const QSize& upright)
{
    const QImage stored = storedForOrientation(cornersPicture(upright), orientation)
                              .convertToFormat(QImage::Format_RGB888);
    JxlEncoderPtr enc = JxlEncoderMake(nullptr);
    if (!enc) return {};
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    // The size as stored, before the orientation is applied: an upright 60 x 40 picture with
    // orientation 6 is declared as 40 x 60.
    info.xsize = uint32_t(stored.width());
    info.ysize = uint32_t(stored.height());
    info.bits_per_sample = 8;
    info.num_color_channels = 3;
    // Lossless coding needs this; otherwise libjxl converts the pixels to its XYB colours, which
    // do not give back the exact values.
    info.uses_original_profile = JXL_TRUE;
    info.orientation = JxlOrientation(orientation);
    if (JxlEncoderSetBasicInfo(enc.get(), &info) != JXL_ENC_SUCCESS) return {};
    JxlColorEncoding sRgb;
    JxlColorEncodingSetToSRGB(&sRgb, JXL_FALSE);
    if (JxlEncoderSetColorEncoding(enc.get(), &sRgb) != JXL_ENC_SUCCESS) return {};
    JxlEncoderFrameSettings* settings = JxlEncoderFrameSettingsCreate(enc.get(), nullptr);
    if (!settings || JxlEncoderSetFrameLossless(settings, JXL_TRUE) != JXL_ENC_SUCCESS) return {};
    // The rows packed, as the encoder takes them.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < stored.height(); ++y) {
        const uchar* row = stored.constScanLine(y);
        pixels.insert(pixels.end(), row, row + stored.width() * 3);
    }
    const JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    if (JxlEncoderAddImageFrame(settings, &format, pixels.data(), pixels.size()) != JXL_ENC_SUCCESS)
        return {};
    JxlEncoderCloseInput(enc.get());
    QByteArray out(4096, '\0');
    qsizetype used = 0;
    for (;;) {
        // Taken anew in each round, because resize may move the array's data.
        auto* next = reinterpret_cast<uint8_t*>(out.data() + used);
        size_t avail = size_t(out.size() - used);
        const JxlEncoderStatus status = JxlEncoderProcessOutput(enc.get(), &next, &avail);
        // avail comes back as the space left, so 1000 left of 4096 means 3096 bytes written, and
        // the next round goes on from there.
        used = out.size() - qsizetype(avail);
        if (status == JXL_ENC_SUCCESS) break;
        if (status != JXL_ENC_NEED_MORE_OUTPUT) return {};
        out.resize(out.size() * 2);
    }
    out.resize(used);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) return {};
    return path;
}

QByteArray jxlHeaderOnly(const QSize& size)
{
    // The codestream's bits go in least significant first.
    QByteArray out("\xff\x0a");
    quint64 bits = 0;
    int count = 0;
    const auto put = [&](quint64 value, int n) {
        bits |= value << count;
        count += n;
    };
    // A side as U32(1 + Bits(9), 1 + Bits(13), 1 + Bits(18), 1 + Bits(30)).
    const auto side = [&](quint32 v) {
        // A side is stored less one, so it has to be at least 1. For 1000, m is 999, too big for 9
        // bits, so selector 1 goes out and then 999 in 13 bits.
        const quint32 m = v - 1;
        if (m < (1u << 9)) {
            put(0, 2);
            put(m, 9);
        } else if (m < (1u << 13)) {
            put(1, 2);
            put(m, 13);
        } else if (m < (1u << 18)) {
            put(2, 2);
            put(m, 18);
        } else {
            put(3, 2);
            put(m, 30);
        }
    };
    put(0, 1); // not a small size
    side(quint32(size.height()));
    put(0, 3); // no fixed ratio: the width follows
    side(quint32(size.width()));
    put(1, 1); // the image metadata are all the defaults
    // Zero bits fill up the last byte: 100 x 100 takes 1 + 11 + 3 + 11 + 1 = 27 bits, which makes
    // 4 bytes after the signature.
    while (count > 0) {
        out += char(bits & 0xff);
        bits >>= 8;
        count -= 8;
    }
    return out;
}

} // namespace octest
