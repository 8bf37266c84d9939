// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturepart.h"
#include "frameplayer.h"
#include "picturereader.h"

namespace oc {

// Answers from the header how large a picture is, or decodes one rectangle of it; both go through
// PictureReader in upright pixels, so a size from the first can bound a part asked of the second.
QSize PictureFileSize(const QString& path, int* frames)
{
    if (frames) *frames = 0;
    if (path.isEmpty()) return QSize();
    PictureReader opened(path);
    if (!opened.canRead()) return QSize();
    const QSize s = opened.uprightSize();
    if (frames) *frames = frameCountOf(opened.reader());
    return s.isValid() && !s.isEmpty() ? s : QSize();
}

QImage LoadPicturePart(const QString& path, const QRect& part)
{
    if (path.isEmpty()) return QImage();
    PictureReader opened(path);
    if (!opened.canRead()) return QImage();
    const QSize full = opened.uprightSize();
    if (!full.isValid()) return QImage();
    // In a picture 1000 wide, a part 200 wide starting at 900 keeps 100.
    const QRect clip = part & QRect(QPoint(0, 0), full);
    if (clip.isEmpty()) return QImage();
    if (clip != QRect(QPoint(0, 0), full)) opened.setClipRect(clip);
    QImage img;
    if (!opened.read(&img) || img.isNull()) return QImage();
    return img;
}

} // namespace oc
