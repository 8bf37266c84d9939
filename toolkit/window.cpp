// SPDX-License-Identifier: GPL-3.0-or-later
#include "window.h"
#include "controls.h"
#include "folderlisting.h"
#include "program.h"
#include "services.h"
#include "twips.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <utility>

namespace oc {

namespace {
QList<Window*>& registry()
{
    static QList<Window*> list;
    return list;
}
// The window whose activate step ran last: the program's active window.
QPointer<Window> g_activeWindow;
} // namespace

Window::Window(QWidget* parent) : QMainWindow(parent), m_client(new QWidget(this))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setCentralWidget(m_client);
    setFont(classicWindowFont());
}

Window::~Window()
{
    registry().removeAll(this);
}

void Window::setFixedBorder(FixedBorder border)
{
    // CustomizeWindowHint: exactly these buttons, none added by Qt or the
    // window manager's defaults.
    setWindowFlags((border == FixedBorder::Dialog ? Qt::Dialog : Qt::Window) |
                   Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
}

void Window::setClientSizeTwips(double width, double height, bool fixed)
{
    const QSize s = twipsSize(width, height);
    m_client->setMinimumSize(fixed ? s : QSize(0, 0));
    if (fixed) m_client->setMaximumSize(s);
    const int menuH =
        menuBar() && !menuBar()->actions().isEmpty() ? menuBar()->sizeHint().height() : 0;
    resize(s.width(), s.height() + menuH);
    if (fixed) setFixedSize(s.width(), s.height() + menuH);
}

double Window::LeftTwips() const
{
    return pxToTwips(frameGeometry().x());
}
double Window::TopTwips() const
{
    return pxToTwips(frameGeometry().y());
}
double Window::WidthTwips() const
{
    return pxToTwips(frameGeometry().width());
}
double Window::HeightTwips() const
{
    return pxToTwips(frameGeometry().height());
}

void Window::Show()
{
    // The lists of a window shown for the first time read their folder then,
    // and lists on the same folder read it once.
    const SharedFolderReads share;
    if (m_loading) m_hiddenDuringLoad = false;
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (m_firstMaximized) {
            // Without a window manager nobody maximises for us: take the
            // available screen first, then ask for the maximised state. That
            // makes the screen its normal geometry too, as far as a window
            // manager knows, so the window's own size is kept for later.
            m_normalSize = size();
            if (QScreen* s = QGuiApplication::primaryScreen()) setGeometry(s->availableGeometry());
            showMaximized();
        } else {
            if (QScreen* s = QGuiApplication::primaryScreen()) {
                const QRect avail = s->availableGeometry();
                QRect g = frameGeometry();
                g.moveCenter(avail.center());
                move(g.topLeft());
            }
            show();
        }
    } else {
        show();
    }
    raise();
    activateWindow();
}

void Window::Hide()
{
    if (m_loading) m_hiddenDuringLoad = true;
    // Shown again, it becomes the active window anew.
    if (g_activeWindow == this) g_activeWindow = nullptr;
    hide();
}

void Window::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || !m_normalSize.isValid()) return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(e);
    if (!(change->oldState() & Qt::WindowMaximized) || windowState() != Qt::WindowNoState) return;
    // Left the maximised state for the first time: the window manager gave
    // back the whole screen, title bar above its edge. Take the window's own
    // size, centred on the screen, as any normal first show does.
    const QSize own = m_normalSize;
    m_normalSize = QSize();
    resize(own);
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QSize frame = own + (frameGeometry().size() - geometry().size());
        QRect g(QPoint(0, 0), frame);
        g.moveCenter(s->availableGeometry().center());
        move(g.topLeft());
    }
}

void Window::closeEvent(QCloseEvent* e)
{
    // The registry decides: the window may refuse, or unload (and go).
    e->ignore();
    Windows::unload(this, UnloadReason::User);
}

bool Window::event(QEvent* e)
{
    // The step answers a change of the program's active window. Coming back
    // from another program, or from one of our message boxes, finds the same
    // window active and runs nothing: the window is as the user left it.
    if (e->type() == QEvent::WindowActivate && g_activeWindow != this) {
        g_activeWindow = this;
        ActivateStep();
    }
    if (e->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        // The children are drawn and the whole window flushed after this
        // event, within the same repaint: queued, the work comes after both.
        for (std::function<void()>& then : std::exchange(m_afterPaint, {}))
            QTimer::singleShot(0, this, std::move(then));
    }
    return QMainWindow::event(e);
}

void Window::afterFirstPaint(std::function<void()> then)
{
    if (m_painted)
        QTimer::singleShot(0, this, std::move(then));
    else
        m_afterPaint.push_back(std::move(then));
}

const QList<Window*>& Windows::loaded()
{
    return registry();
}

bool Windows::programEndedFlag()
{
    return programEnded();
}

void Windows::load(Window* w)
{
    registry().append(w);
    w->m_loading = true;
    w->LoadStep();
    w->m_loading = false;
}

bool Windows::unload(Window* w, UnloadReason reason)
{
    if (!registry().contains(w)) return true;
    if (!w->QueryUnload(reason) || programEnded()) return false;
    if (!registry().contains(w)) return true; // its own step unloaded it
    w->UnloadStep();
    if (programEnded()) return false;
    registry().removeAll(w);
    w->hide();
    w->deleteLater();
    if (registry().isEmpty()) {
        if (const auto& lastGone = services().lastWindowGone)
            lastGone();
        else
            QCoreApplication::exit(0);
    }
    return true;
}

void Windows::destroyAll()
{
    const QList<Window*> all = registry();
    registry().clear();
    for (Window* w : all)
        delete w;
}

} // namespace oc
