// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileaccess.h"
#include "renamefile.h"
#include "systemlog.h"
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace oc {

int RenameByLinkNoReplace(const QString& from, const QString& to)
{
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    // Flags 0: a symbolic link is moved as a link, as rename would move it.
    if (::linkat(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), 0) != 0) return errno;
    if (::unlink(a.constData()) != 0) {
        const int err = errno;
        // The file must not end up under two names; the old one still holds it.
        ::unlink(b.constData());
        return err;
    }
    return 0;
}

int RenameFileNoReplace(const QString& from, const QString& to)
{
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    int err = errno;
    // EINVAL: the file system does not know the flag; ENOSYS: nor the call.
    if (err == EINVAL || err == ENOSYS) err = RenameByLinkNoReplace(from, to);
    if (err != 0)
        qCInfo(lcRename) << "cannot rename" << from << "to" << to << ":" << errorText(err)
                         << "( errno" << err << ")";
    return err;
}

} // namespace oc
