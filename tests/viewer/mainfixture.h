// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens the viewer's main window as the program starts it: from a program
// folder of its own (default picture included), then turned to a folder of
// the test's pictures. Its controls are found by their names, as a user's
// tool finds them.

#include "dirlist.h"
#include "drivelist.h"
#include "filelist.h"
#include "imageframe.h"
#include "main.h"
#include "program.h"
#include "testsupport.h"
#include "thumbbrowse.h"
#include "timer.h"
#include "window.h"
#include <QAction>
#include <QComboBox>
#include <QDir>

namespace octest {

/// The main window's controls, each found by its objectName.
struct MainControls {
    MainControls() = default;
    explicit MainControls(const Main* m)
        : Select1(control<QComboBox>(m, "Select1")), tb(control<oc::ThumbBrowse>(m, "tb")),
          Timer2(control<oc::Timer>(m, "Timer2")), File1(control<oc::FileList>(m, "File1")),
          Dir1(control<oc::DirList>(m, "Dir1")), Drive1(control<oc::DriveList>(m, "Drive1")),
          Image1(control<oc::ImageFrame>(m, "Image1"))
    {
    }
    QComboBox* Select1 = nullptr;
    oc::ThumbBrowse* tb = nullptr;
    oc::Timer* Timer2 = nullptr;
    oc::FileList* File1 = nullptr;
    oc::DirList* Dir1 = nullptr;
    oc::DriveList* Drive1 = nullptr;
    oc::ImageFrame* Image1 = nullptr;
};

/// Chooses a window's menu entry by its name, as a click on it would.
inline void choose(const QObject* window, const char* entry)
{
    control<QAction>(window, entry)->trigger();
}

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
    if (!folder.isEmpty()) control<oc::DirList>(m, "Dir1")->setPath(folder);
    return m;
}

} // namespace octest
