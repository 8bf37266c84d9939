// SPDX-License-Identifier: GPL-3.0-or-later
#include "heifhandler.h"
#include "avifsequence.h"
#include "heifproperties.h"
#include "hevcdecoder.h"
#include "reducedplanes.h"
#include <QColorSpace>
#include <QCoreApplication>
#include <QIODevice>
#include <QImage>
#include <QImageReader>
#include <QThread>
#include <QTransform>
#include <QVariant>
#include <QtEndian>
#include <algorithm>
#include <condition_variable>
#include <libheif/heif.h>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct ImageRelease {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
using ImagePtr = std::unique_ptr<heif_image, ImageRelease>;

// The brands that name a picture coded for one of the decoders libheif has.
QByteArray formatOfBrand(const QByteArray& brand)
{
    if (brand == "avif" || brand == "avis") return "avif";
    if (brand == "heic" || brand == "heix" || brand == "heim" || brand == "heis" ||
        brand == "hevc" || brand == "hevx")
        return "heic";
    if (brand == "mif1" || brand == "msf1") return "heif";
    return {};
}

// The colours the file gives its pixels: an ICC profile, or the primaries
// and transfer curve of an nclx box.
QColorSpace colourSpaceOf(const heif_image_handle* handle)
{
    const size_t iccSize = heif_image_handle_get_raw_color_profile_size(handle);
    // A profile is a few kilobytes; one of megabytes is no profile.
    if (iccSize > 0 && iccSize <= 4 * 1024 * 1024) {
        QByteArray icc(qsizetype(iccSize), Qt::Uninitialized);
        if (heif_image_handle_get_raw_color_profile(handle, icc.data()).code == heif_error_Ok)
            return QColorSpace::fromIccProfile(icc);
        return {};
    }
    heif_color_profile_nclx* found = nullptr;
    const heif_error got = heif_image_handle_get_nclx_color_profile(handle, &found);
    // libheif may hand back the profile it allocated together with an error
    // (primaries it does not know), so it is released either way.
    const std::unique_ptr<heif_color_profile_nclx, void (*)(heif_color_profile_nclx*)> nclx(
        found, heif_nclx_color_profile_free);
    if (got.code != heif_error_Ok || !nclx) return {};
    return colourSpaceOfCodes(nclx->color_primaries, nclx->transfer_characteristics,
                              QPointF(nclx->color_primary_white_x, nclx->color_primary_white_y),
                              QPointF(nclx->color_primary_red_x, nclx->color_primary_red_y),
                              QPointF(nclx->color_primary_green_x, nclx->color_primary_green_y),
                              QPointF(nclx->color_primary_blue_x, nclx->color_primary_blue_y));
}
// The item's transforms applied in their order to the decoded picture.
QImage transformed(QImage image, const std::vector<heifprops::Transform>& transforms)
{
    for (const heifprops::Transform& t : transforms) {
        if (image.isNull()) break;
        switch (t.kind) {
        case heifprops::Transform::Crop: {
            const heifprops::Rect r = heifprops::cropRect(t, image.width(), image.height());
            image = image.copy(QRect(int(r.left), int(r.top), int(r.width), int(r.height)));
            break;
        }
        case heifprops::Transform::Rotate:
            // Quarter turns anticlockwise; y grows downwards here.
            if (t.quarterTurns)
                image = image.transformed(QTransform().rotate(-90.0 * t.quarterTurns));
            break;
        case heifprops::Transform::Mirror:
            image = t.leftRight ? image.mirrored(true, false) : image.mirrored(false, true);
            break;
        }
    }
    return image;
}

QImage scaledTo(const QImage& image, QSize size, QImage::Format format)
{
    return image.size() == size
               ? image.convertToFormat(format)
               : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(format);
}

bool turnsQuarter(const std::vector<heifprops::Transform>& transforms);
bool crops(const std::vector<heifprops::Transform>& transforms);

