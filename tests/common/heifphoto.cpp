// SPDX-License-Identifier: GPL-3.0-or-later
#include "heifphoto.h"
#include "testsupport.h"
#include <QTest>
#include <cstring>
#include <libheif/heif.h>
#include <memory>

namespace octest {

namespace {

// Turns a HeifPhoto into the bytes of a HEIC or AVIF file through libheif's C interface. heifBytes
// picks and sets up an encoder, copies the picture into a libheif image, attaches its colours and
// encodes it; thumbnail and Exif are then added to the handle that this gives, and the context is
// written into a byte array, which moveTransformsFirst may patch last. A step that fails ends the
// work with an empty array, and the small deleter types let unique_ptr release libheif's objects
// on those early returns. writeHeif saves the result to disk.
struct ContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct EncoderRelease {
    void operator()(heif_encoder* e) const { heif_encoder_release(e); }
};
struct ImageRelease {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
struct HandleRelease {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct OptionsFree {
    void operator()(heif_encoding_options* o) const { heif_encoding_options_free(o); }
};

// True means an error, so a libheif call can be wrapped in a condition that returns at once. The
// message is logged here because the callers hand back only an empty result.
bool failed(const heif_error& e)
{
    if (e.code == heif_error_Ok) return false;
    qWarning("libheif: %s", e.message);
    return true;
}

std::unique_ptr<heif_image, ImageRelease> toHeifImage(const QImage& picture)
{
    const bool alpha = picture.hasAlphaChannel();
    const QImage rgb =
        picture.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    heif_image* raw = nullptr;
    if (failed(heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB,
                                 alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                                 &raw)))
        return nullptr;
    // Owned from here on, so the return on a failed plane releases the image.
    std::unique_ptr<heif_image, ImageRelease> image(raw);
    if (failed(heif_image_add_plane(raw, heif_channel_interleaved, rgb.width(), rgb.height(), 8)))
        return nullptr;
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(raw, heif_channel_interleaved, &stride);
    // Only the pixels' bytes are copied, line by line, because QImage pads its lines to four bytes
    // and libheif picks its own stride: an RGB picture 5 wide has 15 bytes of pixels in a 16-byte
    // QImage line.
    const size_t row = size_t(rgb.width()) * (alpha ? 4 : 3);
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(plane + qsizetype(y) * stride, rgb.constScanLine(y), row);
    return image;
}

// A little-endian TIFF header with one IFD entry, Orientation, as cameras
// write it into their Exif block.
QByteArray exifOrientation(int orientation)
{
    QByteArray tiff = QByteArray::fromHex("49492a0008000000"
                                          "0100"
                                          "120103000100000000000000"
                                          "00000000");
    // The entry's value starts at byte 18: 8 of header, 2 of entry count, 2 of tag, 2 of type and
    // 4 of value count. It is little-endian, so the first byte alone holds 1 to 8.
    tiff[18] = char(orientation);
    return tiff;
}

heif_error appendBytes(heif_context*, const void* data, size_t size, void* userdata)
{
    static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), qsizetype(size));
    return {heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// Each byte goes through quint8 first, since a signed char of 0x80 or more would spread its sign
// over the higher bits. Four bytes must exist at the offset.
quint32 be32(const QByteArray& b, qsizetype at)
{
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 |
           quint32(quint8(b[at + 2])) << 8 | quint32(quint8(b[at + 3]));
}

// Moves every item's irot and imir associations to the front of its list in
// the ipma box. The box keeps its size, so no offset in the file moves.
// libheif 1.15 writes the turned size into ispe; the standard's coded size
// goes there instead, as other writers put it.
bool moveTransformsFirst(QByteArray& file)
{
    // A box's type follows its 32-bit size, so the box starts 4 bytes before its name. A name not
    // found gives -1 - 4 = -5, which the check below catches.
    const qsizetype ipco = file.indexOf("ipco") - 4;
    const qsizetype ipma = file.indexOf("ipma") - 4;
    if (ipco < 0 || ipma < 0) return false;
    QList<QByteArray> types; // by 1-based index
    const qsizetype ipcoEnd = ipco + be32(file, ipco);
    qsizetype ispe = -1;
    bool quarter = false;
    for (qsizetype at = ipco + 8; at + 8 <= ipcoEnd; at += be32(file, at)) {
        types.append(file.mid(at + 4, 4));
        if (types.last() == "ispe") ispe = at;
        // irot counts quarter turns in its low two bits; the lowest is set for 1 and 3, the turns
        // that swap width and height.
        if (types.last() == "irot") quarter = quint8(file[at + 8]) & 1;
        // A size of 0 would hold the loop at the same place forever, and one under 8 cannot cover
        // the box's own header.
        if (be32(file, at) < 8) return false;
    }
    // ispe has its width at byte 12 and its height at 16, so a size written as 48 x 64 becomes 64
    // x 48.
    if (quarter && ispe >= 0) {
        const QByteArray w = file.mid(ispe + 12, 4), h = file.mid(ispe + 16, 4);
        file.replace(ispe + 12, 8, h + w);
    }
    // The version at byte 8 decides between item ids of 2 and 4 bytes, and the lowest flag bit, in
    // byte 11, between associations of 1 and 2 bytes.
    const int version = quint8(file[ipma + 8]);
    const bool wide = quint8(file[ipma + 11]) & 1;
    const quint32 entries = be32(file, ipma + 12);
    qsizetype at = ipma + 16;
    const int idSize = version < 1 ? 2 : 4, indexSize = wide ? 2 : 1;
    for (quint32 e = 0; e < entries; ++e) {
        at += idSize;
        const int count = quint8(file[at++]);
        QList<QByteArray> first, rest;
        for (int a = 0; a < count; ++a) {
            const QByteArray entry = file.mid(at + qsizetype(a) * indexSize, indexSize);
            // The top bit marks a property as essential; it is masked off for the lookup but stays
            // in entry and moves along with it. The single byte 0x83 is essential property 3,
            // found at types[2].
            const int index =
                (wide ? (quint8(entry[0]) << 8 | quint8(entry[1])) : quint8(entry[0])) &
                (wide ? 0x7fff : 0x7f);
            const QByteArray type = index > 0 && index <= types.size() ? types[index - 1] : "";
            (type == "irot" || type == "imir" ? first : rest).append(entry);
        }
        // Both lists keep the order they were read in, since a turn followed by a mirror differs
        // from a mirror followed by a turn.
        const QByteArray reordered = (first + rest).join();
        file.replace(at, reordered.size(), reordered);
        at += reordered.size();
    }
    return true;
}

} // namespace

QByteArray heifBytes(const HeifPhoto& photo)
{
    // Declared first and so destroyed last, after the encoder and the handle taken from it.
    std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    heif_encoder* rawEncoder = nullptr;
    const heif_compression_format format =
        photo.coding == HeifCoding::Av1 ? heif_compression_AV1 : heif_compression_HEVC;
    if (failed(heif_context_get_encoder_for_format(context.get(), format, &rawEncoder))) return {};
    std::unique_ptr<heif_encoder, EncoderRelease> encoder(rawEncoder);
    // Good enough that a flat colour comes back within a few steps.
    heif_encoder_set_lossy_quality(rawEncoder, 90);
    if (!photo.chroma.isEmpty() &&
        failed(heif_encoder_set_parameter_string(rawEncoder, "chroma", photo.chroma.constData())))
        return {};
    const auto image = toHeifImage(photo.stored);
    if (!image) return {};
    if (!photo.icc.isEmpty() &&
        failed(heif_image_set_raw_color_profile(image.get(), "prof", photo.icc.constData(),
                                                size_t(photo.icc.size()))))
        return {};
    if (photo.icc.isEmpty() && photo.nclxPrimaries > 0) {
        heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
        heif_nclx_color_profile_set_color_primaries(nclx, uint16_t(photo.nclxPrimaries));
        heif_nclx_color_profile_set_transfer_characteristics(nclx, uint16_t(photo.nclxTransfer));
        heif_nclx_color_profile_set_matrix_coefficients(nclx, uint16_t(photo.nclxMatrix));
        nclx->full_range_flag = photo.nclxFullRange ? 1 : 0;
        // The result is held until the profile is freed, so that the return on failure does not
        // leak it.
        const heif_error e = heif_image_set_nclx_color_profile(image.get(), nclx);
        heif_nclx_color_profile_free(nclx);
        if (failed(e)) return {};
    }
    std::unique_ptr<heif_encoding_options, OptionsFree> options(heif_encoding_options_alloc());
    options->image_orientation = heif_orientation(photo.orientation);
    // Else libheif leaves an HEVC picture's nclx box out.
    if (photo.icc.isEmpty() && photo.nclxPrimaries > 0 && photo.nclxBox)
        options->macOS_compatibility_workaround_no_nclx_profile = 0;
    heif_image_handle* rawHandle = nullptr;
    if (failed(heif_context_encode_image(context.get(), image.get(), rawEncoder, options.get(),
                                         &rawHandle)))
        return {};
    std::unique_ptr<heif_image_handle, HandleRelease> handle(rawHandle);
    // Coded with the main picture's encoder and options and tied to it through rawHandle, so the
    // picture has to be encoded first.
    if (photo.thumbnailBox > 0 && !photo.thumbnail.isNull()) {
        const auto thumb = toHeifImage(photo.thumbnail);
        heif_image_handle* thumbHandle = nullptr;
        if (!thumb ||
            failed(heif_context_encode_thumbnail(context.get(), thumb.get(), rawHandle, rawEncoder,
                                                 options.get(), photo.thumbnailBox, &thumbHandle)))
            return {};
        heif_image_handle_release(thumbHandle);
    }
    if (photo.orientation != 1) {
        const QByteArray exif = exifOrientation(photo.orientation);
        if (failed(heif_context_add_exif_metadata(context.get(), rawHandle, exif.constData(),
                                                  int(exif.size()))))
            return {};
    }
    QByteArray bytes;
    heif_writer writer{1, appendBytes};
    if (failed(heif_context_write(context.get(), &writer, &bytes))) return {};
    // Runs on the finished file, since it edits boxes that exist only after the write.
    if (photo.transformsFirst && !moveTransformsFirst(bytes)) return {};
    return bytes;
}

QString writeHeif(const QString& path, const HeifPhoto& photo)
{
    const QByteArray bytes = heifBytes(photo);
    // qFatal ends the program, so callers need no check of their own for a failed coding.
    if (bytes.isEmpty()) qFatal("could not code %s", qPrintable(path));
    writeFile(path, bytes);
    return path;
}

} // namespace octest
