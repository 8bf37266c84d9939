#pragma once
// Printing on the default printer with no dialog. Every failure is silent:
// no printer, a printer that cannot start, a job that fails.

#include <QString>
#include <functional>

class QPrinter;

namespace oc {

/// Runs job on a printer set up for the default printer. Returns whether the
/// job ran and the printer reported no error.
bool PrintOnDefaultPrinter(const std::function<void(QPrinter&)>& job);

/// The seam for tests: when set, every job goes to this PDF file instead of
/// the default printer; "" restores the printer.
void setPrintOutputFile(const QString& pdfPath);

} // namespace oc
