// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures shown at their own size where only part of them can be seen (a
// photo larger than the screen): only that part is decoded, so a large photo
// never needs a full-size decode, which the image reader refuses past 128 MB.

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace oc {

/// The picture's own pixel size from its file header, without decoding it;
/// an invalid size when the picture loader cannot read the file. frames,
/// when given, is set to how many frames it shows (1 for a still).
QSize PictureFileSize(const QString& path, int* frames = nullptr);

/// Decodes the rectangle `part` of the picture (in its own pixels, clipped to
/// the picture) at its own size. JPEG decodes little more than that part;
/// formats whose reader cannot clip decode whole and are cut. A null image
/// when the file cannot be decoded.
QImage LoadPicturePart(const QString& path, const QRect& part);

} // namespace oc
