// SPDX-License-Identifier: GPL-3.0-or-later
#include "thumbnaillocation.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <glib.h>

namespace oc {

QString fileUri(const QString& absolutePath)
{
    if (!QDir::isAbsolutePath(absolutePath)) return {};
    // QUrl leaves "[", "]" and ";" as they are; the file managers' GLib does
    // not, and a thumbnail named after another spelling is never found.
    gchar* uri = g_filename_to_uri(QFile::encodeName(absolutePath).constData(), nullptr, nullptr);
    if (!uri) return {};
    const QString result = QString::fromUtf8(uri);
    g_free(uri);
    return result;
}

QString thumbnailFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/thumbnails");
}

QString thumbnailName(const QString& uri)
{
    return QString::fromLatin1(
               QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex()) +
           QStringLiteral(".png");
}

} // namespace oc
