// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One read of a folder for every list that shows it: a folder change reads the
// folder once, and the directory list and the file list that follows it take
// their names from that read.

#include "folderentries.h"
#include <QString>
#include <vector>

namespace oc {

/// The entries of folder, or nullptr when it cannot be read. Within a
/// SharedFolderReads a read is reused by the next list that asks for the same
/// folder; fresh reads it again in any case (Refresh). The result stays valid
/// until the next call.
const std::vector<FolderEntry>* folderEntries(const QString& folder, bool fresh = false);

/// While one is open (a folder change and the change events it fires, a
/// window being shown), the lists share one read of each folder. Nothing in
/// such a step changes a folder, so the read stays true; outside one every
/// look at a folder reads it anew. Scopes nest.
class SharedFolderReads {
  public:
    SharedFolderReads();
    ~SharedFolderReads();
    SharedFolderReads(const SharedFolderReads&) = delete;
    SharedFolderReads& operator=(const SharedFolderReads&) = delete;
};

} // namespace oc
