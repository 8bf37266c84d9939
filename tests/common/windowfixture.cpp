// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowfixture.h"
#include "services.h"
#include "window.h"

namespace octest {

// Counts the last window's going through a service hook that captures this object until the
// destructor clears it.
WindowFixture::WindowFixture()
{
    oc::services().lastWindowGone = [this] { ++m_lastGone; };
}

WindowFixture::~WindowFixture()
{
    oc::Windows::destroyAll();
    oc::services().lastWindowGone = {};
}

} // namespace octest
