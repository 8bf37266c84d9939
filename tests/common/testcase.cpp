// SPDX-License-Identifier: GPL-3.0-or-later
#include "testcase.h"
#include "program.h"
#include "services.h"

namespace octest {

// Services go back first, then the mark that the program ended.
void TestCase::cleanup()
{
    oc::resetServices();
    oc::resetProgramEnded();
}

} // namespace octest