// The decoded picture transformed and scaled to target, the upright size
// asked for. Without a crop it is scaled first, so a quarter turn moves the
// smaller picture's pixels.
QImage shownAsTheFileSays(const QImage& view, const std::vector<heifprops::Transform>& transforms,
                          QSize target, QImage::Format format)
{
    if (transforms.empty()) return scaledTo(view, target, format);
    if (!crops(transforms))
        return transformed(
            scaledTo(view, turnsQuarter(transforms) ? target.transposed() : target, format),
            transforms);
    return scaledTo(transformed(view.convertToFormat(format), transforms), target, format);
}

bool turnsQuarter(const std::vector<heifprops::Transform>& transforms)
{
    int turns = 0;
    for (const heifprops::Transform& t : transforms)
        if (t.kind == heifprops::Transform::Rotate) turns += t.quarterTurns;
    return turns % 2;
}

bool crops(const std::vector<heifprops::Transform>& transforms)
{
    return std::any_of(transforms.begin(), transforms.end(), [](const heifprops::Transform& t) {
        return t.kind == heifprops::Transform::Crop;
    });
}

// The decoded planes reduced to no less than atLeast: libheif hands out a
// picture asked for in no particular layout as 8-bit red, green and blue
// planes, converted from the coded colours as for its interleaved RGB, or as
// a grey plane. Null for anything else.
QImage reducedFromPlanes(const heif_image* image, QSize atLeast)
{
    const heif_colorspace space = heif_image_get_colorspace(image);
    const bool grey = space == heif_colorspace_monochrome;
    if (!grey &&
        (space != heif_colorspace_RGB || heif_image_get_chroma_format(image) != heif_chroma_444))
        return {};
    heifplanes::Planes p;
    p.width = heif_image_get_primary_width(image);
    p.height = heif_image_get_primary_height(image);
    const heif_channel rgb[3] = {heif_channel_R, heif_channel_G, heif_channel_B};
    for (int c = 0; c < (grey ? 1 : 3); ++c) {
        const heif_channel channel = grey ? heif_channel_Y : rgb[c];
        if (heif_image_get_bits_per_pixel_range(image, channel) != 8 ||
            heif_image_get_width(image, channel) != p.width ||
            heif_image_get_height(image, channel) != p.height)
            return {};
        p.plane[c] = heif_image_get_plane_readonly(image, channel, &p.stride[c]);
        if (!p.plane[c]) return {};
    }
    return heifplanes::reduced(p, atLeast);
}

// Decodes running at once in the process (the strip's threads, the frame,
// the show) share one budget, so that together they stay within twice the
// allocation limit: one that would go past it waits for the others to end.
// A decode is never refused for the budget alone; with nothing else running
// it always starts. One on the interface thread (the frame's, the show's) is
// what the user waits for: it never waits, and the others wait for it.
class DecodeBudget {
  public:
    class Share {
      public:
        Share(qint64 cost, qint64 budget) : m_cost(budget > 0 ? cost : 0)
        {
            if (m_cost == 0) return;
            const QCoreApplication* app = QCoreApplication::instance();
            const bool userWaits = app && QThread::currentThread() == app->thread();
            std::unique_lock lock(mutex());
            if (!userWaits)
                condition().wait(lock, [&] { return inUse() == 0 || inUse() + m_cost <= budget; });
            inUse() += m_cost;
        }
        ~Share()
        {
            if (m_cost == 0) return;
            {
                const std::lock_guard lock(mutex());
                inUse() -= m_cost;
            }
            condition().notify_all();
        }
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;

      private:
        qint64 m_cost;
    };

  private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::condition_variable& condition()
    {
        static std::condition_variable c;
        return c;
    }
    static qint64& inUse()
    {
        static qint64 n = 0;
        return n;
    }
};

} // namespace

