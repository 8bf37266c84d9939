// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers.h"
#include <cstdlib>
#include <locale.h>

namespace oc {

double parseCNumber(const std::string& text)
{
    // One C locale for the whole run: strtod_l leaves the program's own
    // locale alone, so other threads never see it change.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(text.c_str(), nullptr, c);
}

} // namespace oc
