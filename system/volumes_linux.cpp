// SPDX-License-Identifier: GPL-3.0-or-later
#include "volumes.h"
#include <QSet>
#include <QStorageInfo>
#include <algorithm>
#include <gio/gunixmounts.h>

namespace oc {

QString systemDriveRoot()
{
    return QStringLiteral("/");
}

QList<Volume> systemVolumes()
{
    QList<Volume> out;
    out.append(Volume{systemDriveRoot(), QString()});
    // The mounts the desktop's file manager shows, by GIO's own rule: those
    // a user mounted or plugged in (under /media, /run/media/<user>, the home
    // folder, or marked x-gvfs-show), never the system's own file systems nor
    // a folder mounted a second time elsewhere (a bind mount).
    QSet<QByteArray> devices;
    GList* mounts = g_unix_mounts_get(nullptr);
    for (GList* m = mounts; m; m = m->next) {
        auto* entry = static_cast<GUnixMountEntry*>(m->data);
        const QString root = QString::fromLocal8Bit(g_unix_mount_get_mount_path(entry));
        if (root == systemDriveRoot() || !g_unix_mount_guess_should_display(entry)) continue;
        // The same disk mounted twice is one drive.
        const QByteArray device = g_unix_mount_get_device_path(entry);
        if (device.startsWith('/') && devices.contains(device)) continue;
        devices.insert(device);
        const QStorageInfo storage(root);
        const QString label = storage.rootPath() == root ? storage.name() : QString();
        out.append(Volume{root, label});
    }
    g_list_free_full(mounts, reinterpret_cast<GDestroyNotify>(g_unix_mount_free));
    std::sort(out.begin() + 1, out.end(),
              [](const Volume& a, const Volume& b) { return a.root < b.root; });
    return out;
}

} // namespace oc
