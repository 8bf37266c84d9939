/*
 * Runs a print job on a QPrinter that writes to the PDF file when a path is set, and otherwise on
 * the default printer, then reports the printer's state after the job.
 */
#include "printing.h"
#include <QPrinter>
#include <QPrinterInfo>

namespace oc {

namespace {
QString g_outputFile;
}

void setPrintOutputFile(const QString& pdfPath) { g_outputFile = pdfPath; }

bool PrintOnDefaultPrinter(const std::function<void(QPrinter&)>& job)
{
    if (!g_outputFile.isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(g_outputFile);
        job(printer);
        return printer.printerState() != QPrinter::Error;
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // Without a default printer the job is never called.
    if (info.isNull()) return false;
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid()) return false;
    job(printer);
    return printer.printerState() != QPrinter::Error;
}

} // namespace oc
