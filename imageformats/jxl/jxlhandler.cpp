// SPDX-License-Identifier: GPL-3.0-or-later
#include "jxlhandler.h"
#include <QIODevice>
#include <QImage>
#include <QImageReader>
#include <QPointF>
#include <QThread>
#include <QVariant>
#include <jxl/decode.h>
#include <jxl/encode.h>
#include <jxl/thread_parallel_runner.h>
#include <memory>

namespace {

struct DecoderFree {
    void operator()(JxlDecoder* d) const { JxlDecoderDestroy(d); }
};
using DecoderPtr = std::unique_ptr<JxlDecoder, DecoderFree>;

struct RunnerFree {
    void operator()(void* r) const { JxlThreadParallelRunnerDestroy(r); }
};
using RunnerPtr = std::unique_ptr<void, RunnerFree>;

// The header's orientation (Exif's numbering) as the turn Qt's reader applies
// after decoding: mirror or flip first, then a quarter turn clockwise.
QImageIOHandler::Transformations transformationOf(int orientation)
{
    switch (orientation) {
    case 2:
        return QImageIOHandler::TransformationMirror;
    case 3:
        return QImageIOHandler::TransformationRotate180;
    case 4:
        return QImageIOHandler::TransformationFlip;
    case 5:
        return QImageIOHandler::TransformationFlipAndRotate90;
    case 6:
        return QImageIOHandler::TransformationRotate90;
    case 7:
        return QImageIOHandler::TransformationMirrorAndRotate90;
    case 8:
        return QImageIOHandler::TransformationRotate270;
    default:
        return QImageIOHandler::TransformationNone;
    }
}

// The colours the decoder gives its pixels in. Curves a desktop screen
// cannot show as such (HDR's PQ and HLG) and unknown ones leave the pixels
// as they are; BT.709's curve is taken as sRGB's, as screens show such video.
QColorSpace colourSpaceOf(const JxlColorEncoding& c)
{
    if (c.color_space != JXL_COLOR_SPACE_RGB) return {};
    QColorSpace::TransferFunction curve = QColorSpace::TransferFunction::Custom;
    float gamma = 0.0f;
    switch (c.transfer_function) {
    case JXL_TRANSFER_FUNCTION_SRGB:
    case JXL_TRANSFER_FUNCTION_709:
        curve = QColorSpace::TransferFunction::SRgb;
        break;
    case JXL_TRANSFER_FUNCTION_LINEAR:
        curve = QColorSpace::TransferFunction::Linear;
        break;
    case JXL_TRANSFER_FUNCTION_DCI:
        curve = QColorSpace::TransferFunction::Gamma;
        gamma = 2.6f;
        break;
    case JXL_TRANSFER_FUNCTION_GAMMA:
        // The file gives the encoding exponent, Qt the display's.
        if (c.gamma > 0.0 && c.gamma < 1.0) {
            curve = QColorSpace::TransferFunction::Gamma;
            gamma = float(1.0 / c.gamma);
        }
        break;
    default:
        break;
    }
    if (curve == QColorSpace::TransferFunction::Custom) return {};
    if (c.primaries == JXL_PRIMARIES_SRGB && c.white_point == JXL_WHITE_POINT_D65)
        return QColorSpace(QColorSpace::Primaries::SRgb, curve, gamma);
    // Decoding fills in the numbers whatever the named primaries.
    const auto xy = [](const double v[2]) { return QPointF(v[0], v[1]); };
    return QColorSpace(xy(c.white_point_xy), xy(c.primaries_red_xy), xy(c.primaries_green_xy),
                       xy(c.primaries_blue_xy), curve, gamma);
}

QColorSpace colourSpaceOf(JxlDecoder* dec)
{
    JxlColorEncoding encoding{};
    if (JxlDecoderGetColorAsEncodedProfile(dec, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                           &encoding) == JXL_DEC_SUCCESS)
        return colourSpaceOf(encoding);
    size_t size = 0;
    // A profile is a few kilobytes; one of megabytes is no profile.
    if (JxlDecoderGetICCProfileSize(dec, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) !=
            JXL_DEC_SUCCESS ||
        size == 0 || size > 4 * 1024 * 1024)
        return {};
    QByteArray icc(qsizetype(size), Qt::Uninitialized);
    if (JxlDecoderGetColorAsICCProfile(dec, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                       reinterpret_cast<uint8_t*>(icc.data()),
                                       size) != JXL_DEC_SUCCESS)
        return {};
    return QColorSpace::fromIccProfile(icc);
}

} // namespace

// Feeds the decoder the file a chunk at a time. libjxl hands back what it
// has not used yet; that is kept and the next chunk appended, each chunk as
// large as what is held, so a file is copied a bounded number of times.
class JxlHandler::Input {
  public:
    Input(const JxlHandler* h, qint64 firstChunk) : m_handler(h), m_chunk(firstChunk) {}

    bool start(JxlDecoder* dec)
    {
        if (!m_handler->m_data.isEmpty()) {
            m_buffer = m_handler->m_data;
            m_read = m_buffer.size();
            m_ended = true;
        } else {
            QIODevice* d = m_handler->device();
            if (!d || !d->seek(m_handler->m_start)) return false;
            if (!readMore()) return false;
        }
        return give(dec);
    }

