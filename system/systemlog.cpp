// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemlog.h"

namespace oc {

// Only warnings show by default; the reasons are logged as info.
Q_LOGGING_CATEGORY(lcSystem, "ocellan.system", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSettings, "ocellan.settings", QtWarningMsg)
Q_LOGGING_CATEGORY(lcRename, "ocellan.rename", QtWarningMsg)

} // namespace oc
