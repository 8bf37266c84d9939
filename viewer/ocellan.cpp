// SPDX-License-Identifier: GPL-3.0-or-later
// Ocellan: the picture viewer.
#include "main.h"
#include "program.h"
#include "xdgdirs.h"
#include <QApplication>

int main(int argc, char** argv)
{
    // Before Qt or GLib reads any of them.
    oc::ignoreRelativeXdgDirs();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ocellan");
    // Windows decide themselves when the program ends (hidden windows stay loaded).
    QApplication::setQuitOnLastWindowClosed(false);
    oc::setProgramTitle("Ocellan");
    oc::VersionInfo v;
    v.major = 1;
    v.minor = 0;
    v.revision = 0;
    v.comments = "With this program you can work and edit graphics images.";
    v.copyright = QString::fromUtf8("Copyright \u00A9 2026 The Ocellan developers");
    v.trademarks = "Ocellan and Tessarel are names of the Ocellan developers.";
    oc::setProgramVersion(v);
    oc::Windows::startUp<Main>();
    const int rc = QApplication::exec();
    oc::Windows::destroyAll();
    return rc;
}
