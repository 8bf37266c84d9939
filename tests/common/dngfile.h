// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small DNG files as a camera writes them: a first directory holding a tiny
// RGB thumbnail (what a plain TIFF reader shows) with the camera's
// orientation, and two sub-directories, the sensor's colour-filter data and
// the larger preview, JPEG-coded or an uncompressed bitmap. The directories
// come first and the pixel data after them, the preview last, so a file cut
// short keeps its directories and loses its preview.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace octest {

struct DngPhoto {
    /// The preview's pixels as stored, before the orientation turns them.
    QImage preview;
    /// JPEG-coded (compression 7), or else 8-bit RGB without compression.
    bool previewAsJpeg = true;
    /// 1 to 8, the Exif Orientation tag's numbers, in the first directory.
    int orientation = 1;
    /// The sensor picture's size as stored (12-bit samples behind a
    /// red-green-green-blue filter).
    QSize sensor = QSize(320, 240);
    /// The first directory's thumbnail; a small magenta one when null.
    QImage firstThumbnail;
    /// The preview directory's pixel size says this instead of the real one.
    QSize claimedPreviewSize;
};

QByteArray dngBytes(const DngPhoto& photo);
/// Writes dngBytes(photo) to path and returns the path.
QString writeDng(const QString& path, const DngPhoto& photo);

} // namespace octest