    /// More of the file after libjxl asked for it; false at its end.
    bool more(JxlDecoder* dec)
    {
        const size_t unused = JxlDecoderReleaseInput(dec);
        if (m_ended) return false;
        m_buffer = m_buffer.right(qsizetype(unused));
        if (!readMore()) return false;
        return give(dec);
    }

    qint64 read() const { return m_read; }

  private:
    bool readMore()
    {
        QIODevice* d = m_handler->device();
        const qint64 want = qMax(m_chunk, qint64(m_buffer.size()));
        if (m_read + want > MaxFileLength + 1) return false;
        const QByteArray next = d->read(want);
        if (next.isEmpty()) return false;
        m_read += next.size();
        if (m_read > MaxFileLength) return false;
        m_buffer += next;
        m_ended = next.size() < want || d->atEnd();
        m_chunk *= 2;
        return true;
    }

    bool give(JxlDecoder* dec)
    {
        if (JxlDecoderSetInput(dec, reinterpret_cast<const uint8_t*>(m_buffer.constData()),
                               size_t(m_buffer.size())) != JXL_DEC_SUCCESS)
            return false;
        if (m_ended) JxlDecoderCloseInput(dec);
        return true;
    }

    const JxlHandler* m_handler;
    qint64 m_chunk;
    QByteArray m_buffer;
    qint64 m_read = 0;
    bool m_ended = false;
};

bool JxlHandler::isJxl(QIODevice* device)
{
    if (!device) return false;
    const QByteArray head = device->peek(12);
    const JxlSignature s =
        JxlSignatureCheck(reinterpret_cast<const uint8_t*>(head.constData()), size_t(head.size()));
    return s == JXL_SIG_CODESTREAM || s == JXL_SIG_CONTAINER;
}

bool JxlHandler::canRead() const
{
    if (m_headerRead) return m_headerGood;
    if (!isJxl(device())) return false;
    setFormat("jxl");
    return true;
}

bool JxlHandler::readHeader() const
{
    if (m_headerRead) return m_headerGood;
    m_headerRead = true;
    QIODevice* d = device();
    if (!d || !d->isReadable() || !isJxl(d)) return false;
    m_start = d->pos();
    if (d->isSequential()) {
        // A pipe or a socket cannot seek: what it holds is read into
        // memory, up to the bound.
        m_data = d->read(MaxFileLength + 1);
        if (m_data.isEmpty() || m_data.size() > MaxFileLength) return false;
    }
    DecoderPtr dec(JxlDecoderCreate(nullptr));
    if (!dec || JxlDecoderSubscribeEvents(dec.get(), JXL_DEC_BASIC_INFO) != JXL_DEC_SUCCESS)
        return false;
    // The size as stored; the orientation is the handler's transformation.
    JxlDecoderSetKeepOrientation(dec.get(), JXL_TRUE);
    Input input(this, 4096);
    bool fed = input.start(dec.get());
    JxlBasicInfo info{};
    bool got = false;
    while (fed && !got && input.read() <= MaxHeaderRead) {
        const JxlDecoderStatus status = JxlDecoderProcessInput(dec.get());
        if (status == JXL_DEC_NEED_MORE_INPUT)
            fed = input.more(dec.get());
        else if (status == JXL_DEC_BASIC_INFO)
            got = JxlDecoderGetBasicInfo(dec.get(), &info) == JXL_DEC_SUCCESS;
        else
            break;
    }
    // The reader may ask the size and then read: the device goes back to
    // where the file starts.
    if (m_data.isEmpty()) d->seek(m_start);
    if (!got || info.xsize == 0 || info.ysize == 0 || info.xsize >= MaxSide ||
        info.ysize >= MaxSide)
        return false;
    m_header.size = QSize(int(info.xsize), int(info.ysize));
    m_header.orientation = int(info.orientation);
    m_header.alpha = info.alpha_bits > 0;
    m_header.grey = info.num_color_channels == 1;
    m_headerGood = true;
    return true;
}

