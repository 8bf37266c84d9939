// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// JPEG XL pictures for the tests: made by the format's own command-line
// encoder from a PNG, the way a user converts a photo, or written through
// libjxl's encoder with an orientation in the header, as a camera would.

#include <QImage>
#include <QString>
#include <QStringList>

namespace octest {

/// Writes picture as PNG beside path, then runs cjxl on it with `options`
/// (its default, lossy coding when none). Returns path, or an empty string
/// (with the reason in *error when given) when cjxl is missing or fails.
QString writeJxlWithCjxl(const QString& path, const QImage& picture,
                         const QStringList& options = {}, QString* error = nullptr);

/// Writes a lossless JPEG XL whose header names `orientation` (1 to 8, as
/// Exif numbers them) and whose stored pixels are cornersPicture(upright)
/// turned so that applying the orientation gives it back. Empty on failure.
QString writeOrientedJxl(const QString& path, int orientation, const QSize& upright);

/// A bare codestream that declares `size` in its header (default image
/// metadata: 8-bit sRGB) and ends there, before any frame: its size is
/// known, its pixels are not.
QByteArray jxlHeaderOnly(const QSize& size);

} // namespace octest
