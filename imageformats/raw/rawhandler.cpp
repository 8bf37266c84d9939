// SPDX-License-Identifier: GPL-3.0-or-later
#include "rawhandler.h"
#include <QColorSpace>
#include <QIODevice>
#include <QImage>
#include <QImageReader>
#include <QTransform>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <libraw/libraw.h>
#include <limits>

// libraw asks for bytes, single characters and lines at the offsets it
// wants. Reads go through a block of the file kept in memory, as libraw
// parses headers a few bytes at a time; long runs (the preview) go to the
// device directly. Nothing past the file's end is ever asked of the device.
class RawHandler::DeviceStream : public LibRaw_abstract_datastream {
  public:
    DeviceStream(QIODevice* device, qint64 start, qint64 length)
        : m_device(device), m_start(start), m_length(length)
    {
    }

    int valid() override { return m_device && m_device->isReadable(); }

    int read(void* ptr, size_t size, size_t nmemb) override
    {
        if (size == 0 || nmemb == 0) return 0;
        const qint64 left = m_length - m_pos;
        if (left <= 0) return 0;
        // Whole items only, and never more than the file still holds.
        const qint64 items = qint64(std::min<size_t>(nmemb, size_t(left) / size));
        const qint64 want = items * qint64(size);
        auto* out = static_cast<char*>(ptr);
        qint64 done = 0;
        if (want >= kBlock) {
            if (!m_device->seek(m_start + m_pos)) return 0;
            done = qMax<qint64>(m_device->read(out, want), 0);
            m_pos += done;
        } else {
            while (done < want) {
                if (!fill()) break;
                const qint64 at = m_pos - m_blockAt;
                const qint64 n = qMin<qint64>(want - done, m_block.size() - at);
                std::memcpy(out + done, m_block.constData() + at, size_t(n));
                done += n;
                m_pos += n;
            }
        }
        return int(done / qint64(size));
    }

    int seek(INT64 offset, int whence) override
    {
        qint64 base = 0;
        switch (whence) {
        case SEEK_SET:
            break;
        case SEEK_CUR:
            base = m_pos;
            break;
        case SEEK_END:
            base = m_length;
            break;
        default:
            return -1;
        }
        // As libraw's own memory reader does: a position off either end
        // stops there.
        if (offset > 0 && base > std::numeric_limits<qint64>::max() - offset)
            m_pos = m_length;
        else
            m_pos = std::clamp<qint64>(base + offset, 0, m_length);
        return 0;
    }

    INT64 tell() override { return m_pos; }
    INT64 size() override { return m_length; }

    int get_char() override
    {
        if (!fill()) return -1;
        return static_cast<unsigned char>(m_block.at(m_pos++ - m_blockAt));
    }

    char* gets(char* s, int n) override
    {
        if (n <= 0 || m_pos >= m_length) return nullptr;
        int i = 0;
        while (i < n - 1) {
            const int c = get_char();
            if (c < 0) break;
            s[i++] = char(c);
            if (c == '\n') break;
        }
        s[i] = 0;
        return s;
    }

    int scanf_one(const char* format, void* value) override
    {
        // One number from a text header: what follows the position, up to
        // the next space or line end.
        if (m_pos >= m_length) return -1;
        char text[32] = {};
        const qint64 back = m_pos;
        int n = 0;
        while (n < int(sizeof text) - 1) {
            const int c = get_char();
            if (c < 0 || c == 0) break;
            if ((c == ' ' || c == '\t' || c == '\n' || c == '\r') && n > 0) break;
            text[n++] = char(c);
        }
        const int read = std::sscanf(text, format, value);
        if (read <= 0) m_pos = back;
        return read;
    }

    int eof() override { return m_pos >= m_length; }
    void* make_jas_stream() override { return nullptr; }

  private:
    static constexpr qint64 kBlock = 64 * 1024;

    // Makes the block hold the byte at the position; false at the end.
    bool fill()
    {
        if (m_pos >= m_length || m_pos < 0) return false;
        if (m_blockAt >= 0 && m_pos >= m_blockAt && m_pos < m_blockAt + m_block.size()) return true;
        const qint64 at = m_pos - m_pos % kBlock;
        if (!m_device->seek(m_start + at)) return false;
        m_block = m_device->read(qMin(kBlock, m_length - at));
        m_blockAt = at;
        return m_pos < m_blockAt + m_block.size();
    }

    QIODevice* m_device;
    qint64 m_start;
    qint64 m_length;
    qint64 m_pos = 0;
    QByteArray m_block;
    qint64 m_blockAt = -1;
};

