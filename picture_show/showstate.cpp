// SPDX-License-Identifier: GPL-3.0-or-later
#include "showstate.h"

ShowState& showState()
{
    // Built on the first call; each later call returns the same object.
    static ShowState state;
    return state;
}
