// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a user's settings are kept.

#include <QString>

namespace oc {

/// The folder that holds each program's settings folder: $XDG_CONFIG_HOME
/// when it is an absolute path, else ~/.config.
QString settingsFolder();

} // namespace oc
