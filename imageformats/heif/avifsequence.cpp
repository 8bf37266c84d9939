// SPDX-License-Identifier: GPL-3.0-or-later
#include "avifsequence.h"
#include <QIODevice>
#include <QImageReader>
#include <QtEndian>
#include <avif/avif.h>
#include <cmath>

namespace {

// libavif reads through this at the offsets it needs; what it is handed
// stays valid until its next read.
struct DeviceIo {
    avifIO io{}; // first, so that libavif's pointer is this one's
    // Borrowed, not owned: the device has to stay open for as long as frames are read.
    QIODevice* device = nullptr;
    qint64 start = 0;
    qint64 length = 0;
    QByteArray buffer;
};

// Offsets count from the sequence's start, not the device's. With start 100 and length 1000, a
// request for 50 bytes at 990 reads 10 bytes from position 1090.
avifResult readAt(avifIO* io, uint32_t flags, uint64_t offset, size_t size, avifROData* out)
{
    auto* self = reinterpret_cast<DeviceIo*>(io);
    // An offset equal to the length is let through and gives an empty read. One past it is
    // refused, which also keeps the subtraction below from wrapping round.
    if (flags != 0 || offset > quint64(self->length)) return AVIF_RESULT_IO_ERROR;
    // A read that runs past the end gives what there is, as libavif expects.
    const qint64 wanted = qint64(qMin<quint64>(size, quint64(self->length) - offset));
    // One read is one box or one frame's coded data: never more than a
    // decoded picture may take.
    const qint64 limitMb = QImageReader::allocationLimit();
    if (limitMb > 0 && wanted > qint64(limitMb) * 1024 * 1024) return AVIF_RESULT_IO_ERROR;
    if (!self->device->seek(self->start + qint64(offset))) return AVIF_RESULT_IO_ERROR;
    self->buffer = self->device->read(wanted);
    // The request was already cut to the length, so fewer bytes here mean that the device failed
    // or shrank.
    if (self->buffer.size() != wanted) return AVIF_RESULT_IO_ERROR;
    out->data = reinterpret_cast<const uint8_t*>(self->buffer.constData());
    out->size = size_t(self->buffer.size());
    return AVIF_RESULT_OK;
}

// libavif calls this when it lets go of the reader, at the latest when the decoder is destroyed.
void destroyIo(avifIO* io)
{
    delete reinterpret_cast<DeviceIo*>(io);
}

} // namespace

QColorSpace colourSpaceOfCodes(int primaries, int transfer, QPointF white, QPointF red,
                               QPointF green, QPointF blue)
{
    QColorSpace::TransferFunction curve = QColorSpace::TransferFunction::Custom;
    float gamma = 0.0f;
    // The BT curves listed with sRGB are treated as sRGB, an approximation. Primaries 9 with
    // transfer 14, for example, give the chromaticities passed in with the sRGB curve.
    switch (transfer) {
    case 13: // IEC 61966-2-1 (sRGB)
    case 2:  // unspecified
    case 1:  // BT.709
    case 6:  // BT.601
    case 14: // BT.2020, 10 bits
    case 15: // BT.2020, 12 bits
        curve = QColorSpace::TransferFunction::SRgb;
        break;
    case 8:
        curve = QColorSpace::TransferFunction::Linear;
        break;
    case 4: // BT.470 System M
        curve = QColorSpace::TransferFunction::Gamma;
        gamma = 2.2f;
        break;
    case 5: // BT.470 System B, G
        curve = QColorSpace::TransferFunction::Gamma;
        gamma = 2.8f;
        break;
    default:
        return {};
    }
    // The chromaticities passed in are not used for these two codes.
    if (primaries == 2 || primaries == 1) // unspecified, BT.709
        return QColorSpace(QColorSpace::Primaries::SRgb, curve, gamma);
    return QColorSpace(white, red, green, blue, curve, gamma);
}

void AvifSequence::DecoderFree::operator()(avifDecoder* d) const
{
    avifDecoderDestroy(d);
}

AvifSequence::AvifSequence() = default;
AvifSequence::~AvifSequence() = default;

// Bytes 0 to 3 hold the box's size, 4 to 7 its type, 8 to 11 the major brand and 12 to 15 a minor
// version, which is skipped. The compatible brands start at 16.
bool AvifSequence::namesSequence(const QByteArray& head)
{
    if (head.size() < 16 || head.mid(4, 4) != "ftyp") return false;
    const qint64 boxSize = qFromBigEndian<quint32>(head.constData());
    // This also turns away sizes 0 and 1, which have special meanings in the format.
    if (boxSize < 16) return false;
    if (head.mid(8, 4) == "avis") return true;
    // Only brands within head are seen: a box of 32 bytes gives those at 16, 20, 24 and 28, while
    // a box longer than head is searched as far as head goes.
    const qsizetype end = qsizetype(qMin<qint64>(boxSize, head.size()));
    for (qsizetype at = 16; at + 4 <= end; at += 4)
        if (head.mid(at, 4) == "avis") return true;
    return false;
}

