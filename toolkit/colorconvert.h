// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures are shown, thumbnailed and copied in sRGB, the colours a desktop
// screen is taken to have. A picture that carries a colour space of its own
// (an embedded ICC profile, or the primaries and transfer a HEIF file names)
// is converted once, after decoding, at the size it was decoded to.

#include <QImage>

namespace oc {

/// Converts image to sRGB when it carries another valid colour space and
/// marks it sRGB; an image without one, or already sRGB, is left as it is.
/// The transform of each colour space met is kept, so the strip's rows of
/// one camera's photos build it once. Safe to call from any thread.
void convertToSRgb(QImage& image);

} // namespace oc
