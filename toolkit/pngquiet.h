// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// libpng's own handlers print their messages; these go back to the caller's
// jump point at once (an error handler must not return) and keep warnings
// to themselves. For the files that use libpng directly.

#include <png.h>

namespace oc::pngquiet {

[[noreturn]] inline void fail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

inline void warn(png_structp, png_const_charp) {}

} // namespace oc::pngquiet
