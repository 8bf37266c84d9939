// SPDX-License-Identifier: GPL-3.0-or-later
#include "printer.h"
#include "services.h"
#include <QPrinter>
#include <QPrinterInfo>

namespace oc {

namespace {
// Picks the printer for a job: a replacement set in services() decides alone, even when it gives
// null; otherwise the system default is looked up afresh.
std::unique_ptr<QPrinter> systemDefaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}
} // namespace

std::unique_ptr<QPrinter> currentPrinter()
{
    const auto& replaced = services().printer;
    return replaced ? replaced() : systemDefaultPrinter();
}

} // namespace oc
