// SPDX-License-Identifier: GPL-3.0-or-later
#include "displays.h"
#include <QByteArray>
#include <QList>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace oc {

DisplayAnswer probeWayland(const QProcessEnvironment& env)
{
    DisplayAnswer answer;
    // A compositor that started the program hands it a connected socket.
    if (!env.value("WAYLAND_SOCKET").isEmpty()) {
        answer.name = "WAYLAND_SOCKET=" + env.value("WAYLAND_SOCKET");
        // No connection is tried here: the empty fault makes answers() true, and WAYLAND_DISPLAY
        // is not looked at.
        return answer;
    }
    answer.name = env.value("WAYLAND_DISPLAY");
    if (answer.name.isEmpty() && env.value("XDG_SESSION_TYPE") == "wayland")
        answer.name = QStringLiteral("wayland-0");
    // No name and no fault: nothing was named, so answers() is false without an error to report.
    if (answer.name.isEmpty()) return answer;
    QString path = answer.name;
    if (!path.startsWith('/')) {
        const QString runtime = env.value("XDG_RUNTIME_DIR");
        if (runtime.isEmpty()) {
            answer.fault = QStringLiteral("XDG_RUNTIME_DIR, the folder of its socket, is unset");
            return answer;
        }
        // "wayland-0" with a runtime folder of "/run/user/1000" becomes
        // "/run/user/1000/wayland-0"; an absolute name is used as it stands.
        path = runtime + "/" + path;
    }
    const QByteArray file = path.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path exactly as long as sun_path is refused too, because one byte must remain for the
    // closing zero. The copy below does not write that zero; it comes from the zeroed address.
    if (file.size() >= qsizetype(sizeof address.sun_path)) {
        answer.fault = "its socket path " + path + " is too long";
        return answer;
    }
    std::memcpy(address.sun_path, file.constData(), file.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        answer.fault = QString::fromLocal8Bit(std::strerror(errno));
        return answer;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // Saved at once, since building the messages may make calls that change errno.
        const int error = errno;
        if (error == ENOENT)
            answer.fault = "there is no socket " + path;
        else if (error == ECONNREFUSED)
            answer.fault = "no compositor listens on " + path;
        else
            answer.fault = path + ": " + QString::fromLocal8Bit(std::strerror(error));
    }
    ::close(fd);
    return answer;
}

namespace {
// Connections that answered: probeX11 adds them, and they stay open until releaseDisplayProbes.
QList<xcb_connection_t*> g_kept;
}

DisplayAnswer probeX11(const QString& xDisplay)
{
    DisplayAnswer answer;
    answer.name = xDisplay;
    if (xDisplay.isEmpty()) return answer;
    int screen = 0;
    // xcb_connect returns a connection object even on failure, so the outcome has to be asked of
    // it, and a failed one must still be given to xcb_disconnect.
    xcb_connection_t* connection = xcb_connect(xDisplay.toLocal8Bit().constData(), &screen);
    switch (xcb_connection_has_error(connection)) {
    case 0:
        break;
    case XCB_CONN_CLOSED_PARSE_ERR:
        answer.fault = QStringLiteral("is not the name of a display");
        break;
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        answer.fault = QStringLiteral("has no such screen");
        break;
    default:
        // No such host, no server on it, or one that refused us.
        answer.fault = QStringLiteral("does not answer");
        break;
    }
    if (answer.fault.isEmpty())
        g_kept.append(connection);
    else
        xcb_disconnect(connection);
    return answer;
}

void releaseDisplayProbes()
{
    for (xcb_connection_t* connection : g_kept)
        xcb_disconnect(connection);
    // Emptied so that a second call does not disconnect the same connections again.
    g_kept.clear();
}

} // namespace oc
