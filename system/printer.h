// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which printer printing goes to.

#include <memory>

class QPrinter;

namespace oc {

/// The printer printing would use now (the system's default printer, or
/// what services().printer gives), or null when there is none.
std::unique_ptr<QPrinter> currentPrinter();

} // namespace oc
