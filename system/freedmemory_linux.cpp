// SPDX-License-Identifier: GPL-3.0-or-later
#include "freedmemory.h"
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define OC_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
#define OC_OWN_ALLOCATOR 1
#endif
#endif

namespace oc {

void returnFreedMemory()
{
#ifndef OC_OWN_ALLOCATOR
    // Also gives back free pages inside every thread's arena, not only the
    // top of the main heap.
    ::malloc_trim(0);
#else
    // A sanitizer brings its own allocator and leaves the C library's unused:
    // trimming it would walk arenas that were never set up, and from several
    // workers at once race on setting them up.
#endif
}

} // namespace oc
