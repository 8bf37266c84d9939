// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programs' command line, read in two steps around the application
// object: --help and --version, and the check for a display, come before it,
// because making a QApplication without a display aborts the process; the
// rest is read after Qt has taken its own options (-platform, -display, ...).

#include <QByteArrayList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace oc {

struct CommandLineSyntax {
    QString command;     ///< "ocellan": the name in messages
    QString title;       ///< "Ocellan": the name --version prints
    QString version;     ///< "1.0.0"
    QString description; ///< the line under the usage in --help
    QString pathsName;   ///< the positional argument's name; empty: none taken
    QString pathsHelp;
};

/// True when Qt would need an X11 or Wayland display and none is named: the
/// platform (the -platform argument, else QT_QPA_PLATFORM) is the default or
/// only xcb / wayland, and neither DISPLAY, WAYLAND_DISPLAY nor a -display
/// argument says where to connect.
bool displayMissing(const QStringList& arguments, const QProcessEnvironment& env);

class CommandLine {
  public:
    explicit CommandLine(CommandLineSyntax syntax);

    /// Before the application object exists. Returns false when the program
    /// is to end now with *exitStatus: after printing the help or the version
    /// (0), or one line on stderr when no display can be opened (1). When it
    /// returns true, a platform plugin that fails to start in the application
    /// object's making ends the program the same way (see displaystart.h).
    bool preflight(int argc, char** argv, int* exitStatus) const;
    /// After the application object has taken Qt's own options (and opened
    /// its display, which ends what preflight began): what is left must be ours. Returns false,
    /// having said why on stderr, when it is not.
    bool parse(const QStringList& arguments);
    /// The same from the application's own argc and argv (Qt's options taken
    /// out), keeping each path's bytes as they were given.
    bool parse(int argc, char** argv);
    /// The positional arguments, in order.
    const QStringList& paths() const { return m_paths; }
    /// The positional arguments as given: a file's name is bytes, and one
    /// that is not UTF-8 would name another file once decoded and encoded.
    const QByteArrayList& pathBytes() const { return m_pathBytes; }

  private:
    CommandLineSyntax m_syntax;
    QStringList m_paths;
    QByteArrayList m_pathBytes;
};

} // namespace oc
