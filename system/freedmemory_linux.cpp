// SPDX-License-Identifier: GPL-3.0-or-later
#include "freedmemory.h"
#include <malloc.h>
#include <mutex>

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

void keepLargeBlocksApart()
{
#ifndef OC_OWN_ALLOCATOR
    // Setting the bounds also stops the allocator from raising them: the one
    // for mapping a block apart, and the free top a heap keeps when trimmed
    // (which the allocator had raised with it).
    static std::once_flag once;
    std::call_once(once, [] {
        ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
        ::mallopt(M_TRIM_THRESHOLD, 8 << 20);
    });
#endif
}

bool largeBlocksKeptApart()
{
#ifndef OC_OWN_ALLOCATOR
    return true;
#else
    return false;
#endif
}

} // namespace oc
