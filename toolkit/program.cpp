// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"
#include "services.h"
#include <QCoreApplication>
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

QString programFolder()
{
    return g_folder.isEmpty() ? QCoreApplication::applicationDirPath() : g_folder;
}
void setProgramFolder(const QString& folder)
{
    g_folder = folder;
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
