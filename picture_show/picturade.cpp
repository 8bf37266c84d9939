// SPDX-License-Identifier: GPL-3.0-or-later
// Picturade: a playlist editor and a full-screen picture show.
#include "artwork.h"
#include "commandline.h"
#include "form1.h"
#include "program.h"
#include "xdgdirs.h"
#include <QApplication>

int main(int argc, char** argv)
{
    // Before Qt or GLib reads any of them.
    oc::ignoreRelativeXdgDirs();
    oc::CommandLine commandLine({"picturade",
                                 "Picturade",
                                 OCELLAN_VERSION,
                                 "Play a list of pictures full-screen.",
                                 {},
                                 {}});
    int status = 0;
    if (!commandLine.preflight(argc, argv, &status)) return status;

    QApplication app(argc, argv);
    QApplication::setApplicationName("Picturade");
    QApplication::setApplicationVersion(OCELLAN_VERSION);
    QGuiApplication::setDesktopFileName(PICTURADE_DESKTOP_ID);
    oc::addProgramPluginFolders();
    if (!commandLine.parse(QApplication::arguments())) return 1;
    oc::setProgramTitle("Picturade");
    QApplication::setWindowIcon(artwork::programIcon());
    // The program ends when its last window unloads (or at Quit), not when
    // the last visible window closes: the editor is hidden during the show.
    QApplication::setQuitOnLastWindowClosed(false);
    oc::Windows::startUp<Form1>();
    return app.exec();
}
