// SPDX-License-Identifier: GPL-3.0-or-later
#include "volumes.h"
#include <QSet>
#include <QStorageInfo>
#include <algorithm>

namespace oc {

namespace {

bool isRealFileSystem(const QStorageInfo& si)
{
    static const QSet<QByteArray> pseudo = {
        "proc",        "sysfs",           "devtmpfs", "devpts",    "cgroup",      "cgroup2",
        "securityfs",  "pstore",          "bpf",      "tracefs",   "debugfs",     "mqueue",
        "hugetlbfs",   "fusectl",         "configfs", "autofs",    "binfmt_misc", "rpc_pipefs",
        "nsfs",        "efivarfs",        "squashfs", "overlay",   "tmpfs",       "ramfs",
        "fuse.portal", "fuse.gvfsd-fuse", "nfsd",     "selinuxfs", "none"};
    if (pseudo.contains(si.fileSystemType())) return false;
    const QString root = si.rootPath();
    static const QStringList systemPlaces = {"/proc",     "/sys",  "/dev",    "/run",
                                             "/boot/efi", "/snap", "/var/lib"};
    for (const QString& p : systemPlaces)
        if (root == p || root.startsWith(p + '/'))
            return root.startsWith(QLatin1String("/run/media/"));
    return true;
}

} // namespace

QString systemDriveRoot()
{
    return QStringLiteral("/");
}

QList<Volume> systemVolumes()
{
    QList<Volume> out;
    out.append(Volume{systemDriveRoot(), QString()});
    for (const QStorageInfo& si : QStorageInfo::mountedVolumes()) {
        if (!si.isValid() || si.rootPath() == "/" || !isRealFileSystem(si)) continue;
        out.append(Volume{si.rootPath(), si.name()});
    }
    std::sort(out.begin() + 1, out.end(),
              [](const Volume& a, const Volume& b) { return a.root < b.root; });
    return out;
}

} // namespace oc
