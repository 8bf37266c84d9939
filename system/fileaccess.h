// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paths as the system itself sees them: what one leads to, what the user may
// do with it (Qt's QFileInfo guesses from the mode bits, misses access lists
// and cannot tell a failure's reason), opening only regular files, and
// making private folders.

#include <QFile>
#include <QString>

namespace oc {

enum class PathKind { Folder, File, Other };

/// What path leads to, links followed (File: a regular file; Other: a device,
/// a pipe, ...). Returns 0, or the errno of the failure (ENOENT, EACCES, ...).
int pathKind(const QString& path, PathKind* kind);
/// What path leads to, links followed, with its length and the moment it
/// last changed (milliseconds since 1970 UTC), in one look at the file.
struct PathFacts {
    PathKind kind = PathKind::Other;
    qint64 size = 0;
    qint64 modifiedMsecs = 0;
};
/// Returns 0, or the errno of the failure.
int pathFacts(const QString& path, PathFacts* facts);
/// 0 when the user may read the file, else the errno.
int canRead(const QString& file);
/// 0 when the user may list the folder and open what it holds, else the errno.
int canList(const QString& folder);
/// The system's own words for an errno value.
QString errorText(int error);

/// Opens `path` read-only when it is a regular file once its links are
/// followed, without ever waiting on a pipe. The file is tested on the open
/// descriptor, so nothing put in its place meanwhile is read instead.
bool openRegularFile(QFile& file, const QString& path);

/// Whether a folder the user's own files are kept in may be trusted: Missing
/// when nothing is there, Private when it is a folder (links followed) that
/// belongs to the user and that no other user may write to, else Foreign.
enum class FolderTrust { Missing, Private, Foreign };
FolderTrust folderTrust(const QString& folder);

/// Makes the folder and each missing one on the way, private to the user
/// (mode 0700); folders that are there already keep their modes. True when
/// the folder is there at the end.
bool makePrivateFolders(const QString& folder);

} // namespace oc