namespace {

// libraw's turn of the stored pixels (its flip: bit 4 swaps the sides, then
// bit 2 flips and bit 1 mirrors), as the Exif orientation that makes them
// upright.
int orientationOfFlip(int flip)
{
    static const int exif[8] = {1, 2, 4, 3, 5, 8, 6, 7};
    return flip >= 0 && flip < 8 ? exif[flip] : 1;
}

bool turnsQuarter(int orientation)
{
    return orientation >= 5;
}

QImage upright(const QImage& stored, int orientation)
{
    switch (orientation) {
    case 2:
        return stored.mirrored(true, false);
    case 3:
        return stored.mirrored(true, true);
    case 4:
        return stored.mirrored(false, true);
    case 5:
        return stored.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
        return stored.transformed(QTransform().rotate(90));
    case 7:
        return stored.transformed(QTransform().rotate(90)).mirrored(false, true);
    case 8:
        return stored.transformed(QTransform().rotate(270));
    default:
        return stored;
    }
}

qint64 allocationLimitBytes()
{
    return qint64(QImageReader::allocationLimit()) * 1024 * 1024;
}

// Puts the device back where it was, whatever libraw read.
class DevicePosition {
  public:
    explicit DevicePosition(QIODevice* d) : m_device(d), m_pos(d->pos()) {}
    ~DevicePosition()
    {
        if (!m_device->isSequential()) m_device->seek(m_pos);
    }
    DevicePosition(const DevicePosition&) = delete;
    DevicePosition& operator=(const DevicePosition&) = delete;

  private:
    QIODevice* m_device;
    qint64 m_pos;
};

} // namespace

RawHandler::RawHandler() = default;
RawHandler::~RawHandler() = default;

const QList<QByteArray>& RawHandler::formats()
{
    static const QList<QByteArray> f = {"dng", "cr2", "cr3", "nef", "arw",
                                        "orf", "rw2", "raf", "pef"};
    return f;
}

QByteArray RawHandler::formatOf(QIODevice* device)
{
    if (!device) return {};
    const QByteArray head = device->peek(16);
    if (head.startsWith("FUJIFILMCCD-RAW")) return "raf";
    if (head.startsWith(QByteArray("IIRO", 4)) || head.startsWith(QByteArray("IIRS", 4)) ||
        head.startsWith(QByteArray("MMOR", 4)))
        return "orf";
    if (head.startsWith(QByteArray("IIU\0", 4))) return "rw2";
    if (head.size() >= 12 && head.startsWith(QByteArray("II*\0", 4)) &&
        head.mid(8, 4) == QByteArray("CR\x02\0", 4))
        return "cr2";
    if (head.size() >= 12 && head.mid(4, 8) == "ftypcrx ") return "cr3";
    return {};
}

bool RawHandler::canRead() const
{
    QIODevice* d = device();
    if (!d) return false;
    const QByteArray f = formatOf(d);
    if (!f.isEmpty()) {
        setFormat(f);
        return true;
    }
    if (!formats().contains(format())) return false;
    // Taken by its name, once libraw has read its header. A file named so
    // that libraw cannot read but that starts as a TIFF file does is a
    // damaged RAW all the same: handed on to the TIFF reader it would show
    // the first directory's small thumbnail as if it were the picture.
    if (open()) return true;
    if (d->isSequential()) return false;
    const QByteArray head = d->peek(4);
    return head == QByteArray("II*\0", 4) || head == QByteArray("MM\0*", 4);
}

bool RawHandler::open() const
{
    if (m_opened) return m_ok;
    m_opened = true;
    QIODevice* d = device();
    if (!d || !d->isReadable()) return false;
    QIODevice* source = d;
    qint64 start = 0;
    qint64 length = 0;
    if (d->isSequential()) {
        // A pipe or a socket cannot seek: what it holds is read into memory,
        // up to the bound.
        m_data = d->read(MaxFileLength + 1);
        if (m_data.isEmpty() || m_data.size() > MaxFileLength) return false;
        m_buffer.setBuffer(&m_data);
        if (!m_buffer.open(QIODevice::ReadOnly)) return false;
        source = &m_buffer;
        length = m_data.size();
    } else {
        start = d->pos();
        length = d->size() - start;
        if (length <= 0 || length > MaxFileLength) return false;
    }
    const DevicePosition back(source);
    m_stream = std::make_unique<DeviceStream>(source, start, length);
    m_raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
    // A damaged file is a read failure, told by the return codes; libraw's
    // own handlers would also print to the standard error.
    m_raw->set_dataerror_handler([](void*, const char*, int) {}, nullptr);
    m_raw->set_memerror_handler([](void*, const char*, const char*) {}, nullptr);
    const int limitMb = QImageReader::allocationLimit();
    if (limitMb > 0) m_raw->imgdata.params.max_raw_memory_mb = unsigned(limitMb);
    if (m_raw->open_datastream(m_stream.get()) != LIBRAW_SUCCESS) return false;

    const libraw_image_sizes_t& s = m_raw->imgdata.sizes;
    if (s.width == 0 || s.height == 0) return false;
    m_orientation = orientationOfFlip(s.flip);
    m_size = QSize(s.width, s.height);
    if (turnsQuarter(m_orientation)) m_size.transpose();

    // The preview must lie whole inside the file: a file cut short, or one
    // that claims a preview past its end, is not shown. Its kind (JPEG or
    // bitmap) is known only once it is unpacked; its size, from the
    // directory, already bounds what showing it would take.
    const libraw_thumbnail_t& t = m_raw->imgdata.thumbnail;
    m_previewAt = m_raw->get_internal_data_pointer()->internal_data.toffset;
    m_length = length;
    if (m_previewAt <= 0 || t.tlength == 0 || m_previewAt > length ||
        qint64(t.tlength) > length - m_previewAt)
        return false;
    const qint64 limit = allocationLimitBytes();
    if (limit > 0 && (qint64(t.tlength) > limit || qint64(t.twidth) * t.theight * 4 > limit))
        return false;
    m_ok = true;
    return true;
}

