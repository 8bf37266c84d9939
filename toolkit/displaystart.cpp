// SPDX-License-Identifier: GPL-3.0-or-later
#include "displaystart.h"
#include "displays.h"
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace oc {

namespace {

// Picks the Qt platform to start on by probing the Wayland and X11 displays, then guards the start
// itself. chooseDisplay turns arguments and environment into a DisplayChoice. beginPlatformStart
// exports its platform list through QT_QPA_PLATFORM and installs a handler that queues Qt's
// messages in one process-wide PlatformStart; endPlatformStart undoes both and replays the queue.
// A fatal message between the two never returns: it is turned into one line on stderr and exit
// status 1.
bool isDisplayPlatform(const QString& name)
{
    return name == "xcb" || name.startsWith("wayland");
}

QString platformName(const QString& entry)
{
    // "offscreen:fontengine=freetype" carries options after the name.
    return entry.section(':', 0, 0).trimmed().toLower();
}

QString describeWayland(const DisplayAnswer& a, const QProcessEnvironment& env)
{
    // A display name found while WAYLAND_DISPLAY is absent is put down to XDG_SESSION_TYPE, so the
    // message points at a variable that is really set.
    const QString source = env.contains("WAYLAND_DISPLAY") ? QStringLiteral("WAYLAND_DISPLAY")
                                                           : QStringLiteral("XDG_SESSION_TYPE");
    return QString("the Wayland display \"%1\" (%2): %3").arg(a.name, source, a.fault);
}

QString describeX11(const DisplayAnswer& a, bool fromArgument)
{
    // One arg call with all three values substitutes in a single pass, so a "%1" inside a name or
    // fault stays as it is.
    return QString("the X11 display \"%1\" (%2) %3")
        .arg(a.name, fromArgument ? QStringLiteral("-display") : QStringLiteral("DISPLAY"),
             a.fault);
}

// Owns copies of the context strings: QMessageLogContext carries bare pointers that need not
// outlive the handler call.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QByteArray file;
    QByteArray function;
    int line;
    QString text;
};

struct PlatformStart {
    bool active = false;
    QString command;
    QString tried;
    QtMessageHandler previous = nullptr;
    std::vector<HeldMessage> held;
    // hadPlatform and oldPlatform mean something only while this is true.
    bool platformSet = false;
    // Tells an unset variable from one set to nothing, which qgetenv alone reports alike.
    bool hadPlatform = false;
    QByteArray oldPlatform;
};

PlatformStart& start()
{
    // A message handler is a plain function and can carry no state, so it reaches this through
    // start().
    static PlatformStart s;
    return s;
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    PlatformStart& s = start();
    if (type != QtFatalMsg) {
        s.held.push_back(
            {type, context.category, context.file, context.function, context.line, text});
        return;
    }
    // Qt is about to abort because no platform plugin started: say once what
    // was tried and which plugins are missing, as a failed start, not a crash.
    QStringList missing;
    // A match yields just the plugin's name for the "not installed" part; a message worded
    // otherwise is quoted in full further down. The fatal text itself is in neither, as it is not
    // put in held.
    static const QRegularExpression notFound(
        QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
    for (const HeldMessage& m : s.held) {
        const QRegularExpressionMatch match = notFound.match(m.text);
        if (match.hasMatch()) missing << "\"" + match.captured(1) + "\"";
    }
    QString line = s.command + ": no display could be opened: ";
    line += s.tried.isEmpty() ? QStringLiteral("no platform plugin could start")
                              : "tried " + s.tried + ", and no platform plugin could start";
    if (!missing.isEmpty()) line += " (not installed: " + missing.join(", ") + ")";
    // What the plugins said, for whoever must find out why.
    QStringList said;
    // simplified() folds line breaks into blanks, which keeps the report on one line.
    for (const HeldMessage& m : s.held)
        if (!notFound.match(m.text).hasMatch()) said << m.text.simplified();
    if (!said.isEmpty()) line += ": " + said.join("; ");
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    // _Exit runs no destructors or exit handlers and need not flush stdio, so the streams are
    // flushed first. Returning instead would let Qt abort.
    std::fflush(nullptr);
    std::_Exit(1);
}

} // namespace

QString qtOptionValue(const QStringList& arguments, const QString& name)
{
    // The last occurrence wins, as in "-platform xcb --platform=wayland", which gives "wayland". A
    // bare option at the very end has no value and leaves an earlier one standing; callers treat
    // an empty result as not given.
    QString value;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        for (const QString& dash : {QStringLiteral("-"), QStringLiteral("--")}) {
            const QString option = dash + name;
            if (a == option && i + 1 < arguments.size())
                value = arguments.at(i + 1);
            else if (a.startsWith(option + "="))
                value = a.mid(option.size() + 1);
        }
    }
    return value;
}

