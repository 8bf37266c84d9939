// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens the viewer's main window as the program starts it: from a program
// folder of its own (default picture included), then turned to a folder of
// the test's pictures.

#include "dirlist.h"
#include "main.h"
#include "program.h"
#include "testsupport.h"
#include "window.h"
#include <QDir>

namespace octest {

/// The default picture painted into the program folder: 64 x 48, yellow.
inline QString makeProgramFolder(const QString& programDir)
{
    QDir().mkpath(programDir + "/images");
    writePicture(programDir + "/images/Lab.jpg", 64, 48, Qt::yellow);
    return programDir;
}

inline Main* openMain(const QString& programDir, const QString& folder)
{
    oc::setProgramFolder(makeProgramFolder(programDir));
    Main* m = oc::Windows::startUp<Main>();
    if (!folder.isEmpty()) m->Dir1->setPath(folder);
    return m;
}

} // namespace octest
