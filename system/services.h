// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the programs ask of the world outside them, gathered in one object so
// that a test can answer in the world's stead and one call puts it all back.
// A part left empty is the real thing.

#include "registry.h"
#include "volumes.h"
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QDrag;
class QPrinter;

namespace oc {

/// A question or notice for the user, as a message box would put it.
struct MessageBoxCall {
    QString text;
    int buttons = 0;
    QString title; ///< the title as shown (program title when none was given)
};

struct Services {
    /// The drives (real: the mounted volumes, see volumes.h).
    std::function<QList<Volume>()> volumes;
    /// Where printing goes; a null printer is no printer at all (real: the
    /// system's default printer).
    std::function<std::unique_ptr<QPrinter>()> printer;
    /// The registry's answers (real: SystemRegistry).
    std::shared_ptr<const RegistryBackend> registry;
    /// Answers a message box instead of showing it: the button's result.
    std::function<int(const MessageBoxCall&)> messageBox;
    /// Records the program's end and returns (real: the process ends).
    std::function<void(int exitCode)> endProgram;
    /// Runs when the last window has gone (real: the event loop ends).
    std::function<void()> lastWindowGone;
    /// Carries a drag out, offering those actions, to whatever takes it and
    /// answers the action taken (real: the desktop's drag and drop, QDrag::exec).
    std::function<Qt::DropAction(QDrag& drag, Qt::DropActions offered)> drag;
};

/// The one set of services the process uses.
Services& services();
/// Every part back to the real one.
void resetServices();

} // namespace oc
