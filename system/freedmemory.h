// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Memory freed by a thread is kept by the allocator for that thread's next
// use. After a whole-size decode on a worker (tens of megabytes) that keeps
// the process's footprint at its peak times the number of workers; handing
// it back to the system costs far less than the decode.

namespace oc {

/// Returns the memory the allocator holds free to the system.
void returnFreedMemory();

} // namespace oc