qint64 HeifHandler::decodeCost(QSize full, QSize target, bool alpha, int bitDepth, bool toRgb)
{
    const qint64 pixels = qint64(qMax(full.width(), 0)) * qMax(full.height(), 0);
    const qint64 targetPixels = qint64(qMax(target.width(), 0)) * qMax(target.height(), 0);
    // The coded planes at full resolution (no chroma subsampling assumed,
    // two bytes a sample past 8 bits) twice, the decoder's and libheif's
    // copy, and a byte a pixel of the decoder's own state; measured on a
    // 12-megapixel HEIC, 83 MB as planes and 130 MB as RGB, against 85 and
    // 134 MB from here. Then the interleaved 8-bit picture made from them,
    // unless the planes are reduced directly, and the scaled copies.
    const qint64 planes = pixels * (alpha ? 4 : 3) * (bitDepth > 8 ? 2 : 1);
    return 2 * planes + pixels + (toRgb ? pixels * 4 : 0) +
           targetPixels * 4 * (target == full ? 1 : 2);
}

void HeifHandler::ContextFree::operator()(heif_context* c) const
{
    heif_context_free(c);
}

void HeifHandler::HandleRelease::operator()(heif_image_handle* h) const
{
    heif_image_handle_release(h);
}

const heif_reader* HeifHandler::reader()
{
    // libheif asks whether the file reaches an offset before it reads up to
    // it, so a box that claims more than the file holds is found out there.
    static const heif_reader r{
        1,
        [](void* self) -> int64_t {
            auto* h = static_cast<const HeifHandler*>(self);
            return h->device()->pos() - h->m_start;
        },
        [](void* data, size_t size, void* self) -> int {
            auto* h = static_cast<const HeifHandler*>(self);
            QIODevice* d = h->device();
            if (size > size_t(h->maxRead()) || d->pos() - h->m_start + qint64(size) > h->m_length)
                return 1;
            return d->read(static_cast<char*>(data), qint64(size)) == qint64(size) ? 0 : 1;
        },
        [](int64_t position, void* self) -> int {
            auto* h = static_cast<const HeifHandler*>(self);
            if (position < 0 || position > h->m_length) return 1;
            return h->device()->seek(h->m_start + position) ? 0 : 1;
        },
        [](int64_t target, void* self) -> heif_reader_grow_status {
            auto* h = static_cast<const HeifHandler*>(self);
            return target <= h->m_length ? heif_reader_grow_status_size_reached
                                         : heif_reader_grow_status_size_beyond_eof;
        }};
    return &r;
}

qint64 HeifHandler::maxRead()
{
    // One read is one box or one run of coded data; more than a decoded
    // picture may take is not a picture of ours.
    const qint64 limitMb = QImageReader::allocationLimit();
    return limitMb > 0 ? qMin<qint64>(limitMb * 1024 * 1024, MaxFileLength) : MaxFileLength;
}

const QByteArray& HeifHandler::metaBox() const
{
    if (m_metaRead) return m_meta;
    m_metaRead = true;
    // The meta box holds the item properties; it is small, and a file whose
    // meta box is larger than this is left to libheif's own reading.
    constexpr qint64 kMaxMeta = 16 * 1024 * 1024;
    constexpr int kMaxTopBoxes = 64;
    const auto boxAt = [](const QByteArray& head, qint64* size) {
        if (head.size() < 8) return QByteArray();
        *size = qFromBigEndian<quint32>(head.constData());
        if (*size == 1)
            *size = head.size() >= 16 ? qint64(qFromBigEndian<quint64>(head.constData() + 8)) : -1;
        return head.mid(4, 4);
    };
    if (!m_data.isEmpty()) {
        qint64 at = 0;
        for (int n = 0; n < kMaxTopBoxes && at + 8 <= m_data.size(); ++n) {
            qint64 size = 0;
            const QByteArray type = boxAt(m_data.mid(at, 16), &size);
            if (size == 0) size = m_data.size() - at;
            if (size < 8 || size > m_data.size() - at) break;
            if (type == "meta") {
                if (size <= kMaxMeta) m_meta = m_data.mid(at, size);
                break;
            }
            at += size;
        }
        return m_meta;
    }
    QIODevice* d = device();
    if (!d || d->isSequential()) return m_meta;
    const qint64 back = d->pos();
    qint64 at = 0;
    for (int n = 0; n < kMaxTopBoxes && at + 8 <= m_length; ++n) {
        if (!d->seek(m_start + at)) break;
        qint64 size = 0;
        const QByteArray type = boxAt(d->read(16), &size);
        if (size == 0) size = m_length - at;
        if (size < 8 || size > m_length - at) break;
        if (type == "meta") {
            if (size <= kMaxMeta && d->seek(m_start + at)) {
                m_meta = d->read(size);
                if (m_meta.size() != size) m_meta.clear();
            }
            break;
        }
        at += size;
    }
    d->seek(back);
    return m_meta;
}

