// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rounding as the programs' number conversions do it: to the nearest whole
// number, a value exactly halfway going to the even neighbour.

#include <cstdint>
#include <optional>

namespace oc {

double roundHalfEven(double v);
/// roundHalfEven into a signed 32-bit value; nullopt when it does not fit (or is not a number).
std::optional<std::int32_t> toInt32HalfEven(double v);

} // namespace oc
