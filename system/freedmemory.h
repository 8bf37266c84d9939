// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Memory freed by a thread is kept by the allocator for that thread's next
// use. After a whole-size decode on a worker (tens of megabytes) that keeps
// the process's footprint at its peak times the number of workers; handing
// it back to the system costs far less than the decode.

namespace oc {

/// Returns the memory the allocator holds free to the system.
void returnFreedMemory();

/// From now on every block of a megabyte or more is mapped on its own and
/// goes back to the system when freed. By default the allocator raises that
/// bound after each large block freed, up to 32 MB, and whole decodes on
/// several workers then leave their planes in the heap: 200 HEIC photos
/// peaked at 462 MB that way, 281 MB with the bounds held. It costs rows of
/// small pictures some microseconds each (the heap is trimmed more often),
/// so it is set as the first whole decode ahead starts, not at start-up.
/// Only the first call does anything.
void keepLargeBlocksApart();

/// Whether keepLargeBlocksApart() can take effect in this build (not under a
/// sanitizer, which brings its own allocator).
bool largeBlocksKeptApart();

} // namespace oc
