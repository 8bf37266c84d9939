// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing a window as it is shown, on the default printer.

#include <QRectF>
#include <memory>

class QPrinter;
class QWidget;

namespace oc {

/// The printer that PrintForm would use now (the system's default printer,
/// or what services().printer gives), or null when there is none.
std::unique_ptr<QPrinter> currentPrinter();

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
