// SPDX-License-Identifier: GPL-3.0-or-later
#include "folderentries.h"
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <atomic>
#include <dirent.h>
#include <sys/stat.h>

namespace oc {

namespace {
std::atomic<std::uint64_t> g_read{0};

FolderEntry::Kind kindOf(const struct stat& st)
{
    if (S_ISREG(st.st_mode)) return FolderEntry::File;
    if (S_ISDIR(st.st_mode)) return FolderEntry::Folder;
    return FolderEntry::Other;
}
} // namespace

bool readFolderEntries(const QString& folder, std::vector<FolderEntry>* entries)
{
    entries->clear();
    DIR* d = ::opendir(QFile::encodeName(folder).constData());
    if (!d) return false;
    ++g_read;
    const int dfd = ::dirfd(d);
    QStringDecoder toUtf16(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    while (dirent* e = ::readdir(d)) {
        const char* raw = e->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0))) continue;
        FolderEntry::Kind kind = FolderEntry::Other;
        switch (e->d_type) {
        case DT_REG:
            kind = FolderEntry::File;
            break;
        case DT_DIR:
            kind = FolderEntry::Folder;
            break;
        case DT_LNK:
        case DT_UNKNOWN: {
            // The entry's own type says nothing of what a link leads to, and
            // some file systems give no type at all: ask the file itself.
            struct stat st;
            if (::fstatat(dfd, raw, &st, 0) == 0) kind = kindOf(st);
            break;
        }
        default:
            break;
        }
        const QByteArrayView bytes(raw);
        QString name;
        // Most names are ASCII, which needs no decoder.
        if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; })) {
            name = QString::fromLatin1(bytes);
        } else {
            toUtf16.resetState();
            name = toUtf16(bytes);
            if (toUtf16.hasError()) continue;
        }
        entries->push_back({std::move(name), kind});
    }
    ::closedir(d);
    return true;
}

std::uint64_t foldersRead()
{
    return g_read;
}

} // namespace oc
