// SPDX-License-Identifier: GPL-3.0-or-later
#include "showawake.h"
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace oc {

std::unique_ptr<ScreenAwake> keepScreenAwake(const QWidget* window, const QString& reason)
{
    AwakeRequest request;
    request.application = QGuiApplication::applicationDisplayName();
    request.reason = reason;
    // The X server is asked on the program's own connection, and only when
    // the program runs on one: a Wayland session's X server for older
    // programs is not what blanks its screen.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            request.x11Connection = x11->connection();
        // A window that has no native window yet is not made one here.
        if (window && window->windowHandle() && window->windowHandle()->handle())
            request.portalWindow =
                QStringLiteral("x11:%1").arg(window->windowHandle()->winId(), 0, 16);
    }
    return std::make_unique<ScreenAwake>(request);
}

} // namespace oc
