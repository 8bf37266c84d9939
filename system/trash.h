// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Deleting a file the way a desktop user can undo: it goes to the trash.

#include <QString>

namespace oc {

/// Moves the file at path into the desktop's trash, with the record of its
/// original place that lets a file manager (or `gio trash --restore`) put it
/// back: the home trash ($XDG_DATA_HOME/Trash, made when missing) for a file on
/// the home volume, the volume's own trash folder for a file elsewhere.
/// Nothing is ever deleted for good: when no trash takes the file (a volume
/// without one, a read-only folder, a missing file) it stays where it was, the
/// result is false and error, when given, gets the reason in words.
bool trashFile(const QString& path, QString* error = nullptr);

} // namespace oc
