// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a service of the operating system failed, for a user to send along
// with a report. Silent unless switched on, for instance with
//   QT_LOGGING_RULES="ocellan.*=true" ocellan
// The window toolkit's categories are in toolkitlog.h.

#include <QLoggingCategory>

namespace oc {

/// Files that cannot be opened, folders that cannot be made.
Q_DECLARE_LOGGING_CATEGORY(lcSystem)
/// The settings store: a settings file that cannot be read or written.
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
/// Renaming and moving to the trash.
Q_DECLARE_LOGGING_CATEGORY(lcRename)

} // namespace oc
