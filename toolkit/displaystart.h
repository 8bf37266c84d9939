// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening the window system without Qt's abort: which platform to start on,
// decided before the application object exists, and one line and exit 1 when
// no platform plugin can start.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace oc {

/// The value of one of Qt's own options ("-platform xcb", "--platform=xcb").
QString qtOptionValue(const QStringList& arguments, const QString& name);

struct DisplayChoice {
    /// Why no display can be opened, naming what was tried; empty when one can.
    QString fault;
    /// The platforms to try in turn ("wayland;xcb") when the user named none;
    /// empty: Qt's own choice stands (the user's, or a platform without display).
    QString platforms;
    /// What will be tried, for the line said if no plugin starts after all.
    QString tried;
};

/// Settles the display for the program's arguments and environment: the
/// user's platform (-platform, else QT_QPA_PLATFORM) as given, otherwise the
/// Wayland compositor, then the X server, of those that answer.
DisplayChoice chooseDisplay(const QStringList& arguments, const QProcessEnvironment& env);

/// Until endPlatformStart, Qt's messages are held back, and a platform
/// plugin that cannot start ends the process with one line on stderr
/// ("command: no display could be opened: ...") and exit status 1. Sets
/// QT_QPA_PLATFORM to choice.platforms when given.
void beginPlatformStart(const QString& command, const DisplayChoice& choice);
/// Gives Qt's held messages to the previous handler and puts the
/// environment back as the user had it (child processes inherit it).
void endPlatformStart();

} // namespace oc