bool JxlHandler::read(QImage* image)
{
    if (!readHeader()) return false;
    const QSize full = m_header.size;
    const QSize target = m_scaledSize.isValid() && !m_scaledSize.isEmpty() ? m_scaledSize : full;
    // libjxl decodes the whole frame into a picture of its full size,
    // whatever size is asked for: that size is what counts against the
    // limit. A few bytes can declare a gigabyte.
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (limit > 0 && (qint64(full.width()) * full.height() * 4 > limit ||
                      qint64(target.width()) * target.height() * 4 > limit))
        return false;

    DecoderPtr dec(JxlDecoderCreate(nullptr));
    if (!dec) return false;
    RunnerPtr runner(
        JxlThreadParallelRunnerCreate(nullptr, size_t(qMax(1, QThread::idealThreadCount()))));
    if (runner) JxlDecoderSetParallelRunner(dec.get(), JxlThreadParallelRunner, runner.get());
    // The orientation is the handler's transformation, applied by the reader.
    JxlDecoderSetKeepOrientation(dec.get(), JXL_TRUE);
    // The whole frame, also for a thumbnail. libjxl gives a frame's DC pass
    // (an eighth of its size) early, but skipping the rest of the last frame
    // does not look for its bytes: a file cut after its DC pass would pass
    // for a whole one.
    if (JxlDecoderSubscribeEvents(dec.get(), JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING |
                                                 JXL_DEC_FULL_IMAGE) != JXL_DEC_SUCCESS)
        return false;

    const bool grey = m_header.grey;
    const bool alpha = m_header.alpha;
    // Grey pictures come as one channel, or two with alpha, which are
    // widened here; colour ones as RGBA, opaque when the file has no alpha.
    // One grey channel alone is written straight into a picture, whose
    // lines are whole words.
    const uint32_t channels = grey ? (alpha ? 2u : 1u) : 4u;
    const size_t align = channels == 1 ? 4 : 0;
    const JxlPixelFormat format{channels, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, align};
    const size_t rowBytes = size_t(full.width()) * channels;
    const size_t stride = align ? (rowBytes + align - 1) / align * align : rowBytes;
    QImage decoded;
    QByteArray greyAlpha;
    QColorSpace space;
    bool done = false;
    Input input(this, 1024 * 1024);
    bool fed = input.start(dec.get());
    while (fed && !done) {
        const JxlDecoderStatus status = JxlDecoderProcessInput(dec.get());
        switch (status) {
        case JXL_DEC_NEED_MORE_INPUT:
            fed = input.more(dec.get());
            break;
        case JXL_DEC_BASIC_INFO: {
            JxlBasicInfo info{};
            if (JxlDecoderGetBasicInfo(dec.get(), &info) != JXL_DEC_SUCCESS ||
                QSize(int(info.xsize), int(info.ysize)) != full)
                return false;
            break;
        }
        case JXL_DEC_COLOR_ENCODING: {
            // A picture coded in the format's own colour space (a lossy
            // one) is asked for in sRGB, so that it needs no conversion.
            JxlColorEncoding sRgb{};
            JxlColorEncodingSetToSRGB(&sRgb, grey ? JXL_TRUE : JXL_FALSE);
            JxlDecoderSetPreferredColorProfile(dec.get(), &sRgb);
            space = grey ? QColorSpace() : colourSpaceOf(dec.get());
            break;
        }
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            if (!decoded.isNull()) return false;
            size_t size = 0;
            if (JxlDecoderImageOutBufferSize(dec.get(), &format, &size) != JXL_DEC_SUCCESS)
                return false;
            void* buffer = nullptr;
            if (grey && alpha) {
                if (size < stride * size_t(full.height())) return false;
                greyAlpha = QByteArray(qsizetype(size), Qt::Uninitialized);
                buffer = greyAlpha.data();
                decoded = QImage(full, QImage::Format_ARGB32);
            } else {
                decoded = QImage(
                    full, grey ? QImage::Format_Grayscale8
                               : (alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888));
                if (decoded.isNull() || size_t(decoded.bytesPerLine()) != stride ||
                    size_t(decoded.bytesPerLine()) * size_t(full.height()) < size)
                    return false;
                buffer = decoded.bits();
            }
            if (decoded.isNull() ||
                JxlDecoderSetImageOutBuffer(dec.get(), &format, buffer, size) != JXL_DEC_SUCCESS)
                return false;
            break;
        }
        case JXL_DEC_FULL_IMAGE:
            done = true;
            break;
        default:
            return false;
        }
    }
    if (!done || decoded.isNull()) return false;
    if (grey && alpha) {
        const auto* from = reinterpret_cast<const uchar*>(greyAlpha.constData());
        for (int y = 0; y < full.height(); ++y) {
            auto* to = reinterpret_cast<QRgb*>(decoded.scanLine(y));
            const uchar* row = from + stride * size_t(y);
            for (int x = 0; x < full.width(); ++x)
                to[x] = qRgba(row[2 * x], row[2 * x], row[2 * x], row[2 * x + 1]);
        }
    }
    QImage out = target == full
                     ? std::move(decoded)
                     : decoded.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    out = out.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied
                                    : (grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32));
    if (out.isNull()) return false;
    out.setColorSpace(space);
    *image = std::move(out);
    return true;
}

QVariant JxlHandler::option(ImageOption option) const
{
    switch (option) {
    case Size:
        if (!readHeader()) return {};
        return m_header.size;
    case ScaledSize:
        return m_scaledSize;
    case ImageFormat:
        if (!readHeader()) return {};
        return m_header.alpha ? QImage::Format_ARGB32_Premultiplied
                              : (m_header.grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    case ImageTransformation:
        if (!readHeader()) return {};
        return int(transformationOf(m_header.orientation));
    default:
        return {};
    }
}

void JxlHandler::setOption(ImageOption option, const QVariant& value)
{
    if (option == ScaledSize) m_scaledSize = value.toSize();
}

bool JxlHandler::supportsOption(ImageOption option) const
{
    return option == Size || option == ScaledSize || option == ImageFormat ||
           option == ImageTransformation;
}
