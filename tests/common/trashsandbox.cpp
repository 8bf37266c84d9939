// SPDX-License-Identifier: GPL-3.0-or-later
#include "trashsandbox.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <glib.h>

namespace octest {

TrashSandbox::TrashSandbox()
{
    // Without a temporary folder the environment is left alone and m_valid stays false.
    if (!m_root.isValid()) return;
    QDir(root()).mkpath("home");
    QDir(root()).mkpath("cwd");
    qputenv("HOME", QFile::encodeName(root() + "/home"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
    QDir::setCurrent(currentFolder());
    // Asking GLib now makes it fix these folders for the rest of the process. Had it been asked
    // earlier, it would still answer with the old ones and the comparison would fail.
    m_valid = QFile::decodeName(g_get_home_dir()) == root() + "/home" &&
              QFile::decodeName(g_get_user_data_dir()) == dataHome();
}

QString TrashSandbox::makeFolder(const QString& name) const
{
    const QString path = root() + "/" + name;
    // Whatever an earlier call left under this name is deleted.
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

QString TrashSandbox::trashedFrom(const QString& trashedName) const
{
    QFile info(trashInfo() + "/" + trashedName + ".trashinfo");
    if (!info.open(QIODevice::ReadOnly)) return {};
    // [Trash Info] / Path=<percent-encoded absolute path> / DeletionDate=...
    bool inGroup = false;
    while (!info.atEnd()) {
        const QByteArray line = info.readLine().trimmed();
        // Each header switches the group, so a Path= line elsewhere is ignored.
        if (line.startsWith('['))
            inGroup = line == "[Trash Info]";
        else if (inGroup && line.startsWith("Path="))
            return QFile::decodeName(QByteArray::fromPercentEncoding(line.mid(5)));
    }
    return {};
}

bool TrashSandbox::restore(const QString& trashedName) const
{
    const QString to = trashedFrom(trashedName);
    // An empty path covers a missing or unreadable record.
    if (to.isEmpty() || QFile::exists(to)) return false;
    QDir().mkpath(QFileInfo(to).absolutePath());
    // The record goes only after the file has moved, so a failed move leaves the trash entry
    // whole.
    if (!QFile::rename(trashFiles() + "/" + trashedName, to)) return false;
    return QFile::remove(trashInfo() + "/" + trashedName + ".trashinfo");
}

} // namespace octest
