// SPDX-License-Identifier: GPL-3.0-or-later
// The folder picture show: every name of the file list in turn, one a tick.
#include "dirlist.h"
#include "drivelist.h"
#include "filelist.h"
#include "imageframe.h"
#include "main_p.h"
#include "picture.h"
#include "program.h"
#include "showawake.h"
#include "timer.h"
#include <QComboBox>
#include <QTimer>

using namespace oc;

void Main::mnuStartClick()
{
    d->ShowIndex = 0;
    d->Drive1->setEnabled(false);
    d->Dir1->setEnabled(false);
    d->File1->setEnabled(false);
    d->Select1->setEnabled(false);
    d->Timer2->setEnabled(true);
    ++d->showCount;
    d->showAwake = keepScreenAwake(this, "A picture show is running");
}

void Main::mnuStopClick()
{
    d->showAwake.reset();
    d->Timer2->setEnabled(false);
    d->Drive1->setEnabled(true);
    d->Dir1->setEnabled(true);
    d->File1->setEnabled(true);
    d->Select1->setEnabled(true);
}

void Main::Timer2Tick()
{
    // The list is read afresh each tick: a filter or a delete may have changed it.
    if (d->ShowIndex >= d->File1->ListCount()) {
        d->Timer2->setEnabled(false);
        d->showAwake.reset();
        return;
    }
    const Picture next = LoadFramePicture(fullPath(d->File1->Path(), d->File1->List(d->ShowIndex)));
    // A name that cannot be loaded keeps its turn but changes nothing: the
    // frame keeps the picture it showed and the run goes on. A message box
    // here would come back every tick.
    if (!next.isEmpty()) {
        d->Image1->setPicture(next);
        ApplyFitRule();
    }
    ++d->ShowIndex;
    if (d->ShowIndex == d->File1->ListCount()) {
        d->Timer2->setEnabled(false);
        // The last picture has its turn like the others before the screen
        // may rest.
        QTimer::singleShot(d->Timer2->Interval(), this, [this, show = d->showCount] {
            if (d->showCount == show && !d->Timer2->Enabled()) d->showAwake.reset();
        });
    }
}
