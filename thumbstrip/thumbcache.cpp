// SPDX-License-Identifier: GPL-3.0-or-later
#include "thumbcache.h"
#include "fileaccess.h"
#include "picture.h"
#include "pngfast.h"
#include "program.h"
#include "thumbnaillocation.h"
#include "toolkitlog.h"
#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryFile>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace oc {

namespace {

struct SizeFolder {
    const char* name;
    int size;
};
constexpr SizeFolder kSizeFolders[] = {
    {"normal", 128}, {"large", 256}, {"x-large", 512}, {"xx-large", 1024}};

const char kUriKey[] = "Thumb::URI";
const char kMTimeKey[] = "Thumb::MTime";
const char kSizeKey[] = "Thumb::Size";
// A failure is marked with a 1 x 1 picture.
constexpr int kFailureSide = 1;

struct Facts {
    QString uri;
    qint64 mtime = 0;
    qint64 size = 0;
};

/// Whether bytes are a PNG signature and chunks that each lie within them,
/// the last one IEND.
bool chunksFit(const QByteArray& bytes)
{
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (!bytes.startsWith(QByteArray::fromRawData(signature, 8))) return false;
    for (qsizetype at = 8; at + 12 <= bytes.size();) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        if (length > quint32(bytes.size() - at - 12)) return false;
        const bool end = bytes.mid(at + 4, 4) == "IEND";
        at += 12 + qsizetype(length);
        if (end) return true;
    }
    return false;
}

/// The entry at file, when it was made for this very version of the picture.
/// Opened as pictures are: a regular file, never waiting on a pipe.
QImage validEntry(const QString& file, const Facts& facts, int maxSide)
{
    QFile in;
    if (!openRegularFile(in, file)) return {};
    return ThumbCache::readEntry(&in, facts.uri, facts.mtime, maxSide);
}

/// Written under a temporary name in the same folder and renamed into place,
/// so a reader never meets half a file; QTemporaryFile makes it mode 0600.
void writeEntry(const QString& file, QImage image, const Facts& facts, QSize original)
{
    const QString folder = QFileInfo(file).path();
    if (!makePrivateFolders(folder)) {
        qCInfo(lcThumbs) << "cannot make the thumbnail folder" << folder;
        return;
    }
    image.setText(QLatin1String(kUriKey), facts.uri);
    image.setText(QLatin1String(kMTimeKey), QString::number(facts.mtime));
    image.setText(QLatin1String(kSizeKey), QString::number(facts.size));
    if (original.isValid()) {
        image.setText(QStringLiteral("Thumb::Image::Width"), QString::number(original.width()));
        image.setText(QStringLiteral("Thumb::Image::Height"), QString::number(original.height()));
    }
    image.setText(QStringLiteral("Software"), QCoreApplication::applicationName());
    QTemporaryFile out(file + QStringLiteral(".XXXXXX"));
    out.setAutoRemove(true);
    if (!out.open()) {
        qCInfo(lcThumbs) << "cannot write thumbnail" << out.fileName() << ":" << out.errorString();
        return;
    }
    // Writing the entry costs more than decoding a small picture did: the
    // fast writer keeps that to about the decode's own time.
    if (!writeFastPng(&out, image) || !out.flush()) {
        qCInfo(lcThumbs) << "cannot write thumbnail" << out.fileName() << ":" << out.errorString();
        return;
    }
    out.close();
    if (std::rename(QFile::encodeName(out.fileName()).constData(),
                    QFile::encodeName(file).constData()) == 0) {
        out.setAutoRemove(false);
    } else {
        const int error = errno;
        qCInfo(lcThumbs) << "cannot rename thumbnail into place" << file << ":" << errorText(error);
    }
}

} // namespace

ThumbCache::ThumbCache(const QString& root, const QString& program)
    : m_root(root.isEmpty() ? QString() : QDir::cleanPath(root)), m_program(program)
{
    if (!m_root.isEmpty()) {
        const QString canonical = QFileInfo(m_root).canonicalFilePath();
        m_rootCanonical = canonical.isEmpty() ? m_root : canonical;
    }
}

QImage ThumbCache::readEntry(QIODevice* in, const QString& uri, qint64 mtime, int maxSide)
{
    // A PNG of maxSide x maxSide is far smaller than this, even uncompressed
    // with its texts; a longer one is not an entry of ours.
    if (!in || in->size() > qint64(maxSide) * maxSide * 8 + 65536) return {};
    QByteArray bytes = in->read(qint64(maxSide) * maxSide * 8 + 65536);
    // Every chunk within the file, up to its end: libpng sets aside what a
    // chunk's length says before reading it, and a damaged length can say
    // hundreds of megabytes in a file of a few hundred bytes.
    if (!chunksFit(bytes)) return {};
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The size comes from the header, before anything is decoded. Then the
    // picture is read whole: Qt's reader splits text keys at their first
    // colon before the image is read, and every key here holds two.
    QImageReader reader(&buffer, "png");
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > maxSide || size.height() > maxSide)
        return {};
    QImage image = reader.read();
    if (image.isNull() || image.size() != size || image.text(QLatin1String(kUriKey)) != uri)
        return {};
    bool ok = false;
    const qint64 stamp = image.text(QLatin1String(kMTimeKey)).trimmed().toLongLong(&ok);
    if (!ok || stamp != mtime) return {};
    return image;
}

QString ThumbCache::sizeFolder(int longerSide)
{
    for (const SizeFolder& f : kSizeFolders)
        if (longerSide <= f.size) return QLatin1String(f.name);
    return {};
}

