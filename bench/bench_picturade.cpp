// SPDX-License-Identifier: GPL-3.0-or-later
// Picturade's costs that grow with the input, each against a reference
// measured in the same run:
//  1. a photo larger than the screen, decoded already reduced to fit the
//     screen whole as the show does, and (at its own size) only where the
//     screen shows it, each against decoding it whole;
//  2. the playlist store: appending entries one by one (each write reaches the
//     disk before the next), at growing list lengths, per entry;
//  3. Add All of a folder, from the click until the last entry is listed and
//     on disk, against plain appends of the same entries synced once;
//  4. start-up to the editor shown, against a bare Qt window with a menu bar,
//     from a small folder and from one of 100,000 files.
//   bench_picturade [--quick] [--startup]
#include "benchsupport.h"
#include "dirlist.h"
#include "filelist.h"
#include "form1.h"
#include "picture.h"
#include "picturepart.h"
#include "program.h"
#include "services.h"
#include "settings.h"
#include "showstore.h"
#include "window.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QListWidget>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

double millis(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

void decodeCost(const QString& dir)
{
    // 4000 x 3000 is the largest common photo size the reader still decodes
    // whole (48 MB); the screen shows 1920 x 1080 of it at its own size.
    const QString path = dir + "/photo.jpg";
    {
        QImage img(4000, 3000, QImage::Format_RGB32);
        QPainter p(&img);
        for (int i = 0; i < 40; ++i)
            p.fillRect(i * 100, 0, 100, 3000, QColor::fromHsv(i * 9, 200, 200));
        p.end();
        img.save(path, "JPG", 85);
    }
    const QRect screen(1040, 960, 1920, 1080);
    const int rounds = 5;
    double whole = 0, part = 0, fitted = 0;
    qint64 wholeBytes = 0, partBytes = 0, fittedBytes = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        QImageReader reader(path);
        const QImage all = reader.read();
        whole += millis(t);
        wholeBytes = all.sizeInBytes();
        t.restart();
        const QImage seen = oc::LoadPicturePart(path, screen);
        part += millis(t);
        partBytes = seen.sizeInBytes();
        t.restart();
        const QImage reduced = oc::LoadPicture(path, screen.size()).image();
        fitted += millis(t);
        fittedBytes = reduced.sizeInBytes();
    }
    std::printf("photo 4000x3000, screen part 1920x1080\n");
    std::printf("  whole decode     %8.1f ms  %6.1f MB  (reference)\n", whole / rounds,
                wholeBytes / 1e6);
    std::printf("  visible part     %8.1f ms  %6.1f MB  time ratio %.2f, memory ratio %.2f\n",
                part / rounds, partBytes / 1e6, part / whole, double(partBytes) / wholeBytes);
    std::printf("  fitted, reduced  %8.1f ms  %6.1f MB  time ratio %.2f, memory ratio %.2f\n",
                fitted / rounds, fittedBytes / 1e6, fitted / whole,
                double(fittedBytes) / wholeBytes);
}

void appendCost()
{
    std::printf("playlist appends (count, then entry; each write synced)\n");
    double reference = 0;
    for (int n : {50, 200, 800}) {
        QFile::remove(oc::settingsFilePath(ShowStore::Application));
        QElapsedTimer t;
        t.start();
        for (int i = 1; i <= n; ++i)
            ShowStore::appendEntry(
                i, QString("/home/someone/Pictures/holiday/IMG_%1.jpg").arg(i, 5, 10, QChar('0')));
        const double perEntry = millis(t) / n;
        if (reference == 0) reference = perEntry;
        std::printf("  %4d entries  %8.1f ms total  %6.3f ms per entry  ratio to 50 entries %.2f\n",
                    n, millis(t), perEntry, perEntry / reference);
    }
}

using bench::median;

void makeFiles(const QString& dir, int n, const char* suffix)
{
    QDir().mkpath(dir);
    for (int i = 0; i < n; ++i) {
        const QByteArray name = QFile::encodeName(dir + QString("/IMG_%1.%2").arg(i).arg(suffix));
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0) ::close(fd);
    }
}

// The floor: the same keys in the same order, through the same QSettings,
// reaching the disk once.
double plainAppendsMs(const QStringList& paths)
{
    const QString file = oc::settingsFilePath("PicturadePlain");
    QFile::remove(file);
    QElapsedTimer t;
    t.start();
    {
        QSettings s(file, QSettings::IniFormat);
        for (int i = 1; i <= paths.size(); ++i) {
            s.setValue("pictures/HowMany", QString::number(i));
            s.setValue("pictures/" + QString::number(i), paths[i - 1]);
        }
        s.sync();
    }
    return millis(t);
}

