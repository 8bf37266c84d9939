// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers.h"
#include <cmath>
#include <limits>

namespace oc {

// Rounds by comparing the distance to the floor with one half; the 32-bit conversion checks the
// range before its cast.
double roundHalfEven(double v)
{
    if (!std::isfinite(v)) return v;
    const double fl = std::floor(v);
    const double diff = v - fl;
    if (diff > 0.5) return fl + 1.0;
    if (diff < 0.5) return fl;
    // 2.5 stays at its floor 2, while 3.5 has the odd floor 3 and gives 4.
    return std::fmod(fl, 2.0) == 0.0 ? fl : fl + 1.0;
}

std::optional<std::int32_t> toInt32HalfEven(double v)
{
    const double r = roundHalfEven(v);
    if (!std::isfinite(r) || r < double(std::numeric_limits<std::int32_t>::min()) ||
        r > double(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(r);
}

} // namespace oc
