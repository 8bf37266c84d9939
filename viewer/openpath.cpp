// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the path that the command line names.
#include "dirlist.h"
#include "fileaccess.h"
#include "filedrag.h"
#include "filelist.h"
#include "main_p.h"
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <cerrno>
#include <sys/stat.h>

namespace {

// The system's own words for what went wrong, as other command-line tools say it.
QString failure(const QString& path, int error)
{
    return path + ": " + oc::errorText(error);
}

// Every byte past ASCII as \xHH: the name as given, not as some decoder
// would guess it.
QString escaped(const QByteArray& bytes)
{
    QString out;
    for (const char c : bytes) {
        if (quint8(c) < 0x80)
            out += QLatin1Char(c);
        else
            out += QStringLiteral("\\x") + QString::number(quint8(c), 16).toUpper();
    }
    return out;
}

} // namespace

QString Main::openPathBytes(const QByteArray& path)
{
    const QString name = QFile::decodeName(path);
    if (QFile::encodeName(name) == path) return openPath(name);
    // Whether there is anything by that name at all is still worth saying.
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) return failure(escaped(path), errno);
    return escaped(path) + ": not listed: the lists show only names that are UTF-8";
}

QString Main::openPath(const QString& path)
{
    // Not QFileInfo::absoluteFilePath: it drops ".." before the system sees it.
    const QString given = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + "/" + path;
    oc::PathKind kind = oc::PathKind::Other;
    if (const int error = oc::pathKind(given, &kind)) return failure(path, error);
    // ".." after a link leads where the link's target leads, not back up the
    // typed path; without one the folder keeps the name it was given.
    const bool climbs = given.split('/').contains("..");
    const QString absolute = climbs ? QFileInfo(given).canonicalFilePath() : QDir::cleanPath(given);

    QString folder = absolute;
    QString name;
    if (kind != oc::PathKind::Folder) {
        if (kind != oc::PathKind::File) return path + ": not a folder or a picture file";
        if (const int error = oc::canRead(given)) return failure(path, error);
        const QFileInfo fi(absolute);
        folder = fi.absolutePath();
        name = fi.fileName();
    }
    // The lists could not show a folder that cannot be listed.
    if (const int error = oc::canList(folder))
        return failure(name.isEmpty() ? path : folder, error);
    if (d->Dir1->setPath(folder) != 0) return folder + ": the folder cannot be opened";
    if (name.isEmpty()) return {};

    const int index = int(d->File1->names().indexOf(name));
    if (index < 0) return path + ": not among the picture files the folder's list shows";
    // Selecting the name is what a click on it does, and fires the same Click.
    d->decodeAfterPaint = true;
    d->File1->setListIndex(index);
    d->decodeAfterPaint = false;
    return {};
}

void Main::dragEnterEvent(QDragEnterEvent* e)
{
    if (!oc::droppedPaths(e->mimeData()).isEmpty()) oc::takeAsCopy(e);
}

void Main::dragMoveEvent(QDragMoveEvent* e)
{
    if (!oc::droppedPaths(e->mimeData()).isEmpty()) oc::takeAsCopy(e);
}

void Main::dropEvent(QDropEvent* e)
{
    const QStringList paths = oc::droppedPaths(e->mimeData());
    if (paths.isEmpty() || !oc::takeAsCopy(e)) return;
    // As with several paths on the command line, the first one opens.
    // What cannot be opened leaves the lists as they are, as on the command
    // line; there is no terminal to say why.
    openPath(paths.first());
}
