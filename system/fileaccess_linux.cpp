// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileaccess.h"
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace oc {

int pathKind(const QString& path, PathKind* kind)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return errno;
    *kind = S_ISDIR(st.st_mode)   ? PathKind::Folder
            : S_ISREG(st.st_mode) ? PathKind::File
                                  : PathKind::Other;
    return 0;
}

int pathFacts(const QString& path, PathFacts* facts)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return errno;
    facts->kind = S_ISDIR(st.st_mode)   ? PathKind::Folder
                  : S_ISREG(st.st_mode) ? PathKind::File
                                        : PathKind::Other;
    facts->size = qint64(st.st_size);
    facts->modifiedMsecs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return 0;
}

int canRead(const QString& file)
{
    return ::access(QFile::encodeName(file).constData(), R_OK) == 0 ? 0 : errno;
}

int canList(const QString& folder)
{
    return ::access(QFile::encodeName(folder).constData(), R_OK | X_OK) == 0 ? 0 : errno;
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool openRegularFile(QFile& file, const QString& path)
{
    if (path.isEmpty()) return false;
    // O_NONBLOCK only so that opening a pipe returns at once; it means
    // nothing for a regular file, and is cleared before any read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // QFile forgets the name once it takes the descriptor (fileName() is
    // empty after), so an image reader on this file judges the format by
    // the content alone; a reader that needs the name is told the format.
    file.setFileName(path);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

FolderTrust folderTrust(const QString& folder)
{
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return errno == ENOENT ? FolderTrust::Missing : FolderTrust::Foreign;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)))
        return FolderTrust::Foreign;
    return FolderTrust::Private;
}

bool makePrivateFolders(const QString& folder)
{
    const QByteArray native = QFile::encodeName(QDir::cleanPath(folder));
    struct stat st {};
    if (::stat(native.constData(), &st) == 0) return S_ISDIR(st.st_mode);
    const qsizetype slash = native.lastIndexOf('/');
    if (slash > 0 && !makePrivateFolders(QFile::decodeName(native.left(slash)))) return false;
    return ::mkdir(native.constData(), 0700) == 0 || errno == EEXIST;
}

} // namespace oc
