// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The XDG base directory variables hold absolute paths only: a relative
// value is invalid and must be ignored. GLib (and so the trash) takes such a
// value as it stands, relative to whatever the current folder is, so the
// programs drop them before anything reads them.

#include <QString>

namespace oc {

/// The user's state folder: $XDG_STATE_HOME when it holds an absolute path,
/// otherwise ~/.local/state. A relative value is ignored here too, so the
/// answer does not depend on whether ignoreRelativeXdgDirs ran.
QString xdgStateHome();

/// Unsets each of XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_STATE_HOME,
/// XDG_CACHE_HOME and XDG_RUNTIME_DIR whose value is relative, and removes the
/// relative entries of XDG_DATA_DIRS and XDG_CONFIG_DIRS (unsetting a list
/// left empty), so that every reader falls back to the defaults. Call it first
/// in main(), before any thread or library starts: it changes the environment.
void ignoreRelativeXdgDirs();

} // namespace oc
