// SPDX-License-Identifier: GPL-3.0-or-later
#include "threadpriority.h"
#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace oc {

// Linux keeps a nice value per thread. Nice 19 rather than SCHED_IDLE: an
// idle-class thread would all but stop while anything else runs (a build,
// a browser), and the strip would stand still with it.
void lowerCurrentThreadPriority()
{
    const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    ::setpriority(PRIO_PROCESS, tid, 19);
}

int currentThreadPriority()
{
    const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    errno = 0;
    return ::getpriority(PRIO_PROCESS, tid);
}

} // namespace oc
