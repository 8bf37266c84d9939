// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A running picture show keeps the screen awake (see screenawake.h): the
// program's side of the request, from the window that shows.

#include "screenawake.h"
#include <memory>

class QWidget;

namespace oc {

/// Holds the screen awake for window's show until the result goes.
std::unique_ptr<ScreenAwake> keepScreenAwake(const QWidget* window, const QString& reason);

} // namespace oc