QImage RawHandler::preview(QSize target) const
{
    QIODevice* source = m_data.isEmpty() ? device() : &m_buffer;
    {
        const DevicePosition back(source);
        if (m_raw->unpack_thumb() != LIBRAW_SUCCESS) return {};
    }
    const libraw_thumbnail_t& t = m_raw->imgdata.thumbnail;
    if (!t.thumb || t.tlength == 0) return {};
    if (t.tformat == LIBRAW_THUMBNAIL_BITMAP) {
        // Read whole from the file, or not at all.
        const qint64 bytes = qint64(t.twidth) * t.theight * t.tcolors;
        if (t.twidth == 0 || t.theight == 0 || (t.tcolors != 1 && t.tcolors != 3) ||
            qint64(t.tlength) < bytes || bytes > m_length - m_previewAt)
            return {};
    } else if (t.tformat != LIBRAW_THUMBNAIL_JPEG) {
        return {};
    }
    // The preview's own pixels, in the file's orientation, reduced by the
    // JPEG decoder itself where it is larger than asked.
    const QSize stored =
        target.isValid() && turnsQuarter(m_orientation) ? target.transposed() : target;
    QImage image;
    if (t.tformat == LIBRAW_THUMBNAIL_JPEG) {
        QByteArray bytes = QByteArray::fromRawData(t.thumb, qsizetype(t.tlength));
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::ReadOnly)) return {};
        QImageReader reader(&buffer, "jpeg");
        // The RAW's orientation turns the preview; any the preview repeats
        // in its own Exif block is not applied a second time.
        reader.setAutoTransform(false);
        const QSize own = reader.size();
        if (!own.isValid()) return {};
        if (stored.isValid() && (stored.width() < own.width() || stored.height() < own.height()))
            reader.setScaledSize(stored);
        if (!reader.read(&image)) return {};
    } else {
        const QImage view(reinterpret_cast<const uchar*>(t.thumb), t.twidth, t.theight,
                          qsizetype(t.twidth) * t.tcolors,
                          t.tcolors == 3 ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
        image = view.copy();
    }
    if (image.isNull()) return {};
    const QColorSpace space = image.colorSpace();
    image = upright(image.convertToFormat(QImage::Format_RGB32), m_orientation);
    if (target.isValid() && !target.isEmpty() && image.size() != target)
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (space.isValid()) image.setColorSpace(space);
    return image;
}

bool RawHandler::read(QImage* image)
{
    if (!open() || !m_raw) return false;
    const QSize target = m_scaledSize.isValid() && !m_scaledSize.isEmpty() ? m_scaledSize : QSize();
    const qint64 limit = allocationLimitBytes();
    if (target.isValid() && limit > 0 && qint64(target.width()) * target.height() * 4 > limit)
        return false;
    QImage out = preview(target);
    if (out.isNull()) return false;
    *image = std::move(out);
    return true;
}

QVariant RawHandler::option(ImageOption option) const
{
    switch (option) {
    case Size:
        if (!open()) return {};
        return m_size;
    case ScaledSize:
        return m_scaledSize;
    case ImageFormat:
        return QImage::Format_RGB32;
    case ImageTransformation:
        return int(TransformationNone);
    default:
        return {};
    }
}

void RawHandler::setOption(ImageOption option, const QVariant& value)
{
    if (option == ScaledSize) m_scaledSize = value.toSize();
}

bool RawHandler::supportsOption(ImageOption option) const
{
    return option == Size || option == ScaledSize || option == ImageFormat ||
           option == ImageTransformation;
}