const heifprops::ItemFacts* HeifHandler::itemFacts(std::uint32_t item) const
{
    auto it = m_facts.find(item);
    if (it == m_facts.end()) {
        const QByteArray& meta = metaBox();
        std::optional<heifprops::ItemFacts> facts = heifprops::readItemFacts(
            reinterpret_cast<const std::uint8_t*>(meta.constData()), size_t(meta.size()), item);
        it = m_facts
                 .emplace(item,
                          facts ? std::make_shared<const heifprops::ItemFacts>(*facts) : nullptr)
                 .first;
    }
    return it->second.get();
}

QSize HeifHandler::shownSize(const heif_image_handle* handle, std::uint32_t item) const
{
    QSize libheifs(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle));
    // libheif lets a side of exactly its limit through; ours is shorter.
    if (libheifs.width() >= MaxSide || libheifs.height() >= MaxSide) libheifs = QSize();
    const heifprops::ItemFacts* facts = itemFacts(item);
    if (!facts) return libheifs;
    // What libheif reads right stays libheif's: its own files put the shown
    // size into ispe, as it reads it back.
    if (!facts->transformBeforeCodec) return libheifs;
    const qint64 w = facts->width ? facts->width : heif_image_handle_get_ispe_width(handle);
    const qint64 h = facts->height ? facts->height : heif_image_handle_get_ispe_height(handle);
    const heifprops::Size s = heifprops::transformedSize(facts->transforms, w, h);
    if (s.width <= 0 || s.height <= 0 || s.width >= MaxSide || s.height >= MaxSide) return QSize();
    return QSize(int(s.width), int(s.height));
}

QSize HeifHandler::codedSize(const heif_image_handle* handle, std::uint32_t item) const
{
    QSize coded(heif_image_handle_get_ispe_width(handle),
                heif_image_handle_get_ispe_height(handle));
    if (coded.isEmpty())
        coded = QSize(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle));
    const QByteArray& meta = metaBox();
    const auto* m = reinterpret_cast<const std::uint8_t*>(meta.constData());
    const std::uint32_t type = heifprops::readItemType(m, size_t(meta.size()), item);
    const bool derived = type == heifprops::fourcc("grid") || type == heifprops::fourcc("iovl");
    if (!derived) {
        // Of a type our reader cannot tell, the worst is a grid on a square
        // canvas of the longer side, the most libheif is then let decode.
        const qint64 side = qMax(coded.width(), coded.height());
        const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
        if (type == 0 && limit > 0 && side * side * 4 > 2 * limit) return QSize();
        return coded;
    }
    const auto where = heifprops::readItemData(m, size_t(meta.size()), item);
    if (!where) return QSize();
    // The canvas's size lies in the first bytes of the item's data.
    constexpr qint64 kHead = 32;
    QByteArray head;
    if (where->inIdat) {
        const auto idat = heifprops::idatOf(m, size_t(meta.size()));
        if (!idat || where->offset > idat->length) return QSize();
        head = meta.mid(qsizetype(idat->offset + where->offset),
                        qsizetype(qMin<std::uint64_t>(kHead, idat->length - where->offset)));
    } else if (!m_data.isEmpty()) {
        if (where->offset >= std::uint64_t(m_data.size())) return QSize();
        head = m_data.mid(qsizetype(where->offset), kHead);
    } else {
        QIODevice* d = device();
        if (!d || d->isSequential() || where->offset >= std::uint64_t(m_length)) return QSize();
        const qint64 back = d->pos();
        if (d->seek(m_start + qint64(where->offset))) head = d->read(kHead);
        d->seek(back);
    }
    if (where->length > 0 && where->length < std::uint64_t(head.size()))
        head.truncate(qsizetype(where->length));
    const auto canvas = heifprops::derivedCanvas(
        type, reinterpret_cast<const std::uint8_t*>(head.constData()), size_t(head.size()));
    if (!canvas || canvas->width != coded.width() || canvas->height != coded.height())
        return QSize();
    return coded;
}

