// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"
#include "services.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

namespace oc {

namespace {
QString g_title;
QString g_folder;
VersionInfo g_version;
bool g_ended = false;
} // namespace

QString programTitle()
{
    return g_title.isEmpty() ? QCoreApplication::applicationName() : g_title;
}
void setProgramTitle(const QString& title)
{
    g_title = title;
}

QString programFolderFor(const QString& executableFolder)
{
    // Either file marks a program folder: a copy may have left the help page out.
    if (QFileInfo(executableFolder + "/Help.htm").isFile() ||
        QFileInfo(executableFolder + "/images/Lab.jpg").isFile())
        return executableFolder;
    // Relative to the executable, so an installed tree moved to another prefix
    // (a package unpacked into a scratch root) still finds its data.
    return QDir::cleanPath(executableFolder + "/" + OCELLAN_DATA_FROM_BIN);
}

QString programFolder()
{
    if (!g_folder.isEmpty()) return g_folder;
    return programFolderFor(QCoreApplication::applicationDirPath());
}
void setProgramFolder(const QString& folder)
{
    g_folder = folder;
}

QStringList programPluginFoldersFor(const QString& executableFolder)
{
    return {executableFolder, QDir::cleanPath(executableFolder + "/" + OCELLAN_PLUGINS_FROM_BIN)};
}

void addProgramPluginFolders()
{
    // Qt looks in the executable's folder by itself; it is named here as
    // well so that the two places the plugins live in are stated together.
    // Adding a path makes Qt look for plugins afresh, so the picture types
    // are complete even if Qt has already read some picture.
    // A folder that does not exist is passed over.
    for (const QString& folder : programPluginFoldersFor(QCoreApplication::applicationDirPath()))
        QCoreApplication::addLibraryPath(folder);
}

const VersionInfo& programVersion()
{
    return g_version;
}
void setProgramVersion(const VersionInfo& v)
{
    g_version = v;
}

void EndProgram(int exitCode)
{
    g_ended = true;
    if (const auto& record = services().endProgram) {
        record(exitCode);
        return;
    }
    // Every setting was written through to disk when it was set, so nothing
    // is lost by leaving without running any window's steps.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

bool programEnded()
{
    return g_ended;
}
void resetProgramEnded()
{
    g_ended = false;
}

} // namespace oc
