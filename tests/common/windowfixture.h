// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a test of the programs' windows needs around each test function: the
// program's end recorded instead of ending the test, message boxes recorded
// and answered, and the last window's going counted instead of ending the
// event loop. Made in init(), reset in cleanup() before TestCase::cleanup():
// it destroys every window first, while the recorders still answer what a
// window going may ask, and only then puts the services back.

#include "testsupport.h"

namespace octest {

class WindowFixture {
  public:
    WindowFixture();
    ~WindowFixture();
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    EndProgramRecorder& end() { return m_end; }
    MessageBoxRecorder& boxes() { return m_boxes; }
    /// How often the last window has gone.
    int lastWindowGone() const { return m_lastGone; }

  private:
    MessageBoxRecorder m_boxes;
    EndProgramRecorder m_end;
    int m_lastGone = 0;
};

} // namespace octest
