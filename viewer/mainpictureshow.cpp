// SPDX-License-Identifier: GPL-3.0-or-later
// The folder picture show: every name of the file list in turn, one a tick.
#include "dirlist.h"
#include "drivelist.h"
#include "filelist.h"
#include "imageframe.h"
#include "main.h"
#include "picture.h"
#include "program.h"
#include "timer.h"
#include <QComboBox>

using namespace oc;

void Main::mnuStartClick()
{
    ShowIndex = 0;
    Drive1->setEnabled(false);
    Dir1->setEnabled(false);
    File1->setEnabled(false);
    Select1->setEnabled(false);
    Timer2->setEnabled(true);
}

void Main::mnuStopClick()
{
    Timer2->setEnabled(false);
    Drive1->setEnabled(true);
    Dir1->setEnabled(true);
    File1->setEnabled(true);
    Select1->setEnabled(true);
}

void Main::Timer2Tick()
{
    // The list is read afresh each tick: a filter or a delete may have changed it.
    if (ShowIndex >= File1->ListCount()) {
        Timer2->setEnabled(false);
        return;
    }
    const Picture next = LoadFramePicture(fullPath(File1->Path(), File1->List(ShowIndex)));
    // A name that cannot be loaded keeps its turn but changes nothing: the
    // frame keeps the picture it showed and the run goes on. A message box
    // here would come back every tick.
    if (!next.isEmpty()) {
        Image1->setPicture(next);
        ApplyFitRule();
    }
    ++ShowIndex;
    if (ShowIndex == File1->ListCount()) Timer2->setEnabled(false);
}
