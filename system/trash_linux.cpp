// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemlog.h"
#include "trash.h"
#include <QFile>
#include <gio/gio.h>

namespace oc {

bool trashFile(const QString& path, QString* error)
{
    // GIO's trash knows the per-volume trash folders and writes the .trashinfo
    // record; it refuses rather than deletes when no trash can take the file.
    // (QFile::moveToTrash in Qt 6.4 makes files/ and info/ in the current
    // folder when the user's data folder is missing, and reports success.)
    GFile* file = g_file_new_for_path(QFile::encodeName(path).constData());
    GError* err = nullptr;
    const bool ok = g_file_trash(file, nullptr, &err);
    if (!ok)
        qCInfo(lcRename) << "cannot move" << path
                         << "to the trash:" << (err ? QString::fromUtf8(err->message) : QString());
    if (!ok && error)
        *error =
            err ? QString::fromUtf8(err->message) : QStringLiteral("The trash refused the file.");
    if (err) g_error_free(err);
    g_object_unref(file);
    return ok;
}

} // namespace oc
