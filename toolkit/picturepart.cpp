// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturepart.h"
#include <QImageReader>

namespace oc {

namespace {

// The same reading rules as the picture loader: DIB is BMP under another name,
// and a name that lies about the format is judged by the content.
bool openReader(QImageReader& reader, const QString& path)
{
    reader.setFileName(path);
    if (path.endsWith(QLatin1String(".dib"), Qt::CaseInsensitive)) reader.setFormat("bmp");
    reader.setAutoTransform(false);
    if (reader.canRead()) return true;
    reader.setDecideFormatFromContent(true);
    reader.setFileName(path);
    return reader.canRead();
}

} // namespace

QSize PictureFileSize(const QString& path)
{
    if (path.isEmpty()) return QSize();
    QImageReader reader;
    if (!openReader(reader, path)) return QSize();
    const QSize s = reader.size();
    return s.isValid() && !s.isEmpty() ? s : QSize();
}

QImage LoadPicturePart(const QString& path, const QRect& part)
{
    if (path.isEmpty()) return QImage();
    QImageReader reader;
    if (!openReader(reader, path)) return QImage();
    const QSize full = reader.size();
    if (!full.isValid()) return QImage();
    const QRect clip = part & QRect(QPoint(0, 0), full);
    if (clip.isEmpty()) return QImage();
    if (clip != QRect(QPoint(0, 0), full)) reader.setClipRect(clip);
    QImage img;
    if (!reader.read(&img) || img.isNull()) return QImage();
    return img;
}

} // namespace oc
