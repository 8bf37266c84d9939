// SPDX-License-Identifier: GPL-3.0-or-later
// A program started by the benchmarks: either a bare main window with a menu
// bar (--bare) or the start-up of Ocellan (startup_probe) or of Picturade
// (startup_probe_picturade); each quits as soon as its window is on the
// screen, so the parent can time the whole start of a process.
#include "program.h"
#include "window.h"
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QtTest>
#ifdef OC_PROBE_PICTURADE
#include "artwork.h"
#include "form1.h"
#else
#include "main.h"
#endif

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
    if (!QTest::qWaitForWindowExposed(shown)) return 1;
    std::_Exit(0);
}
