// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture show is watched, not worked: nobody touches a key while it runs,
// and the desktop would blank the screen and lock the session after its idle
// time. While a show runs the program asks the desktop to keep the screen
// awake, in the first of the ways the session offers: its screen saver
// service on the session bus, the desktop portal (a sandbox sees only that),
// or the X server's own screen saver. A desktop that offers none of them
// shows the show all the same.

#include <QString>

namespace oc {

/// What a hold asks the desktop for.
struct AwakeRequest {
    /// The program's name, as the desktop lists who keeps the screen awake.
    QString application;
    /// Why, in words a user reads in that list.
    QString reason;
    /// The program's own connection to its X server (an xcb_connection_t),
    /// or null when it runs on none. Used only where no session bus service
    /// answers.
    void* x11Connection = nullptr;
    /// The window that shows, as the portal names windows ("x11:<hex id>"),
    /// or empty.
    QString portalWindow;
};

/// How a hold keeps the screen awake.
enum class AwakeBy {
    Asking,      ///< the answer of a bus service is awaited
    ScreenSaver, ///< org.freedesktop.ScreenSaver's Inhibit
    Portal,      ///< the desktop portal's Inhibit (idle)
    X11,         ///< the X screen saver extension's suspend
    Nothing,     ///< nothing the session offers took the request
};

/// Keeps the screen awake from its making until its end. The bus is asked
/// without waiting: the show starts at once, and a hold that ends before
/// the answer came gives the answer back as soon as it comes.
class ScreenAwake {
  public:
    explicit ScreenAwake(const AwakeRequest& request);
    ~ScreenAwake();
    ScreenAwake(const ScreenAwake&) = delete;
    ScreenAwake& operator=(const ScreenAwake&) = delete;

    AwakeBy by() const;

    class Hold;

  private:
    /// Lives on after this while an answer is due.
    Hold* m_hold;
};

} // namespace oc
