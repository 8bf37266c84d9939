// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader's user waits for: filling a list with the
// accessibility bridge on, against the same fill with it off, each in a
// fresh program of its own, interleaved, medians of the runs:
//  1. Picturade's Add All of 1,000 files, from the click until the last
//     entry is listed;
//  2. Ocellan's Dir1 set to a folder of 10,000 files, until File1 has
//     painted its names;
//  3. LoadThumbs of 1,000 pictures (thumbnails cached), until the last row
//     is drawn.
// The bridge needs a display and a session bus:
//   dbus-run-session -- xvfb-run -a build/bench/bench_a11y [--quick]
#include "benchsupport.h"
#include "dirlist.h"
#include "filelist.h"
#include "form1.h"
#include "main.h"
#include "program.h"
#include "thumbbrowse.h"
#include "window.h"
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

namespace {

double millis(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

void makeProgramFolder(const QString& dir)
{
    QDir().mkpath(dir + "/images");
    QImage lab(64, 48, QImage::Format_RGB32);
    lab.fill(Qt::darkCyan);
    lab.save(dir + "/images/Lab.jpg");
}

void makeFiles(const QString& dir, int n, bool pictures)
{
    QDir().mkpath(dir);
    QImage small(32, 24, QImage::Format_RGB32);
    small.fill(Qt::darkYellow);
    QByteArray jpeg;
    if (pictures) {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        small.save(&buffer, "JPG");
    }
    for (int i = 0; i < n; ++i) {
        QFile f(dir + QString("/IMG_%1.jpg").arg(i));
        if (f.open(QIODevice::WriteOnly)) f.write(jpeg);
    }
}

struct Fill {
    double ms = -1;
    int rows = -1;
};

// One measured fill in this process, with the rows it ended with.
Fill child(const QString& what, const QString& dir, const QString& program)
{
    oc::setProgramFolder(program);
    QElapsedTimer t;
    Fill fill;
    double& ms = fill.ms;
    if (what == "addall") {
        oc::setProgramTitle("Picturade");
        Form1* f = oc::Windows::startUp<Form1>();
        f->findChild<oc::DirList*>("Dir1")->setPath(dir);
        auto* list = f->findChild<QListWidget*>("List1");
        QCoreApplication::processEvents();
        t.start();
        f->findChild<QPushButton*>("Command6")->click();
        list->scrollToBottom();
        QCoreApplication::processEvents();
        list->viewport()->repaint();
        ms = millis(t);
        fill.rows = list->count();
    } else if (what == "dirfile") {
        oc::setProgramTitle("Ocellan");
        Main* m = oc::Windows::startUp<Main>();
        auto* file1 = m->findChild<oc::FileList*>("File1");
        QCoreApplication::processEvents();
        t.start();
        m->findChild<oc::DirList*>("Dir1")->setPath(dir);
        QCoreApplication::processEvents();
        file1->viewport()->repaint();
        ms = millis(t);
        fill.rows = file1->ListCount();
    } else if (what == "thumbs") {
        oc::setProgramTitle("Ocellan");
        Main* m = oc::Windows::startUp<Main>();
        m->findChild<oc::DirList*>("Dir1")->setPath(dir);
        QCoreApplication::processEvents();
        t.start();
        m->findChild<QAction*>("mnuThumbs")->trigger();
        QCoreApplication::processEvents();
        ms = millis(t);
        fill.rows = m->findChild<oc::ThumbBrowse*>()->upperBound();
    }
    oc::Windows::destroyAll();
    return fill;
}

// A run that ends with other than `rows` rows measured another fill: -1.
double runChild(const QString& what, const QString& dir, const QString& program, bool bridge,
                const QString& cache, int rows)
{
    // Every run starts from no settings: a playlist stored by the run
    // before would be restored and grow with each run.
    const QString config = cache + "/config";
    QDir(config).removeRecursively();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    env.remove("QT_ACCESSIBILITY");
    if (bridge) {
        env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        env.insert("QT_ACCESSIBILITY", "1");
    }
    env.insert("XDG_CACHE_HOME", cache);
    env.insert("XDG_CONFIG_HOME", config);
    env.insert("QT_QPA_PLATFORM", "xcb");
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {"--child", what, dir, program});
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
        std::fprintf(stderr, "bench_a11y: the %s run failed: %s\n", qPrintable(what),
                     p.readAllStandardError().constData());
        return -1;
    }
    const QByteArray out = p.readAllStandardOutput();
    if (bridge != out.contains("bridge on")) {
        std::fprintf(stderr, "bench_a11y: the bridge was not %s\n", bridge ? "on" : "off");
        return -1;
    }
    const QList<QByteArray> lines = out.trimmed().split('\n');
    bool ok = false;
    const double ms = lines.isEmpty() ? -1 : lines.last().toDouble(&ok);
    if (!ok) return -1;
    const QByteArray filled = "rows " + QByteArray::number(rows) + "\n";
    if (!out.contains(filled)) {
        std::fprintf(stderr, "bench_a11y: the %s run did not end with %d rows: %s\n",
                     qPrintable(what), rows, out.constData());
        return -1;
    }
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 5 && std::strcmp(argv[1], "--child") == 0) {
        QApplication app(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        const Fill fill = child(argv[2], argv[3], argv[4]);
        std::printf("bridge %s\nrows %d\n%.3f\n", QAccessible::isActive() ? "on" : "off", fill.rows,
                    fill.ms);
        return 0;
    }
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY") ||
        qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        std::fprintf(stderr,
                     "bench_a11y: needs a display and a session bus:\n"
                     "  dbus-run-session -- xvfb-run -a %s\n",
                     argv[0]);
        return 1;
    }
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    // A screen reader listens to what the programs announce: without one the
    // bridge sends little.
    QProcess listener;
    listener.start("/usr/bin/python3",
                   {"-c", "import pyatspi, sys\n"
                          "def heard(e): pass\n"
                          "pyatspi.Registry.registerEventListener(heard, 'object', "
                          "'focus', 'window')\n"
                          "print('listening', flush=True)\n"
                          "pyatspi.Registry.start()\n"});
    if (!listener.waitForReadyRead(20000) ||
        !listener.readAllStandardOutput().contains("listening")) {
        std::fprintf(stderr, "bench_a11y: no listener (python3-pyatspi): %s\n",
                     listener.readAllStandardError().constData());
        return 1;
    }
    const int reps = quick ? 3 : 7;
    QTemporaryDir root;
    const QString program = root.path() + "/program";
    makeProgramFolder(program);
    struct Case {
        const char* what;
        const char* title;
        int files;
        bool pictures;
    };
    const Case cases[] = {
        {"addall", "Add All of 1,000 files", 1000, false},
        {"dirfile", "Dir1 to File1 at 10,000 files", 10000, false},
        {"thumbs", "LoadThumbs of 1,000 rows", 1000, true},
    };
    std::printf("Filling lists with the accessibility bridge on, against off\n"
                "(medians of %d interleaved runs, each a fresh program under the display):\n",
                reps);
    for (const Case& c : cases) {
        const QString dir = root.path() + "/" + c.what;
        makeFiles(dir, c.files, c.pictures);
        const QString cache = root.path() + "/cache-" + c.what;
        // The thumbnails made once, before any run is timed.
        runChild(c.what, dir, program, false, cache, c.files);
        std::vector<double> off, on;
        for (int rep = 0; rep < reps; ++rep) {
            off.push_back(runChild(c.what, dir, program, false, cache, c.files));
            on.push_back(runChild(c.what, dir, program, true, cache, c.files));
        }
        for (const std::vector<double>* runs : {&off, &on})
            for (double ms : *runs)
                if (ms < 0) {
                    std::fprintf(stderr, "bench_a11y: %s: a run failed\n", c.title);
                    return 1;
                }
        const double a = bench::median(off), b = bench::median(on);
        std::printf("  %-32s off %8.1f ms, on %8.1f ms, ratio %.2f (aim <= 1.5)\n", c.title, a, b,
                    a > 0 ? b / a : 0.0);
    }
    listener.kill();
    listener.waitForFinished();
    return 0;
}
