// SPDX-License-Identifier: GPL-3.0-or-later
// Ocellan: the picture viewer.
#include "commandline.h"
#include "main.h"
#include "ocellanversion.h"
#include "program.h"
#include "xdgdirs.h"
#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    // Before Qt or GLib reads any of them.
    oc::ignoreRelativeXdgDirs();
    oc::CommandLine commandLine({"ocellan", "Ocellan", OCELLAN_VERSION,
                                 "Walk through folders and look at their pictures.", "path",
                                 "A folder to open, or a picture to show with its folder."});
    int status = 0;
    if (!commandLine.preflight(argc, argv, &status)) return status;

    QApplication app(argc, argv);
    QApplication::setApplicationName("Ocellan");
    QApplication::setApplicationVersion(OCELLAN_VERSION);
    QGuiApplication::setDesktopFileName(OCELLAN_DESKTOP_ID);
    oc::addProgramPluginFolders();
    if (!commandLine.parse(argc, argv)) return 1;
    // Windows decide themselves when the program ends (hidden windows stay loaded).
    QApplication::setQuitOnLastWindowClosed(false);
    oc::setProgramTitle("Ocellan");
    oc::setProgramVersion(ocellanVersionInfo());
    Main* main = oc::Windows::startUp<Main>();
    const QStringList& paths = commandLine.paths();
    const QByteArrayList& given = commandLine.pathBytes();
    if (!paths.isEmpty()) {
        // One window shows one folder: a launcher's further files are not opened.
        if (paths.size() > 1)
            std::fprintf(stderr, "ocellan: opening %s only; %lld more ignored\n",
                         qPrintable(paths.first()), static_cast<long long>(paths.size() - 1));
        const QString why = main->openPathBytes(given.first());
        if (!why.isEmpty()) std::fprintf(stderr, "ocellan: %s\n", qPrintable(why));
    }
    const int rc = QApplication::exec();
    oc::Windows::destroyAll();
    return rc;
}
