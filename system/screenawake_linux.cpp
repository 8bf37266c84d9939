// SPDX-License-Identifier: GPL-3.0-or-later
#include "screenawake.h"
#include "systemlog.h"
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>
#include <QVariantMap>
#include <atomic>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

namespace oc {

namespace {

const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
/// The portal's flag for "the session must not go idle".
constexpr uint portalIdle = 8;
/// A bus service that takes longer than this is not one to wait for.
constexpr int busTimeoutMs = 5000;

/// Suspends the X server's screen saver (and its power saving) for this
/// client; the server ends it by itself when the client goes.
bool suspendX11(xcb_connection_t* c, bool on)
{
    if (on) {
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_screensaver_id);
        if (!ext || !ext->present) return false;
        // Suspend came with version 1.1 of the extension.
        xcb_screensaver_query_version_reply_t* v =
            xcb_screensaver_query_version_reply(c, xcb_screensaver_query_version(c, 1, 1), nullptr);
        const bool suspends = v && (v->server_major_version > 1 ||
                                    (v->server_major_version == 1 && v->server_minor_version >= 1));
        free(v);
        if (!suspends) return false;
    }
    xcb_screensaver_suspend(c, on ? 1 : 0);
    return xcb_flush(c) > 0;
}

} // namespace

class ScreenAwake::Hold : public QObject {
  public:
    explicit Hold(const AwakeRequest& request) : m_request(request)
    {
        // When the program ends, its bus and X connections go with it and
        // the desktop forgets the inhibit by itself; the connections may be
        // gone before this hold, so nothing is sent on them then.
        if (QCoreApplication* app = QCoreApplication::instance())
            connect(app, &QCoreApplication::aboutToQuit, this, [this] {
                m_request.x11Connection = nullptr;
                m_quitting = true;
            });
        if (QDBusConnection::sessionBus().isConnected())
            askScreenSaver();
        else
            tryX11();
    }

    AwakeBy by() const { return m_by; }

    /// The show has ended. Gives the screen back now, or once an awaited
    /// answer has come, and then goes (later: it may be inside a call of its
    /// own watcher).
    void release()
    {
        m_released = true;
        if (m_by != AwakeBy::Asking) {
            giveBack();
            deleteLater();
        }
    }

  private:
    void askScreenSaver()
    {
        QDBusMessage call = QDBusMessage::createMethodCall(screenSaverService, screenSaverPath,
                                                           screenSaverService, "Inhibit");
        call << m_request.application << m_request.reason;
        await(call, [this](const QDBusMessage& reply) {
            if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1 &&
                reply.arguments().at(0).canConvert<uint>()) {
                m_cookie = reply.arguments().at(0).toUInt();
                settle(AwakeBy::ScreenSaver);
                return;
            }
            qCInfo(lcSystem) << "screen saver service:" << reply.errorName()
                             << reply.errorMessage();
            if (!m_released)
                askPortal();
            else
                settle(AwakeBy::Nothing);
        });
    }

    void askPortal()
    {
        static std::atomic<unsigned> tokens{0};
        QDBusMessage call = QDBusMessage::createMethodCall(
            portalService, portalPath, "org.freedesktop.portal.Inhibit", "Inhibit");
        const QVariantMap options{
            {"handle_token", QStringLiteral("ocawake%1").arg(++tokens)},
            {"reason", m_request.reason},
        };
        call << m_request.portalWindow << portalIdle << options;
        await(call, [this](const QDBusMessage& reply) {
            if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1) {
                const auto handle = qvariant_cast<QDBusObjectPath>(reply.arguments().at(0));
                if (!handle.path().isEmpty()) {
                    m_portalRequest = handle.path();
                    settle(AwakeBy::Portal);
                    return;
                }
            }
            qCInfo(lcSystem) << "desktop portal:" << reply.errorName() << reply.errorMessage();
            if (!m_released)
                tryX11();
            else
                settle(AwakeBy::Nothing);
        });
    }

    void tryX11()
    {
        auto* c = static_cast<xcb_connection_t*>(m_request.x11Connection);
        settle(c && !xcb_connection_has_error(c) && suspendX11(c, true) ? AwakeBy::X11
                                                                        : AwakeBy::Nothing);
    }

    /// Sends call and hands its answer (a reply or an error) to then.
    template <typename Then> void await(const QDBusMessage& call, Then then)
    {
        m_by = AwakeBy::Asking;
        auto* watcher = new QDBusPendingCallWatcher(
            QDBusConnection::sessionBus().asyncCall(call, busTimeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [watcher, then](QDBusPendingCallWatcher*) {
                    watcher->deleteLater();
                    then(watcher->reply());
                });
    }

    void settle(AwakeBy by)
    {
        m_by = by;
        static const char* const names[] = {"asking", "the screen saver service",
                                            "the desktop portal", "the X screen saver", "nothing"};
        qCInfo(lcSystem) << "screen kept awake by" << names[int(by)];
        if (m_released) release();
    }

    void giveBack()
    {
        switch (m_by) {
        case AwakeBy::ScreenSaver:
            if (!m_quitting) {
                QDBusMessage call = QDBusMessage::createMethodCall(
                    screenSaverService, screenSaverPath, screenSaverService, "UnInhibit");
                call << m_cookie;
                QDBusConnection::sessionBus().send(call);
            }
            break;
        case AwakeBy::Portal:
            if (!m_quitting)
                QDBusConnection::sessionBus().send(QDBusMessage::createMethodCall(
                    portalService, m_portalRequest, "org.freedesktop.portal.Request", "Close"));
            break;
        case AwakeBy::X11:
            if (auto* c = static_cast<xcb_connection_t*>(m_request.x11Connection);
                c && !xcb_connection_has_error(c))
                suspendX11(c, false);
            break;
        case AwakeBy::Asking:
        case AwakeBy::Nothing:
            break;
        }
        m_by = AwakeBy::Nothing;
    }

    AwakeRequest m_request;
    AwakeBy m_by = AwakeBy::Nothing;
    bool m_released = false;
    bool m_quitting = false;
    uint m_cookie = 0;
    QString m_portalRequest;
};

ScreenAwake::ScreenAwake(const AwakeRequest& request) : m_hold(new Hold(request)) {}

ScreenAwake::~ScreenAwake()
{
    m_hold->release();
}

AwakeBy ScreenAwake::by() const
{
    return m_hold->by();
}

} // namespace oc
