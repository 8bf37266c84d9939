// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture decoded as separate colour planes, reduced straight from them.
//
// Interleaved into 32-bit pixels at its full size first, a 12-megapixel
// photo peaks about 45 MB higher in libheif than as planes (measured: 101
// against 54 MB for a 4:2:0 HEIC), only to be scaled to a strip row or to
// the frame; averaged down from the planes it takes a few kilobytes more.

#include <QImage>
#include <QSize>
#include <cstdint>

namespace heifplanes {

/// 8-bit red, green and blue planes of width x height, or one grey plane
/// (green and blue null).
struct Planes {
    int width = 0;
    int height = 0;
    const std::uint8_t* plane[3] = {nullptr, nullptr, nullptr};
    int stride[3] = {0, 0, 0};
};

/// The planes averaged over blocks as large as still cover atLeast:
/// an RGB32 picture no smaller than atLeast (where the planes are larger)
/// and less than twice its sides, for a smooth scaling to finish. Null when
/// the planes are inconsistent.
QImage reduced(const Planes& planes, QSize atLeast);

} // namespace heifplanes
