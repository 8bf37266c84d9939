// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bound on a step that might hang, so that a hang fails the test instead of
// stalling the run. The step runs on the test's own thread (a window's
// handler must); the guard watches from another.

#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace octest {

/// Armed from construction to destruction. Once `ms` have passed it opens
/// each of `pipes` for writing and closes it again, over and over: a reader
/// blocked opening one then reads its end and goes on, and fired() tells the
/// test that the step hung. A step still running after as long again (stuck
/// on something no writer frees) ends the test program with a message.
class HangGuard {
  public:
    explicit HangGuard(int ms, QStringList pipes = {});
    ~HangGuard();
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

    bool fired() const { return m_fired; }

  private:
    void watch(int ms, QStringList pipes);

    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_disarmed = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};

} // namespace octest
