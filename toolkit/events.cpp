// SPDX-License-Identifier: GPL-3.0-or-later
#include "events.h"
#include <QApplication>
#include <QCursor>

namespace oc {

namespace {
int g_pointer = PointerDefault;
}

void DoEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void SetMousePointer(int pointer)
{
    // One override at a time: the pointer is a program-wide state, not a stack.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    g_pointer = pointer;
    if (pointer == PointerHourglass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (pointer == PointerArrow)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
}

int MousePointer()
{
    return g_pointer;
}

} // namespace oc