HeifHandler::SideLimit::SideLimit(heif_context* context, int side) : m_context(context)
{
    heif_context_set_maximum_image_size_limit(m_context, qMin(side, int(MaxSide)));
}

HeifHandler::SideLimit::~SideLimit()
{
    heif_context_set_maximum_image_size_limit(m_context, MaxSide);
}

HeifHandler::HeifHandler() = default;
HeifHandler::~HeifHandler() = default;

QByteArray HeifHandler::formatOf(QIODevice* device)
{
    if (!device) return {};
    // The ftyp box comes first: its size, "ftyp", the major brand, a minor
    // version, then the compatible brands up to the box's end.
    const QByteArray head = device->peek(256);
    if (head.size() < 16 || head.mid(4, 4) != "ftyp") return {};
    const qint64 boxSize = qFromBigEndian<quint32>(head.constData());
    if (boxSize < 16) return {};
    const qsizetype end = qsizetype(qMin<qint64>(boxSize, head.size()));
    QByteArray fallback = formatOfBrand(head.mid(8, 4));
    if (!fallback.isEmpty() && fallback != "heif") return fallback;
    for (qsizetype at = 16; at + 4 <= end; at += 4) {
        const QByteArray f = formatOfBrand(head.mid(at, 4));
        if (f.isEmpty()) continue;
        // A picture coded for a decoder of ours wins over the generic brand.
        if (f != "heif") return f;
        fallback = f;
    }
    return fallback;
}

bool HeifHandler::canRead() const
{
    // Once opened, the file has been read to its end and there is nothing
    // left to peek at; the reader asks again all the same (format()).
    if (m_opened)
        return m_sequence ? m_sequence->nextFrame() < m_sequence->frameCount() : bool(m_primary);
    const QByteArray f = formatOf(device());
    if (f.isEmpty()) return false;
    setFormat(f);
    return true;
}

bool HeifHandler::openSequence() const
{
    QIODevice* d = device();
    if (!AvifSequence::namesSequence(d->peek(256))) return false;
    qint64 start = 0;
    qint64 length = 0;
    if (d->isSequential()) {
        m_data = d->read(MaxFileLength + 1);
        if (m_data.isEmpty() || m_data.size() > MaxFileLength) return false;
    } else {
        start = d->pos();
        length = d->size() - start;
        if (length <= 0 || length > MaxFileLength) return false;
    }
    auto sequence = std::make_unique<AvifSequence>();
    if (!sequence->open(d, start, length, m_data, MaxSide)) {
        // libheif reads the file's items from where they start.
        if (!d->isSequential()) d->seek(start);
        return false;
    }
    m_sequence = std::move(sequence);
    return true;
}