bool AvifSequence::open(QIODevice* device, qint64 start, qint64 length, const QByteArray& data,
                        int maxSide)
{
    m_decoder.reset(avifDecoderCreate());
    avifDecoder* d = m_decoder.get();
    if (!d) return false;
    // Without this libavif may choose the file's still item instead of its tracks.
    d->requestedSource = AVIF_DECODER_SOURCE_TRACKS;
    d->maxThreads = 2;
    d->ignoreExif = AVIF_TRUE;
    d->ignoreXMP = AVIF_TRUE;
    // libavif takes no larger pixel count than its own default.
    d->imageSizeLimit =
        uint32_t(qMin<quint64>(quint64(maxSide) * quint64(maxSide), AVIF_DEFAULT_IMAGE_SIZE_LIMIT));
    d->imageDimensionLimit = uint32_t(maxSide);
    if (!data.isEmpty()) {
        if (avifDecoderSetIOMemory(d, reinterpret_cast<const uint8_t*>(data.constData()),
                                   size_t(data.size())) != AVIF_RESULT_OK)
            return false;
    } else {
        if (!device || device->isSequential() || length <= 0) return false;
        // Belongs to the decoder once avifDecoderSetIO() has it, and is then freed through
        // destroyIo().
        auto* io = new DeviceIo;
        io->io.destroy = destroyIo;
        io->io.read = readAt;
        io->io.sizeHint = uint64_t(length);
        // Tells libavif that the bytes do not last, as readAt() reuses one buffer. It then copies
        // what it wants to keep.
        io->io.persistent = AVIF_FALSE;
        io->device = device;
        io->start = start;
        io->length = length;
        avifDecoderSetIO(d, &io->io);
    }
    // Parsing reads the file's structure and decodes no picture yet. After a failure the decoder
    // is dropped, so that size() is empty and frameCount() is 0.
    if (avifDecoderParse(d) != AVIF_RESULT_OK || d->imageCount < 1 || !d->image) {
        m_decoder.reset();
        return false;
    }
    const QSize s = size();
    // A side of exactly maxSide passes libavif's own limit above but is refused here.
    if (s.isEmpty() || s.width() >= maxSide || s.height() >= maxSide) {
        m_decoder.reset();
        return false;
    }
    m_next = 0;
    return true;
}

QSize AvifSequence::size() const
{
    if (!m_decoder || !m_decoder->image) return {};
    return QSize(int(m_decoder->image->width), int(m_decoder->image->height));
}

int AvifSequence::frameCount() const
{
    return m_decoder ? m_decoder->imageCount : 0;
}

bool AvifSequence::hasAlpha() const
{
    return m_decoder && m_decoder->alphaPresent;
}

// Only notes the number; the decoding is left to read(). Without an open decoder the count is 0,
// so any frame is refused.
bool AvifSequence::jumpTo(int frame)
{
    if (frame < 0 || frame >= frameCount()) return false;
    m_next = frame;
    return true;
}

// After frame 0 the decoder's index is 0 and m_next is 1, so the next frame is decoded in order.
// After jumpTo(5) it is 0 + 1 against 5, and the frame is sought. A failure returns before m_next
// moves on.
bool AvifSequence::read(QImage* image, int* durationMs)
{
    avifDecoder* d = m_decoder.get();
    if (!d || m_next >= d->imageCount) return false;
    // In order, each frame follows from the one before; elsewhere libavif
    // goes back to the key frame before it.
    const avifResult decoded = d->imageIndex + 1 == m_next
                                   ? avifDecoderNextImage(d)
                                   : avifDecoderNthImage(d, uint32_t(m_next));
    if (decoded != AVIF_RESULT_OK) return false;
    const avifImage* frame = d->image;
    const QSize s(int(frame->width), int(frame->height));
    // A frame without the size that size() reports is refused.
    if (s != size() || s.isEmpty()) return false;
    const qint64 limitMb = QImageReader::allocationLimit();
    // The product is taken in 64 bits. With a limit of 256 MB, 8192 by 8192 at four bytes a pixel
    // just fits.
    if (limitMb > 0 && qint64(s.width()) * s.height() * 4 > qint64(limitMb) * 1024 * 1024)
        return false;
    const bool alpha = frame->alphaPlane != nullptr;
    QImage out(s, alpha ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBX8888);
    if (out.isNull()) return false;
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, frame);
    rgb.depth = 8;
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.alphaPremultiplied = alpha ? AVIF_TRUE : AVIF_FALSE;
    // libavif writes straight into the picture's memory, so it has to use the row length that
    // QImage chose.
    rgb.pixels = out.bits();
    rgb.rowBytes = uint32_t(out.bytesPerLine());
    if (avifImageYUVToRGB(frame, &rgb) != AVIF_RESULT_OK) return false;

    QColorSpace space;
    // A profile is a few kilobytes; one of megabytes is no profile.
    if (frame->icc.size > 0 && frame->icc.size <= 4 * 1024 * 1024) {
        space = QColorSpace::fromIccProfile(
            QByteArray(reinterpret_cast<const char*>(frame->icc.data), qsizetype(frame->icc.size)));
    } else {
        // libavif gives red, green, blue and then white, hence the indices 6 and 7 for white. A
        // profile over the size limit ends up here too, but one that cannot be parsed does not.
        float xy[8] = {};
        avifColorPrimariesGetValues(frame->colorPrimaries, xy);
        space = colourSpaceOfCodes(frame->colorPrimaries, frame->transferCharacteristics,
                                   QPointF(xy[6], xy[7]), QPointF(xy[0], xy[1]),
                                   QPointF(xy[2], xy[3]), QPointF(xy[4], xy[5]));
    }
    // Labels the pixels without converting them. An invalid space leaves them unlabelled.
    out.setColorSpace(space);
    // Seconds become whole milliseconds, so 0.04 gives 40; a negative duration counts as 0.
    m_lastDuration = int(std::lround(qMax(0.0, d->imageTiming.duration) * 1000.0));
    if (durationMs) *durationMs = m_lastDuration;
    ++m_next;
    *image = std::move(out);
    return true;
}
