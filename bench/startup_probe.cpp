// SPDX-License-Identifier: GPL-3.0-or-later
// A program started by the benchmarks: either a bare main window with a menu
// bar (--bare) or the start-up of Ocellan (startup_probe) or of Picturade
// (startup_probe_picturade); each quits as soon as its window is on the
// screen and painted, so the parent can time the whole start of a process.
#include "program.h"
#include "window.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QtTest>
#ifdef OC_PROBE_PICTURADE
#include "artwork.h"
#include "form1.h"
#else
#include "main.h"
#endif

namespace {
/// Notes the first paint in a window; the rest of the window is drawn in the
/// same pass, before the event loop is back.
struct FirstPaint : QObject {
    QWidget* window = nullptr;
    bool seen = false;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType() &&
            static_cast<QWidget*>(o)->window() == window)
            seen = true;
        return false;
    }
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QWidget* shown = nullptr;
    if (app.arguments().contains("--bare")) {
        auto* w = new QMainWindow;
        w->menuBar()->addMenu("&File")->addAction("&Exit");
        w->resize(800, 600);
        w->show();
        shown = w;
    } else {
#ifdef OC_PROBE_PICTURADE
        QApplication::setApplicationName("Picturade");
        oc::setProgramTitle("Picturade");
        QApplication::setWindowIcon(artwork::programIcon());
        shown = oc::Windows::startUp<Form1>();
#else
        QApplication::setApplicationName("Ocellan");
        oc::setProgramTitle("Ocellan");
        shown = oc::Windows::startUp<Main>();
#endif
    }
    FirstPaint firstPaint;
    firstPaint.window = shown;
    app.installEventFilter(&firstPaint);
    if (!QTest::qWaitForWindowExposed(shown)) return 1;
    // What the user waits for ends with the window's first drawing, which
    // paints its lists and its frame's picture with it.
    QElapsedTimer bound;
    bound.start();
    while (!firstPaint.seen && bound.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::_Exit(firstPaint.seen ? 0 : 1);
}
