// SPDX-License-Identifier: GPL-3.0-or-later
#include "printform.h"
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QWidget>

namespace oc {

// Prints a grab of a widget on one page: PrintForm takes the picture and the printer, and
// printTarget turns the screen size into a rectangle in printer pixels.
QRectF printTarget(const QSizeF& shownPx, int dpi, const QSizeF& printable)
{
    // The size on the screen in inches (a logical pixel is a 96th of one),
    // in the printer's pixels.
    constexpr double pxPerInch = 96.0;
    // At 300 dpi, 960 by 480 becomes 3000 by 1500; a printable area of 2400 by 3000 then reduces
    // it to 2400 by 1200.
    QSizeF size = shownPx * (dpi / pxPerInch);
    if (size.width() > printable.width() || size.height() > printable.height())
        size = size.scaled(printable, Qt::KeepAspectRatio);
    return QRectF(QPointF(0, 0), size);
}

bool PrintForm(QWidget* w)
{
    if (!w) return false;
    std::unique_ptr<QPrinter> printer = currentPrinter();
    if (!printer || !printer->isValid()) return false;
    const QPixmap shot = w->grab();
    if (shot.isNull()) return false;

    QPainter painter;
    if (!painter.begin(printer.get())) return false;
    const QRectF target =
        printTarget(shot.deviceIndependentSize(), printer->resolution(),
                    printer->pageLayout().paintRectPixels(printer->resolution()).size());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, shot, QRectF(shot.rect()));
    // Ending the painter finishes the print job, so the printer's state is read only afterwards.
    const bool ended = painter.end();
    return ended && printer->printerState() != QPrinter::Error &&
           printer->printerState() != QPrinter::Aborted;
}

} // namespace oc
