// SPDX-License-Identifier: GPL-3.0-or-later
#include "folderlisting.h"

namespace oc {

namespace {
// Keeps the latest folder read in one static slot, which folderEntries reuses or refills and the
// outermost SharedFolderReads empties on closing.
struct Shared {
    int depth = 0;
    QString folder;
    std::vector<FolderEntry> entries;
    bool valid = false;
};

Shared& shared()
{
    static Shared s;
    return s;
}
} // namespace

const std::vector<FolderEntry>* folderEntries(const QString& folder, bool fresh)
{
    Shared& s = shared();
    if (!fresh && s.depth > 0 && s.valid && s.folder == folder) return &s.entries;
    const bool read = readFolderEntries(folder, &s.entries);
    s.folder = folder;
    // A read made at depth 0 stays invalid, so a scope opened later reads the folder anew.
    s.valid = read && s.depth > 0;
    return read ? &s.entries : nullptr;
}

SharedFolderReads::SharedFolderReads()
{
    ++shared().depth;
}

SharedFolderReads::~SharedFolderReads()
{
    Shared& s = shared();
    if (--s.depth > 0) return;
    s.valid = false;
    s.folder.clear();
    // Unlike clear(), the swap also gives back the vector's capacity.
    std::vector<FolderEntry>().swap(s.entries);
}

} // namespace oc
