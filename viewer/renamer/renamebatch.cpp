// SPDX-License-Identifier: GPL-3.0-or-later
#include "renamebatch.h"
#include "program.h"
#include "renamefile.h"
#include "systemlog.h"
#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace renamer {

std::optional<FileIdentity> IdentityOf(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return FileIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

namespace {

/// The folder's names, read once: a batch of many thousand files would
/// otherwise ask the file system twice per file.
struct FolderNames {
    QHash<QByteArray, std::uint64_t> inodes;
    std::uint64_t device = 0;
    int fd = -1;
    /// The names' inodes as listed cannot stand for the files' own (they
    /// differ from what stat says), or the folder lets only a file's owner
    /// rename it: each file is asked itself.
    bool askEachFile = false;
    long nameMax = 255;

    explicit FolderNames(const QString& folder)
    {
        fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st;
        if (::fstat(fd, &st) != 0) return;
        device = std::uint64_t(st.st_dev);
        askEachFile = (st.st_mode & S_ISVTX) && ::geteuid() != 0;
        const long max = ::fpathconf(fd, _PC_NAME_MAX);
        if (max > 0) nameMax = max;
        const int listFd = ::dup(fd);
        DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
        if (!dir) {
            if (listFd >= 0) ::close(listFd);
            askEachFile = true;
            return;
        }
        while (const dirent* e = ::readdir(dir))
            inodes.insert(QByteArray(e->d_name), std::uint64_t(e->d_ino));
        ::closedir(dir);
    }
    ~FolderNames()
    {
        if (fd >= 0) ::close(fd);
    }
    FolderNames(const FolderNames&) = delete;
    FolderNames& operator=(const FolderNames&) = delete;

    std::optional<FileIdentity> statOf(const QByteArray& name) const
    {
        struct stat st;
        if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
        if (askEachFile && ::geteuid() != 0 && st.st_uid != ::geteuid()) return std::nullopt;
        return FileIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
    }

    /// Checks the listing against one file's own answer before trusting it.
    void check(const QByteArray& sample)
    {
        if (askEachFile || fd < 0) return;
        const auto listed = inodes.constFind(sample);
        const std::optional<FileIdentity> real = statOf(sample);
        if (listed == inodes.cend() || !real || real->inode != *listed || real->device != device)
            askEachFile = true;
    }

    std::optional<FileIdentity> identity(const QByteArray& name) const
    {
        if (askEachFile) return statOf(name);
        const auto it = inodes.constFind(name);
        if (it == inodes.cend()) return std::nullopt;
        return FileIdentity{device, *it};
    }

    /// Nothing lies under the name, and the file system would take it.
    bool isFree(const QByteArray& name) const
    {
        if (name.size() > nameMax) return false;
        if (!askEachFile) return !inodes.contains(name);
        struct stat st;
        return ::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
    }
};

} // namespace

BatchPlan PlanBatch(const QString& folder, const QStringList& names,
                    const std::vector<bool>& selected, const RenameInputs& inputs)
{
    BatchPlan plan;
    std::vector<BatchEntry> all;
    const WalkResult walk = RenameWalk(names, selected, inputs, [&](const RenameStep& s) {
        // A path is no name: the file would leave its folder.
        if (!IsFileName(s.newName)) return false;
        all.push_back(BatchEntry{s.fileName, s.newName, {}});
        return true;
    });
    const int n = int(all.size());

    QHash<QString, int> byOld;
    byOld.reserve(n);
    for (int j = 0; j < n; ++j)
        byOld.insert(all[std::size_t(j)].from, j);

    // The first entry the walk could not rename whatever the batch did before
    // it; `needs` is the later entry whose old name an entry takes, which the
    // walk met as an obstacle and the batch frees in time.
    int stop = n;
    std::vector<int> needs(std::size_t(n), -1);
    QSet<QString> taken;
    taken.reserve(n);
    FolderNames listing(folder);
    if (n > 0) listing.check(QFile::encodeName(all.front().from));
    for (int j = 0; j < n && stop == n; ++j) {
        BatchEntry& e = all[std::size_t(j)];
        const std::optional<FileIdentity> id = listing.identity(QFile::encodeName(e.from));
        if (!id) {
            qCInfo(oc::lcRename) << "gone before its rename, or not ours to rename:" << e.from;
            stop = j;
            break;
        }
        e.file = *id;
        if (taken.contains(e.to)) {
            qCInfo(oc::lcRename) << "a second file would be named" << e.to;
            stop = j;
            break;
        }
        taken.insert(e.to);
        const auto holder = byOld.constFind(e.to);
        if (holder != byOld.cend()) {
            if (*holder > j) needs[std::size_t(j)] = *holder;
        } else if (!listing.isFree(QFile::encodeName(e.to))) {
            qCInfo(oc::lcRename) << "new name taken or refused:" << e.to;
            stop = j;
        }
    }
    // An entry whose name is freed only by an entry at or after the stop
    // cannot be renamed either: the longest prefix in which every needed
    // entry lies inside the prefix.
    std::vector<int> maxNeed(std::size_t(stop) + 1, -1);
    for (int j = 0; j < stop; ++j)
        maxNeed[std::size_t(j) + 1] = std::max(maxNeed[std::size_t(j)], needs[std::size_t(j)]);
    int kept = stop;
    while (kept > 0 && maxNeed[std::size_t(kept)] >= kept)
        --kept;

    plan.failsAfter = !walk.ok() || kept < n;
    all.resize(std::size_t(kept));
    plan.entries = std::move(all);
    if (!plan.failsAfter) plan.counter = walk.counter;
    return plan;
}

RunResult RunMoves(const QString& folder, std::vector<Move> moves,
                   const std::function<void()>& tempsPlaced)
{
    RunResult result;
    const int n = int(moves.size());
    std::vector<QString> current(static_cast<std::size_t>(n));
    std::vector<char> done(std::size_t(n), 0);
    // Which move's file holds a name now, for the names the moves give up.
    QHash<QString, int> holder;
    holder.reserve(n);
    for (int i = 0; i < n; ++i) {
        const Move& m = moves[std::size_t(i)];
        current[std::size_t(i)] = m.from;
        if (m.from == m.to)
            done[std::size_t(i)] = 1;
        else
            holder.insert(m.from, i);
    }
    const auto blocker = [&](int j) {
        const auto it = holder.constFind(moves[std::size_t(j)].to);
        return it == holder.cend() ? -1 : *it;
    };
    const auto renameTo = [&](int j, const QString& to) {
        const int err = oc::RenameFileNoReplace(oc::fullPath(folder, current[std::size_t(j)]),
                                                oc::fullPath(folder, to));
        if (err != 0) {
            qCWarning(oc::lcRename)
                << "rename refused:" << current[std::size_t(j)] << "to" << to << std::strerror(err);
            return false;
        }
        holder.remove(current[std::size_t(j)]);
        current[std::size_t(j)] = to;
        return true;
    };
    const auto fail = [&] {
        result.ok = false;
        for (int i = 0; i < n; ++i) {
            const Move& m = moves[std::size_t(i)];
            if (current[std::size_t(i)] != m.temp) continue;
            if (!renameTo(i, m.home) && !renameTo(i, m.to)) result.leftUnderTemp = true;
        }
        return result;
    };

    // Following each file to the file that holds its new name ends at a free
    // name or comes back round: one file of each such cycle steps aside first.
    std::vector<char> seen(std::size_t(n), 0); // 1 on the path followed now, 2 settled
    std::vector<int> path;
    std::vector<int> cycles;
    for (int s = 0; s < n; ++s) {
        if (done[std::size_t(s)] || seen[std::size_t(s)]) continue;
        path.clear();
        int x = s;
        while (x >= 0 && seen[std::size_t(x)] == 0) {
            seen[std::size_t(x)] = 1;
            path.push_back(x);
            x = blocker(x);
        }
        if (x >= 0 && seen[std::size_t(x)] == 1) cycles.push_back(x);
        for (int p : path)
            seen[std::size_t(p)] = 2;
    }
    for (int c : cycles)
        if (!renameTo(c, moves[std::size_t(c)].temp)) return fail();
    if (tempsPlaced) tempsPlaced();

    // Each chain from its free end backwards, so every name is free when taken.
    for (int s = 0; s < n; ++s) {
        if (done[std::size_t(s)]) continue;
        path.clear();
        for (int x = s; x >= 0 && !done[std::size_t(x)]; x = blocker(x)) {
            path.push_back(x);
            if (int(path.size()) > n) return fail(); // cannot happen once the cycles are open
        }
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            if (!renameTo(*it, moves[std::size_t(*it)].to)) return fail();
            done[std::size_t(*it)] = 1;
            ++result.renamed;
        }
    }
    return result;
}

} // namespace renamer
