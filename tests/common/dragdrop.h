// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drops delivered as the desktop delivers them, and drags out recorded: the
// offscreen platform runs no drag of its own, so what a drag would carry to
// another program is taken where it leaves the program.

#include "services.h"
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>

namespace octest {

/// Mime data holding these URLs, as a file manager's drag holds them.
inline std::unique_ptr<QMimeData> urlsData(const QList<QUrl>& urls)
{
    auto mime = std::make_unique<QMimeData>();
    mime->setUrls(urls);
    return mime;
}

inline std::unique_ptr<QMimeData> filesData(const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls.append(QUrl::fromLocalFile(p));
    return urlsData(urls);
}

/// The widget a drop at pos (in window's coordinates) reaches: the one under
/// the pointer, or the nearest parent that takes drops, as Qt picks it.
inline QWidget* dropTarget(QWidget* window, const QPoint& pos)
{
    QWidget* w = window->childAt(pos);
    if (!w) w = window;
    while (w && !w->isWindow() && !w->acceptDrops())
        w = w->parentWidget();
    return w && w->acceptDrops() ? w : nullptr;
}

/// Drags the data over pos of the window, offering a copy, a move or a link
/// (with Shift held the desktop proposes the move), and lets go there: the
/// action the target took, none when it refused (a drop refused on entering
/// is never delivered).
inline Qt::DropAction dropAt(QWidget* window, const QPoint& pos, const QMimeData& mime,
                             Qt::KeyboardModifiers held = Qt::NoModifier)
{
    QWidget* target = dropTarget(window, pos);
    if (!target) return Qt::IgnoreAction;
    const QPoint at = target->mapFrom(window, pos);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at, offered, &mime, Qt::LeftButton, held);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return Qt::IgnoreAction;
    QDragMoveEvent move(at, offered, &mime, Qt::LeftButton, held);
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted()) return Qt::IgnoreAction;
    QDropEvent drop(QPointF(at), offered, &mime, Qt::NoButton, held);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

/// Drops on the middle of a control of the window.
inline Qt::DropAction dropOn(QWidget* window, const QWidget* control, const QMimeData& mime,
                             Qt::KeyboardModifiers held = Qt::NoModifier)
{
    return dropAt(window, control->mapTo(window, control->rect().center()), mime, held);
}

/// Every drag that leaves the program while it lives: the URLs it carries
/// and the actions it offers.
class DragRecorder {
  public:
    struct Drag {
        QList<QUrl> urls;
        Qt::DropActions actions;
        QObject* source = nullptr;
    };
    DragRecorder()
    {
        oc::services().drag = [this](QDrag& drag, Qt::DropActions offered) {
            m_drags.append({drag.mimeData()->urls(), offered, drag.source()});
            return Qt::CopyAction;
        };
    }
    ~DragRecorder() { oc::services().drag = {}; }
    DragRecorder(const DragRecorder&) = delete;
    DragRecorder& operator=(const DragRecorder&) = delete;
    const QList<Drag>& drags() const { return m_drags; }

  private:
    QList<Drag> m_drags;
};

/// A mouse event sent to w as the window system would send it.
inline void mouse(QWidget* w, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
                  Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

/// Presses the button at from and moves, a pixel or two at a time as a hand
/// does, to from + by with it held (none for no move); the button stays down.
inline void pressAndMove(QWidget* w, const QPoint& from, const QPoint& by,
                         Qt::MouseButton button = Qt::LeftButton)
{
    mouse(w, QEvent::MouseButtonPress, from, button, button);
    if (by.isNull()) return;
    const int steps = std::max(1, std::max(std::abs(by.x()), std::abs(by.y())) / 2);
    for (int i = 1; i <= steps; ++i)
        mouse(w, QEvent::MouseMove, from + by * i / steps, Qt::NoButton, button);
}

} // namespace octest
