// SPDX-License-Identifier: GPL-3.0-or-later
#include "hangguard.h"
#include <QFile>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace octest {

namespace {
// Where every thread stands, for the run's log: a hang seldom repeats.
void printStacks()
{
    // Where the kernel lets only ancestors trace a process, gdb, started from here as a
    // descendant, could not attach without this.
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    char command[160];
    std::snprintf(command, sizeof command,
                  "command -v gdb >/dev/null && timeout 60 gdb -p %d -batch -nx "
                  "-ex 'thread apply all bt' </dev/null 1>&2 2>/dev/null",
                  int(::getpid()));
    std::fflush(stderr);
    // Also reached when gdb is not installed or runs into its 60 seconds.
    if (std::system(command) != 0) std::fputs("HangGuard: no stacks to show\n", stderr);
}
} // namespace

// m_thread is the last member declared, so the mutex, the condition and the flags exist before
// watch uses them.
HangGuard::HangGuard(int ms, QStringList pipes)
    : m_thread([this, ms, pipes = std::move(pipes)] { watch(ms, pipes); })
{
}

HangGuard::~HangGuard()
{
    {
        // Set under the lock, so watch cannot check the flag, miss the notification and then sleep
        // its full time.
        std::lock_guard lock(m_mutex);
        m_disarmed = true;
    }
    m_done.notify_all();
    m_thread.join();
}

void HangGuard::watch(int ms, QStringList pipes)
{
    using namespace std::chrono;
    std::unique_lock lock(m_mutex);
    if (m_done.wait_for(lock, milliseconds(ms), [this] { return m_disarmed; })) return;
    m_fired = true;
    std::fprintf(stderr, "HangGuard: the step has not come back after %d ms\n", ms);
    // A second period of the same length: with ms at 5000 the guard fires after 5 seconds and
    // aborts after about 10.
    const auto giveUp = steady_clock::now() + milliseconds(ms);
    while (!m_done.wait_for(lock, milliseconds(20), [this] { return m_disarmed; })) {
        if (steady_clock::now() > giveUp) {
            std::fputs("HangGuard: still stuck; ending the test program\n", stderr);
            printStacks();
            std::abort();
        }
        // Non-blocking: with no reader waiting the open fails at once.
        for (const QString& p : pipes) {
            const int fd = ::open(QFile::encodeName(p).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
    }
}

} // namespace octest
