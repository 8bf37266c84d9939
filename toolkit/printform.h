// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing a window as it is shown, on the printer the system chooses
// (printer.h).

#include "printer.h"
#include <QRectF>

class QWidget;

namespace oc {

/// Prints what w shows (w with all its children, as on the screen) on one page,
/// at its size on the screen (96 pixels to the inch), reduced to fit the page
/// when larger, at the top left of the printable area. Shows nothing, whatever
/// happens: the result is false when there is no printer or the print failed.
bool PrintForm(QWidget* w);

/// Where PrintForm puts an image of shownPx logical pixels on a page whose
/// printable area is printable, both in the printer's pixels at dpi: its size
/// on the screen, reduced to fit (proportions kept), at the top left.
QRectF printTarget(const QSizeF& shownPx, int dpi, const QSizeF& printable);

} // namespace oc
