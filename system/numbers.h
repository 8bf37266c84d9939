// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rounding as the programs' number conversions do it: to the nearest whole
// number, a value exactly halfway going to the even neighbour; and reading a
// number written in the C form.

#include <cstdint>
#include <optional>
#include <string>

namespace oc {

double roundHalfEven(double v);
/// roundHalfEven into a signed 32-bit value; nullopt when it does not fit (or is not a number).
std::optional<std::int32_t> toInt32HalfEven(double v);

/// The number that strtod reads at the start of text, with "." as the decimal
/// point whatever the user's locale: Qt sets the C library's number format
/// from it, and a German desktop would read "1.5" as 1. Out of range is
/// HUGE_VAL (or 0), as strtod gives it; no number at all is 0.
double parseCNumber(const std::string& text);

} // namespace oc
