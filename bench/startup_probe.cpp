// SPDX-License-Identifier: GPL-3.0-or-later
// A program started by bench_viewer: either a bare main window with a menu bar
// (--bare) or Ocellan's own start-up; each quits as soon as its window is on
// the screen, so the parent can time the whole start of a process.
#include "main.h"
#include "program.h"
#include "window.h"
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QtTest>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ocellan");
    QApplication::setQuitOnLastWindowClosed(false);
    QWidget* shown = nullptr;
    if (app.arguments().contains("--bare")) {
        auto* w = new QMainWindow;
        w->menuBar()->addMenu("&File")->addAction("&Exit");
        w->resize(800, 600);
        w->show();
        shown = w;
    } else {
        oc::setProgramTitle("Ocellan");
        shown = oc::Windows::startUp<Main>();
    }
    if (!QTest::qWaitForWindowExposed(shown)) return 1;
    std::_Exit(0);
}
