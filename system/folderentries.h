// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a folder: the names it holds and what each one is, in one pass over
// the folder, in the order the file system gives them.

#include <QString>
#include <cstdint>
#include <vector>

namespace oc {

struct FolderEntry {
    enum Kind : std::uint8_t { File, Folder, Other };
    QString name;
    /// What the name leads to, links followed: a regular file, a folder, or
    /// anything else (a device, a pipe, a broken link).
    Kind kind = Other;
};

/// The entries of folder, "." and ".." left out. A name that is not valid
/// UTF-8 is left out too: it could not be handed back to the file system
/// unchanged, so nothing may act on it. Returns false when the folder cannot
/// be opened (entries then stays empty).
bool readFolderEntries(const QString& folder, std::vector<FolderEntry>* entries);

/// How many folders readFolderEntries has read since the program started.
std::uint64_t foldersRead();

} // namespace oc