double addAllMs(const QString& dir)
{
    QFile::remove(oc::settingsFilePath(ShowStore::Application));
    Form1* f = oc::Windows::startUp<Form1>();
    f->findChild<oc::DirList*>("Dir1")->setPath(dir);
    auto* list = f->findChild<QListWidget*>("List1");
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    f->findChild<QPushButton*>("Command6")->click();
    list->scrollToBottom();
    QCoreApplication::processEvents();
    list->viewport()->repaint();
    const double ms = millis(t);
    oc::Windows::destroyAll();
    return ms;
}

void addAllCost(const QString& root, int reps)
{
    std::printf("Add All to the last entry listed and on disk, against plain appends synced once\n"
                "(medians of %d interleaved runs):\n",
                reps);
    double firstPerEntry = 0;
    for (int n : {100, 1000}) {
        const QString dir = root + QString("/add%1").arg(n);
        makeFiles(dir, n, "jpg");
        QStringList paths;
        for (int i = 0; i < n; ++i)
            paths.append(dir + QString("/IMG_%1.jpg").arg(i));
        std::vector<double> plain, ours;
        for (int rep = 0; rep < reps; ++rep) {
            plain.push_back(plainAppendsMs(paths));
            ours.push_back(addAllMs(dir));
        }
        const double p = median(plain), o = median(ours);
        const double perEntry = o / n;
        if (firstPerEntry == 0) firstPerEntry = perEntry;
        std::printf("  %5d files: plain %7.1f ms, Add All %7.1f ms, ratio %.2f (aim <= 2); "
                    "%.3f ms per entry, x%.2f of 100 files (aim: no growth)\n",
                    n, p, o, o / p, perEntry, perEntry / firstPerEntry);
    }
}

// What the editor cannot avoid in a folder it shows: reading and sorting its names.
double listingMs(const QString& dir)
{
    QElapsedTimer t;
    t.start();
    QStringList names;
    if (DIR* d = ::opendir(QFile::encodeName(dir).constData())) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') names.append(QString::fromUtf8(e->d_name));
        ::closedir(d);
    }
    std::sort(names.begin(), names.end(), oc::naturalLess);
    return millis(t);
}

void startUpCost(const QString& root, int reps)
{
    std::printf("Start-up to the editor shown, against a bare main window with a menu bar\n"
                "(each a whole process; medians of %d interleaved runs):\n",
                reps);
    const QString probe = QCoreApplication::applicationDirPath() + "/startup_probe_picturade";
    const QString many = root + "/many";
    makeFiles(many, 100000, "JPG");
    const QString small = root + "/small";
    makeFiles(small, 20, "jpg");
    auto run = [&](const QStringList& args, const QString& workDir) {
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.setWorkingDirectory(workDir);
        p.start(probe, args);
        p.waitForFinished(60000);
        if (p.exitCode() != 0) std::printf("  (probe failed)\n");
        return millis(t);
    };
    // The same listing in a process of its own, started as the probes are:
    // a fresh process pays for memory the benchmark's own heap already holds.
    auto listInChild = [&](const QString& dir) {
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {"--list-child", dir});
        p.waitForFinished(60000);
        return millis(t);
    };
    double smallStart = 0, smallChild = 0;
    for (const QString& dir : {small, many}) {
        std::vector<double> bare, picturade, listing, child;
        for (int i = 0; i < reps; ++i) {
            bare.push_back(run({"--bare"}, dir));
            picturade.push_back(run({}, dir));
            listing.push_back(listingMs(dir));
            child.push_back(listInChild(dir));
        }
        std::printf(
            "  from a folder of %6lld files: bare %6.1f ms, Picturade %6.1f ms, ratio %.2f\n",
            qlonglong(QDir(dir).count()) - 2, median(bare), median(picturade),
            median(picturade) / median(bare));
        if (smallStart == 0) {
            smallStart = median(picturade);
            smallChild = median(child);
        } else {
            const double growth = median(picturade) - smallStart;
            std::printf("  growth over the small folder %.1f ms, against the listing alone "
                        "(readdir plus natural sort) %.1f ms: ratio %.2f\n",
                        growth, median(listing), growth / median(listing));
            std::printf("  the same listing's growth in a fresh process of its own %.1f ms: "
                        "ratio %.2f\n",
                        median(child) - smallChild, growth / (median(child) - smallChild));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--list-child") == 0) {
        listingMs(QString::fromLocal8Bit(argv[2]));
        std::_Exit(0);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    // Before the application reads it, and for the probes it starts.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/config"));
    QApplication app(argc, argv);
    QApplication::setApplicationName("Picturade");
    oc::setProgramTitle("Picturade");
    oc::services().endProgram = [](int) {};
    const bool quick = app.arguments().contains("--quick");
    startUpCost(dir.path(), quick ? 3 : 11);
    // --startup: the start-up alone.
    if (app.arguments().contains("--startup")) return 0;
    addAllCost(dir.path(), quick ? 3 : 7);
    decodeCost(dir.path());
    appendCost();
    return 0;
}