int ThumbCache::folderSize(const QString& sizeFolder)
{
    for (const SizeFolder& f : kSizeFolders)
        if (sizeFolder == QLatin1String(f.name)) return f.size;
    return 0;
}

QString ThumbCache::programFolderName()
{
    QString title = programTitle();
    if (title.isEmpty()) title = QCoreApplication::applicationName();
    const VersionInfo& v = programVersion();
    return QStringLiteral("%1-%2.%3.%4")
        .arg(title.toLower())
        .arg(v.major)
        .arg(v.minor)
        .arg(v.revision);
}

bool ThumbCache::trusted(const QString& folder) const
{
    // Each folder from the root down; below a missing one, writeEntry makes
    // the rest private.
    QString at = m_root;
    const QStringList below = folder.mid(m_root.size()).split('/', Qt::SkipEmptyParts);
    for (qsizetype i = 0;; ++i) {
        const FolderTrust t = folderTrust(at);
        if (t == FolderTrust::Foreign) return false;
        if (t == FolderTrust::Missing || i == below.size()) return true;
        at += '/' + below.at(i);
    }
}

bool ThumbCache::isInside(const QString& absolutePath) const
{
    // The path as given, and the cache's real place: resolving every
    // picture's links would cost more than the rest of a cached row.
    return (!m_root.isEmpty() && absolutePath.startsWith(m_root + '/')) ||
           (!m_rootCanonical.isEmpty() && absolutePath.startsWith(m_rootCanonical + '/'));
}

QString ThumbCache::entryPath(const QString& path, int longerSide) const
{
    const QString folder = sizeFolder(longerSide);
    if (m_root.isEmpty() || folder.isEmpty()) return {};
    return m_root + '/' + folder + '/' + thumbnailName(fileUri(QDir::cleanPath(path)));
}

QString ThumbCache::failurePath(const QString& path) const
{
    if (m_root.isEmpty()) return {};
    return m_root + QStringLiteral("/fail/") + m_program + '/' +
           thumbnailName(fileUri(QDir::cleanPath(path)));
}

QImage ThumbCache::thumbnail(const QString& path, int longerSide) const
{
    const QFileInfo info(path);
    // Only plain files are read: a pipe named like a picture would never
    // answer, and an empty file is no picture.
    if (!info.isFile() || info.size() <= 0 || longerSide <= 0) return {};
    const int side = folderSize(sizeFolder(longerSide));
    const auto decode = [&](QSize* original) {
        const Picture picture = LoadPicture(path, QSize(side, side), Qt::KeepAspectRatio);
        QImage image = picture.image();
        if (original) *original = picture.pixelSize();
        if (image.isNull()) return image;
        const QSize fitted = image.size().scaled(side, side, Qt::KeepAspectRatio);
        if (fitted.width() < image.width() || fitted.height() < image.height())
            image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return image;
    };
    const QString absolute = QDir::cleanPath(info.absoluteFilePath());
    if (side == 0 || m_root.isEmpty() || isInside(absolute)) {
        // Thumbnails of thumbnails would feed the cache with itself.
        if (side == 0) return LoadPicture(path, QSize(longerSide, longerSide)).image();
        return decode(nullptr);
    }

    Facts facts;
    facts.uri = fileUri(absolute);
    if (facts.uri.isEmpty()) return decode(nullptr);
    facts.mtime = info.lastModified().toSecsSinceEpoch();
    facts.size = info.size();
    const QString entryFolder = m_root + '/' + sizeFolder(longerSide);
    const QString failureFolder = m_root + QStringLiteral("/fail/") + m_program;
    // Another user's folder, or one others may write to, could hand us any
    // picture for ours and read what we put there.
    if (!trusted(entryFolder) || !trusted(failureFolder)) {
        qCInfo(lcThumbs) << "thumbnail cache not used for" << path << ":" << entryFolder << "or"
                         << failureFolder << "is not the user's own alone";
        return decode(nullptr);
    }
    const QString entry = entryPath(absolute, longerSide);
    const QImage cached = validEntry(entry, facts, side);
    if (!cached.isNull()) return cached;
    const QString failure = failurePath(absolute);
    if (!validEntry(failure, facts, kFailureSide).isNull()) {
        qCInfo(lcThumbs) << "no thumbnail for" << path << ": it failed before, as" << failure
                         << "records";
        return {};
    }

    QSize original;
    const QImage image = decode(&original);
    if (image.isNull()) {
        qCInfo(lcThumbs) << "no thumbnail for" << path << ": not a picture; recorded in" << failure;
        QImage mark(1, 1, QImage::Format_ARGB32);
        mark.fill(Qt::transparent);
        writeEntry(failure, mark, facts, QSize());
    } else {
        writeEntry(entry, image, facts, original);
    }
    return image;
}

QImage rowImage(const QString& path, QSize size, qreal devicePixelRatio, const ThumbCache* cache)
{
    if (size.isEmpty()) return {};
    QImage image;
    if (cache) {
        image = cache->thumbnail(path, std::max(size.width(), size.height()));
    } else {
        const QFileInfo info(path);
        if (info.isFile() && info.size() > 0)
            image = LoadPicture(path, size, Qt::IgnoreAspectRatio).image();
    }
    if (image.isNull()) return image;
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Copied, not blended; three bytes a pixel is all a row needs to keep.
    image = image.convertToFormat(QImage::Format_RGB888);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

} // namespace oc
