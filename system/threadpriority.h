// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Background work yields the processor to the interface: a thread that makes
// pictures ahead of need runs below every thread of ordinary priority, so a
// key or a click is answered as fast as on an idle machine.

namespace oc {

/// Lowers the calling thread (not the process) to the system's lowest
/// ordinary priority; it still runs whenever a core is free.
void lowerCurrentThreadPriority();

/// The calling thread's priority as the system counts it (for tests): on
/// Linux its nice value, 0 for ordinary threads, 19 for the lowest.
int currentThreadPriority();

} // namespace oc
