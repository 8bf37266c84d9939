// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the path that the command line names.
#include "dirlist.h"
#include "filelist.h"
#include "main_p.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The system's own words for what went wrong, as other command-line tools say it.
QString failure(const QString& path, int error)
{
    return path + ": " + QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString Main::openPath(const QString& path)
{
    // Not QFileInfo::absoluteFilePath: it drops ".." before the system sees it.
    const QString given = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + "/" + path;
    const QByteArray native = QFile::encodeName(given);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) return failure(path, errno);
    // ".." after a link leads where the link's target leads, not back up the
    // typed path; without one the folder keeps the name it was given.
    const bool climbs = given.split('/').contains("..");
    const QString absolute = climbs ? QFileInfo(given).canonicalFilePath() : QDir::cleanPath(given);

    QString folder = absolute;
    QString name;
    if (!S_ISDIR(st.st_mode)) {
        if (!S_ISREG(st.st_mode)) return path + ": not a folder or a picture file";
        if (::access(native.constData(), R_OK) != 0) return failure(path, errno);
        const QFileInfo fi(absolute);
        folder = fi.absolutePath();
        name = fi.fileName();
    }
    // The lists could not show a folder that cannot be listed.
    if (::access(QFile::encodeName(folder).constData(), R_OK | X_OK) != 0)
        return failure(name.isEmpty() ? path : folder, errno);
    if (d->Dir1->setPath(folder) != 0) return folder + ": the folder cannot be opened";
    if (name.isEmpty()) return {};

    const int index = int(d->File1->names().indexOf(name));
    if (index < 0) return path + ": not among the picture files the folder's list shows";
    // Selecting the name is what a click on it does, and fires the same Click.
    d->File1->setListIndex(index);
    return {};
}
