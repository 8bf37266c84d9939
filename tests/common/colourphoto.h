// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures whose pixels mean something else than sRGB: written with an
// embedded ICC profile, the way a camera or an editor saves them, so that a
// viewer that ignores the profile shows other colours than one that honours it.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

namespace octest {

/// The bytes of one of colord's test profiles (colord-data), by file name,
/// "SwappedRedAndGreen.icc" or "AdobeRGB1998.icc"; empty when missing.
QByteArray colordProfile(const QString& name);

/// Writes image to path in format ("jpeg", "png", "tiff", "webp") with icc
/// embedded as its colour profile (none when icc is empty). JPEG at the best
/// quality, so flat colours come back within a level or two.
QString writeWithProfile(const QString& path, const char* format, QImage image,
                         const QByteArray& icc);

/// Whether two colours are within `levels` of each other in every channel.
bool near(const QColor& a, const QColor& b, int levels);

} // namespace octest