DisplayChoice chooseDisplay(const QStringList& arguments, const QProcessEnvironment& env)
{
    DisplayChoice choice;
    QString platforms = qtOptionValue(arguments, "platform");
    const bool fromArgument = !platforms.isEmpty();
    if (platforms.isEmpty()) platforms = env.value("QT_QPA_PLATFORM");
    QString xName = qtOptionValue(arguments, "display");
    const bool xFromArgument = !xName.isEmpty();
    if (xName.isEmpty()) xName = env.value("DISPLAY");

    QStringList names;
    // Entries without a name, such as ":size=1", are dropped; if none is left, the displays are
    // probed as though nothing had been asked for.
    for (const QString& entry : platforms.split(';', Qt::SkipEmptyParts))
        if (!platformName(entry).isEmpty()) names << platformName(entry);
    const bool userChose = !names.isEmpty();
    if (!userChose) {
        // A display that has a name is listed even if it does not answer, so that the loop below
        // can report its fault. Wayland goes in first and therefore leads the joined list.
        const DisplayAnswer wayland = probeWayland(env);
        if (!wayland.name.isEmpty()) names << "wayland";
        if (!xName.isEmpty()) names << "xcb";
    }

    QStringList answering;
    QStringList faults;
    QStringList tried;
    bool onlyDisplays = true;
    for (const QString& name : names) {
        if (!isDisplayPlatform(name)) {
            // A platform such as "offscreen" needs no display, so its presence rules out a fault
            // here: "xcb;offscreen" with a dead X server is still left for Qt to try.
            onlyDisplays = false;
            tried << "\"" + name + "\"";
            continue;
        }
        if (name == "xcb") {
            const DisplayAnswer x = probeX11(xName);
            if (x.name.isEmpty()) {
                faults << QStringLiteral("DISPLAY is unset");
            } else if (!x.answers()) {
                faults << describeX11(x, xFromArgument);
            } else {
                answering << name;
                tried << "xcb on \"" + x.name + "\"";
            }
        } else {
            const DisplayAnswer w = probeWayland(env);
            if (w.name.isEmpty()) {
                faults << QStringLiteral("WAYLAND_DISPLAY is unset");
            } else if (!w.answers()) {
                faults << describeWayland(w, env);
            } else {
                answering << name;
                tried << name + " on \"" + w.name + "\"";
            }
        }
    }
    // Say what is missing of the other kind too: the user may have meant it.
    if (!userChose) {
        if (!names.contains("xcb")) faults << QStringLiteral("DISPLAY is unset");
        if (!names.contains("wayland")) faults << QStringLiteral("WAYLAND_DISPLAY is unset");
    }
    // With neither display named, names is empty, the loop adds nothing, and the fault reads
    // "DISPLAY is unset; WAYLAND_DISPLAY is unset".
    if (onlyDisplays && answering.isEmpty()) {
        QString what = faults.join("; ");
        if (userChose)
            what = QString("%1 asks for %2; ")
                       .arg(fromArgument ? QStringLiteral("-platform")
                                         : QStringLiteral("QT_QPA_PLATFORM"),
                            platforms) +
                   what;
        choice.fault = "no display could be opened: " + what;
        return choice;
    }
    // The user's own list is not rewritten, because names has lost any options after the colon.
    if (!userChose) choice.platforms = answering.join(';');
    choice.tried = tried.join(", ");
    return choice;
}

void beginPlatformStart(const QString& command, const DisplayChoice& choice)
{
    PlatformStart& s = start();
    s.command = command;
    s.tried = choice.tried;
    s.held.clear();
    if (!choice.platforms.isEmpty()) {
        s.platformSet = true;
        // Both reads must come before qputenv, or the user's value is lost.
        s.hadPlatform = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
        s.oldPlatform = qgetenv("QT_QPA_PLATFORM");
        qputenv("QT_QPA_PLATFORM", choice.platforms.toLocal8Bit());
    }
    s.active = true;
    // Calls must pair up: a second begin before the end would save holdMessage itself as the
    // previous handler.
    s.previous = qInstallMessageHandler(holdMessage);
}

void endPlatformStart()
{
    PlatformStart& s = start();
    // Without a begin there is no previous handler to restore, so an unpaired or repeated call
    // does nothing.
    if (!s.active) return;
    s.active = false;
    // Restored before the replay, so anything logged from here on is no longer queued.
    qInstallMessageHandler(s.previous);
    releaseDisplayProbes();
    if (s.platformSet) {
        if (s.hadPlatform)
            qputenv("QT_QPA_PLATFORM", s.oldPlatform);
        else
            qunsetenv("QT_QPA_PLATFORM");
        s.platformSet = false;
    }
    for (const HeldMessage& m : s.held) {
        // Empty strings become null pointers again, the form a context uses for unknown parts. The
        // pointers lead into held, which is therefore cleared only after the loop.
        const QMessageLogContext context(m.file.isEmpty() ? nullptr : m.file.constData(), m.line,
                                         m.function.isEmpty() ? nullptr : m.function.constData(),
                                         m.category.isEmpty() ? nullptr : m.category.constData());
        s.previous(m.type, context, m.text);
    }
    s.held.clear();
}

} // namespace oc
