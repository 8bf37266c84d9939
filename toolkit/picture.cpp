// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture.h"
#include "decodebudget.h"
#include "frameplayer.h"
#include "freedmemory.h"
#include "picturereader.h"
#include "toolkitlog.h"
#include <QImageReader>
#include <atomic>
#include <cmath>

namespace oc {

struct Picture::Data {
    long handle = 0;
    QSize pixelSize;
    QImage image;
    QString path;
    int frames = 1;
};

namespace {
std::atomic<long> g_nextHandle{1};
} // namespace

QStringList furtherPictureTypes()
{
    static const QStringList types = [] {
        // Each extension with the reader's name for its format. Help.htm's
        // list of picture types names each one.
        const std::pair<const char*, const char*> known[] = {
            {"JPEG", "jpeg"}, {"PNG", "png"},   {"WEBP", "webp"}, {"TIF", "tiff"}, {"TIFF", "tiff"},
            {"HEIC", "heic"}, {"HEIF", "heif"}, {"AVIF", "avif"}, {"JXL", "jxl"},  {"DNG", "dng"},
            {"CR2", "cr2"},   {"CR3", "cr3"},   {"NEF", "nef"},   {"ARW", "arw"},  {"ORF", "orf"},
            {"RW2", "rw2"},   {"RAF", "raf"},   {"PEF", "pef"}};
        const QList<QByteArray> readable = QImageReader::supportedImageFormats();
        QStringList out;
        for (const auto& [extension, format] : known)
            if (readable.contains(format)) out.append(QString::fromLatin1(extension));
        return out;
    }();
    return types;
}

int pixelsToHimetric(int pixels)
{
    return int(std::lround(pixels * 2540.0 / 96.0));
}

Picture::Picture(const QImage& image)
{
    if (image.isNull()) return;
    auto d = std::make_shared<Data>();
    d->handle = g_nextHandle++;
    d->pixelSize = image.size();
    d->image = image;
    m_d = d;
}

long Picture::Handle() const
{
    return m_d ? m_d->handle : 0;
}
int Picture::Width() const
{
    return m_d ? pixelsToHimetric(m_d->pixelSize.width()) : 0;
}
int Picture::Height() const
{
    return m_d ? pixelsToHimetric(m_d->pixelSize.height()) : 0;
}
QSize Picture::pixelSize() const
{
    return m_d ? m_d->pixelSize : QSize();
}
QImage Picture::image() const
{
    return m_d ? m_d->image : QImage();
}
QString Picture::sourcePath() const
{
    return m_d ? m_d->path : QString();
}
int Picture::frameCount() const
{
    return m_d ? m_d->frames : 0;
}

Picture LoadPicture(const QString& path, QSize maxShown, Qt::AspectRatioMode drawn)
{
    PictureReader opened(path);
    QImageReader& reader = opened.reader();
    if (!opened.canRead()) {
        qCInfo(lcPicture) << "cannot open picture" << path << ":" << opened.reason();
        return Picture();
    }
    const QSize full = opened.uprightSize();
    const int frames = frameCountOf(reader);
    // JPEG and WebP decode straight to the reduced size; every other decoder
    // makes the whole picture first.
    const QByteArray format = reader.format();
    const bool reduces = format == "jpeg" || format == "webp";
    if (full.isValid() && maxShown.isValid() && !maxShown.isEmpty() &&
        reader.supportsOption(QImageIOHandler::ScaledSize)) {
        // Never decode more than the frame can show: the largest of the
        // decoder's cheap reductions (1/2, 1/4, 1/8) that still covers
        // maxShown, proportions kept. Drawing does the final scaling once.
        const QSize target = drawn == Qt::IgnoreAspectRatio
                                 ? maxShown
                                 : full.scaled(maxShown, Qt::KeepAspectRatio).boundedTo(full);
        if (format == "heic" || format == "heif" || format == "avif" || format == "jxl" ||
            isCameraRawFormat(format)) {
            // Our HEIF reader decodes whole (or an embedded thumbnail that
            // covers the size asked) and scales after, to any size: asking
            // for what is drawn lets a phone's thumbnail serve the strip.
            // The RAW reader scales the camera's preview the same way, and
            // the JPEG XL one its frame, or the frame's DC pass when an
            // eighth of the picture still covers the size asked. A side that
            // fitting makes shorter than a pixel is still one: an empty size
            // would ask for the whole picture.
            const QSize scaled = target.boundedTo(full).expandedTo(QSize(1, 1));
            if (scaled != full) opened.setScaledSize(scaled);
        } else {
            int n = 1;
            while (n < 8 && (full.width() + 2 * n - 1) / (2 * n) >= target.width() &&
                   (full.height() + 2 * n - 1) / (2 * n) >= target.height())
                n *= 2;
            if (n > 1)
                opened.setScaledSize(
                    QSize((full.width() + n - 1) / n, (full.height() + n - 1) / n));
        }
    }
    QImage img;
    const qint64 held = !reduces && full.isValid() && BudgetedDecodes::active()
                            ? wholeDecodeBytes(qint64(full.width()) * full.height())
                            : 0;
    // From the first such decode on, what it frees goes back to the system
    // (see freedmemory.h); folders of JPEGs never need it.
    if (held > 0) keepLargeBlocksApart();
    DecodeBudget::shared().acquire(held);
    const bool read = opened.read(&img);
    DecodeBudget::shared().release(held);
    if (held > 0) BudgetedDecodes::noteWholeDecode();
    if (!read || img.isNull()) {
        qCInfo(lcPicture) << "cannot decode picture" << path << ":" << reader.errorString();
        return Picture();
    }
    auto d = std::make_shared<Picture::Data>();
    d->handle = g_nextHandle++;
    d->pixelSize = full.isValid() ? full : img.size();
    d->image = std::move(img);
    d->path = path;
    d->frames = frames;
    Picture p;
    p.m_d = d;
    return p;
}

} // namespace oc
