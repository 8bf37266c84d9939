// SPDX-License-Identifier: GPL-3.0-or-later
#include "services.h"

namespace oc {

Services& services()
{
    static Services s;
    return s;
}

void resetServices()
{
    services() = Services{};
}

} // namespace oc
