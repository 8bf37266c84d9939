// SPDX-License-Identifier: GPL-3.0-or-later
#include "freedmemory.h"
#include <malloc.h>

namespace oc {

void returnFreedMemory()
{
    // Also gives back free pages inside every thread's arena, not only the
    // top of the main heap.
    ::malloc_trim(0);
}

} // namespace oc