bool HeifHandler::openPrimary() const
{
    if (m_opened) return bool(m_primary) || bool(m_sequence);
    m_opened = true;
    QIODevice* d = device();
    if (!d || !d->isReadable()) return false;
    // Named here too: a handler made for a file whose name lies about its
    // type starts out with the name's format.
    const QByteArray format = formatOf(d);
    if (!format.isEmpty()) setFormat(format);
    // A sequence plays from its tracks, whether or not a still item stands
    // beside them (the same picture as the first frame).
    if (openSequence()) return true;
    hevcdecoder::install();
    m_context.reset(heif_context_alloc());
    if (!m_context) return false;
    heif_context_set_maximum_image_size_limit(m_context.get(), MaxSide);
    // A phone's photo is a grid of tiles, each decoded on its own: on as
    // many threads as there are cores.
    heif_context_set_max_decoding_threads(m_context.get(), qMax(1, QThread::idealThreadCount()));
    heif_error opened{};
    if (d->isSequential()) {
        // A pipe or a socket cannot seek: what it holds is read into memory,
        // up to the bound.
        if (m_data.isEmpty()) m_data = d->read(MaxFileLength + 1);
        if (m_data.isEmpty() || m_data.size() > MaxFileLength) return false;
        opened = heif_context_read_from_memory_without_copy(m_context.get(), m_data.constData(),
                                                            size_t(m_data.size()), nullptr);
    } else {
        // libheif asks for the boxes and the coded data it needs, at their
        // offsets; the rest of the file (a gigabyte of holes after a small
        // picture, say) is never read.
        m_start = d->pos();
        m_length = d->size() - m_start;
        if (m_length <= 0 || m_length > MaxFileLength) return false;
        opened = heif_context_read_from_reader(m_context.get(), reader(),
                                               const_cast<HeifHandler*>(this), nullptr);
    }
    if (opened.code != heif_error_Ok) return false;
    heif_image_handle* primary = nullptr;
    if (heif_context_get_primary_image_handle(m_context.get(), &primary).code != heif_error_Ok)
        return false;
    m_primary.reset(primary);
    heif_item_id primaryId = 0;
    if (heif_context_get_primary_image_ID(m_context.get(), &primaryId).code == heif_error_Ok)
        m_primaryId = primaryId;
    if (heif_image_handle_get_width(primary) <= 0 || heif_image_handle_get_height(primary) <= 0 ||
        shownSize(primary, m_primaryId).isEmpty()) {
        m_primary.reset();
        return false;
    }
    return true;
}

