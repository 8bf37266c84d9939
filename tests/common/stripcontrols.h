// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The strip's two children found by their objectName, as a user's tool
// finds them.

#include "testsupport.h"
#include "thumbbrowse.h"
#include "thumbpane.h"
#include <QScrollBar>

namespace octest {

inline oc::ThumbPane* rowsPane(const oc::ThumbBrowse* tb)
{
    return control<oc::ThumbPane>(tb, "picThumbPane");
}

inline QScrollBar* stripScrollBar(const oc::ThumbBrowse* tb)
{
    return control<QScrollBar>(tb, "VScroll");
}

} // namespace octest
