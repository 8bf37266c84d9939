// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Facts about the running program and the one way to end it at once.

#include <QString>
#include <QStringList>

namespace oc {

/// Title shown by message boxes without a title of their own ("Ocellan", "Picturade").
QString programTitle();
void setProgramTitle(const QString& title);

/// The program folder, without a trailing "/" (except at the root): the
/// executable's folder when it holds the help page (the build tree, a copied
/// folder), otherwise the installed data folder, <prefix>/share/ocellan.
QString programFolder();
/// The rule behind programFolder for an executable in executableFolder.
QString programFolderFor(const QString& executableFolder);
/// Overrides the program folder (tests point it at a temporary folder).
void setProgramFolder(const QString& folder);

/// Lets Qt find the programs' own plugins (the HEIC and AVIF reader): in the
/// executable's folder (build tree, copied folder: <folder>/imageformats) and
/// in the installed private plugin folder, <prefix>/lib/ocellan. Call it once
/// the application object exists and before any picture is read.
void addProgramPluginFolders();
/// The folders addProgramPluginFolders adds for an executable in executableFolder.
QStringList programPluginFoldersFor(const QString& executableFolder);

/// The full-path rule: folder + "/" + name, with no test for a trailing separator.
inline QString fullPath(const QString& folder, const QString& name)
{
    return folder + "/" + name;
}

struct VersionInfo {
    int major = 1;
    int minor = 0;
    int revision = 0;
    QString comments;
    QString copyright;
    QString trademarks;
};
const VersionInfo& programVersion();
void setProgramVersion(const VersionInfo& v);

/// Ends the program at once: no close or unload step of any window runs.
/// In the real program this does not return. Tests set services().endProgram,
/// which records the end and returns, so every caller must return right after
/// calling it.
void EndProgram(int exitCode = 0);
/// True once EndProgram has been called (only observable while a test records the end).
bool programEnded();
void resetProgramEnded();

} // namespace oc
