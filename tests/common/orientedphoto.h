// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Photos as a camera held sideways saves them: the pixels as the sensor read
// them, and an EXIF Orientation tag that says how to turn them upright. The
// upright picture has four coloured quarters, so where each corner ends up
// shows whether a picture was turned right.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace octest {

/// The upright picture: red top left, green top right, blue bottom left,
/// yellow bottom right.
QImage cornersPicture(const QSize& upright);

/// The pixels a file with this EXIF orientation (1 to 8) holds, so that
/// turning them as the tag says gives `upright`.
QImage storedForOrientation(const QImage& upright, int orientation);

/// JPEG bytes with an EXIF block carrying the orientation put after the start marker.
QByteArray withExifOrientation(const QByteArray& jpeg, int orientation);

/// Writes a JPEG that shows cornersPicture(upright) once turned as its tag says.
QString writeOrientedPhoto(const QString& path, int orientation, const QSize& upright);

/// The colours seen at the middle of each quarter of `where` in `image`,
/// named, top left, top right, bottom left, bottom right:
/// "red green blue yellow" for an upright picture.
QString cornersSeen(const QImage& image, const QRect& where);

} // namespace octest
