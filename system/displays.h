// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the window systems the environment names can be reached. Asked
// before the application object exists, because Qt aborts the process when
// its platform plugin finds no display.

#include <QProcessEnvironment>
#include <QString>

namespace oc {

struct DisplayAnswer {
    QString name;  ///< the display as the environment names it; empty: none named
    QString fault; ///< why it cannot be opened, in words; empty when it answered
    bool answers() const { return !name.isEmpty() && fault.isEmpty(); }
};

/// The Wayland compositor of WAYLAND_DISPLAY (a socket name under
/// XDG_RUNTIME_DIR, or an absolute path): "wayland-0" when only
/// XDG_SESSION_TYPE says the session is Wayland's, nothing named otherwise.
/// Connects to its socket and leaves at once.
DisplayAnswer probeWayland(const QProcessEnvironment& env);
/// The X server of xDisplay (":0", "host:1.0"). A server that answers is
/// kept connected until releaseDisplayProbes: an X server left by its last
/// client resets itself, and would turn away the program's own connection
/// that comes a moment later.
DisplayAnswer probeX11(const QString& xDisplay);
/// Closes what probeX11 kept open (once the program has its own connection).
void releaseDisplayProbes();

} // namespace oc