bool HeifHandler::read(QImage* image)
{
    if (!openPrimary()) return false;
    if (m_sequence) return readSequenceFrame(image);
    const QSize full = shownSize(m_primary.get(), m_primaryId);
    const QSize target = m_scaledSize.isValid() && !m_scaledSize.isEmpty() ? m_scaledSize : full;
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (limit > 0 && qint64(target.width()) * target.height() * 4 > limit) return false;

    // libheif decodes a picture whole. An embedded thumbnail that still
    // covers the asked size, with the picture's proportions, is far cheaper.
    const heif_image_handle* source = m_primary.get();
    std::uint32_t sourceId = m_primaryId;
    std::unique_ptr<heif_image_handle, HandleRelease> thumbnail;
    std::uint32_t thumbnailId = 0;
    QSize thumbnailSize;
    if (target != full) {
        const int n = heif_image_handle_get_number_of_thumbnails(m_primary.get());
        std::vector<heif_item_id> ids(size_t(qMax(n, 0)));
        if (n > 0) heif_image_handle_get_list_of_thumbnail_IDs(m_primary.get(), ids.data(), n);
        for (heif_item_id id : ids) {
            heif_image_handle* t = nullptr;
            if (heif_image_handle_get_thumbnail(m_primary.get(), id, &t).code != heif_error_Ok)
                continue;
            std::unique_ptr<heif_image_handle, HandleRelease> held(t);
            const QSize shown = shownSize(t, id);
            const qint64 tw = shown.width(), th = shown.height();
            const bool covers = tw >= target.width() && th >= target.height();
            // Within a pixel of the picture's proportions at the thumbnail's size.
            const bool sameShape =
                qAbs(tw * full.height() - th * full.width()) <= qMax(full.width(), full.height());
            const bool smaller = !thumbnail || tw < thumbnailSize.width();
            if (covers && sameShape && smaller) {
                thumbnail = std::move(held);
                thumbnailId = id;
                thumbnailSize = shown;
            }
        }
        if (thumbnail) {
            source = thumbnail.get();
            sourceId = thumbnailId;
        }
    }

    const bool alpha = heif_image_handle_has_alpha_channel(source);
    // libheif decodes the whole picture (a grid's every tile) before any of
    // it is scaled: what counts against the limit is the decoded size, not
    // the size asked for. A few kilobytes can declare a gigabyte.
    const QSize decodedSize(heif_image_handle_get_width(source),
                            heif_image_handle_get_height(source));
    if (decodedSize.isEmpty()) return false;
    if (limit > 0 && qint64(decodedSize.width()) * decodedSize.height() * 4 > limit) return false;
    // Before a crop the coded picture is larger; and a grid or an overlay is
    // drawn onto the canvas its own data declares, which libheif allocates
    // whole whatever the item's ispe says: that must be the coded size too.
    const QSize coded = codedSize(source, sourceId);
    if (coded.isEmpty()) return false;
    if (limit > 0 && qint64(coded.width()) * coded.height() * 4 > limit) return false;
    // libheif refuses, before allocating it, anything it would decode with a
    // side past its limit: no side past the coded picture's longer side,
    // rounded up to the 64-sample blocks HEVC codes whole (a 643-pixel side
    // is coded as 648 and cropped after decoding).
    const int codedSide = qMax(coded.width(), coded.height());
    const SideLimit sideLimit(m_context.get(), (codedSide + 63) / 64 * 64 + 1);
    const heifprops::ItemFacts* facts = itemFacts(sourceId);
    if (facts && !facts->transformBeforeCodec) facts = nullptr;
    // Reduced to half or less, a picture is averaged down from its planes.
    // Transparency, deeper samples and a crop of ours (placed in the whole
    // picture's pixels) go through interleaved RGB.
    const int bits = heif_image_handle_get_luma_bits_per_pixel(source);
    const bool fromPlanes = target.width() * 2 <= full.width() &&
                            target.height() * 2 <= full.height() && !alpha && bits == 8 &&
                            heif_image_handle_get_chroma_bits_per_pixel(source) == 8 &&
                            !(facts && crops(facts->transforms));
    const DecodeBudget::Share share(decodeCost(decodedSize, target, alpha, bits, !fromPlanes),
                                    2 * limit);
    // One coded picture (not a grid's tiles, which libheif decodes side by
    // side already) decodes on as many threads as its rows can keep busy.
    const QByteArray& meta = metaBox();
    const bool onePicture =
        heifprops::readItemType(reinterpret_cast<const std::uint8_t*>(meta.constData()),
                                size_t(meta.size()), sourceId) == heifprops::fourcc("hvc1");
    const auto decode = [&](bool planes) {
        const hevcdecoder::Threads threads(
            onePicture ? hevcdecoder::threadsFor(coded.height(), QThread::idealThreadCount()) : 1);
        heif_decoding_options* options = heif_decoding_options_alloc();
        options->convert_hdr_to_8bit = 1;
        // Ours applied below, in the file's order, in place of libheif's.
        if (facts) options->ignore_transformations = 1;
        heif_image* decodedRaw = nullptr;
        const heif_error err =
            planes ? heif_decode_image(source, &decodedRaw, heif_colorspace_undefined,
                                       heif_chroma_undefined, options)
                   : heif_decode_image(source, &decodedRaw, heif_colorspace_RGB,
                                       heif_chroma_interleaved_RGBA, options);
        heif_decoding_options_free(options);
        ImagePtr decoded(decodedRaw);
        if (err.code != heif_error_Ok) decoded.reset();
        return decoded;
    };
    const QImage::Format format =
        alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const auto finished = [&](QImage out) {
        if (out.isNull()) return false;
        out.setColorSpace(colourSpaceOf(m_primary.get()));
        *image = std::move(out);
        return true;
    };
    if (fromPlanes) {
        const ImagePtr decoded = decode(true);
        if (!decoded) return false;
        const QImage reduced = reducedFromPlanes(
            decoded.get(), facts && turnsQuarter(facts->transforms) ? target.transposed() : target);
        // Not planes of ours after all (a layout libheif keeps for some
        // coding): decoded again as interleaved RGB, rare enough not to weigh.
        if (!reduced.isNull())
            return finished(facts ? shownAsTheFileSays(reduced, facts->transforms, target, format)
                                  : scaledTo(reduced, target, format));
    }
    const ImagePtr decoded = decode(false);
    if (!decoded) return false;
    int stride = 0;
    const uint8_t* plane =
        heif_image_get_plane_readonly(decoded.get(), heif_channel_interleaved, &stride);
    const int w = heif_image_get_primary_width(decoded.get());
    const int h = heif_image_get_primary_height(decoded.get());
    if (!plane || w <= 0 || h <= 0 || stride < w * 4) return false;

    // A view on libheif's pixels; the scaling or the conversion below makes
    // the copy that outlives them.
    const QImage view(plane, w, h, stride,
                      alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
    return finished(facts ? shownAsTheFileSays(view, facts->transforms, target, format)
                          : scaledTo(view, target, format));
}

QVariant HeifHandler::option(ImageOption option) const
{
    switch (option) {
    case Size:
        if (!openPrimary()) return {};
        if (m_sequence) return m_sequence->size();
        return shownSize(m_primary.get(), m_primaryId);
    case ScaledSize:
        return m_scaledSize;
    case ImageFormat:
        if (!openPrimary()) return {};
        if (m_sequence)
            return m_sequence->hasAlpha() ? QImage::Format_ARGB32_Premultiplied
                                          : QImage::Format_RGB32;
        return heif_image_handle_has_alpha_channel(m_primary.get())
                   ? QImage::Format_ARGB32_Premultiplied
                   : QImage::Format_RGB32;
    case ImageTransformation:
        return int(TransformationNone);
    case Animation:
        return openPrimary() && m_sequence;
    default:
        return {};
    }
}

void HeifHandler::setOption(ImageOption option, const QVariant& value)
{
    if (option == ScaledSize) m_scaledSize = value.toSize();
}

bool HeifHandler::supportsOption(ImageOption option) const
{
    return option == Animation || option == Size || option == ScaledSize || option == ImageFormat ||
           option == ImageTransformation;
}

bool HeifHandler::readSequenceFrame(QImage* image)
{
    const QSize full = m_sequence->size();
    const QSize target = m_scaledSize.isValid() && !m_scaledSize.isEmpty() ? m_scaledSize : full;
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (limit > 0 && qint64(target.width()) * target.height() * 4 > limit) return false;
    const bool alpha = m_sequence->hasAlpha();
    const DecodeBudget::Share share(decodeCost(full, target, alpha, 8), 2 * limit);
    QImage frame;
    if (!m_sequence->read(&frame, nullptr)) return false;
    const QColorSpace space = frame.colorSpace();
    QImage out =
        scaledTo(frame, target, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (out.isNull()) return false;
    out.setColorSpace(space);
    *image = std::move(out);
    return true;
}

int HeifHandler::imageCount() const
{
    if (openPrimary() && m_sequence) return m_sequence->frameCount();
    return QImageIOHandler::imageCount();
}

int HeifHandler::loopCount() const
{
    // libavif 0.11 does not tell a sequence's repetitions (its edit list):
    // a sequence plays on, as web browsers play one that does not say.
    return openPrimary() && m_sequence ? -1 : 0;
}

int HeifHandler::nextImageDelay() const
{
    return m_sequence ? m_sequence->lastDuration() : 0;
}

int HeifHandler::currentImageNumber() const
{
    return m_sequence ? m_sequence->nextFrame() - 1 : 0;
}

bool HeifHandler::jumpToNextImage()
{
    return openPrimary() && m_sequence && m_sequence->jumpTo(m_sequence->nextFrame() + 1);
}

bool HeifHandler::jumpToImage(int imageNumber)
{
    return openPrimary() && m_sequence && m_sequence->jumpTo(imageNumber);
}
