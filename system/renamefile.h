// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Renaming that never replaces: rename(2) silently overwrites an existing
// target, so a rename here fails instead when the new name exists.

#include <QString>

namespace oc {

/// Renames `from` to `to` unless `to` exists. Returns 0, or the errno of the
/// failure (EEXIST when the new name exists, ENOENT when the old one is
/// missing). Where the file system cannot rename without replacing, the name
/// is moved by a hard link and an unlink; where it has no hard links either,
/// the rename is refused. Nothing is ever copied.
int RenameFileNoReplace(const QString& from, const QString& to);

/// The fallback on its own: a hard link under the new name (which fails when
/// the name exists), then the old name removed. Returns 0 or the errno.
int RenameByLinkNoReplace(const QString& from, const QString& to);

} // namespace oc
