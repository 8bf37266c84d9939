// SPDX-License-Identifier: GPL-3.0-or-later
// How fast LoadThumbs fills the main window's strip from camera-sized photos,
// with the shared thumbnail cache empty (cold) and filled (warm), against an
// in-process, single-thread scaled decode of the same files measured in the
// same run; then what 100 to 40,000 small rows cost per row, cold and warm,
// against the same work on every core, in memory and in a wheel step's
// repaint.
//
//   bench_thumbstrip [PHOTOS] [--keep FOLDER] [--rows-only]
//
// PHOTOS 4000 x 3000 JPEGs of each kind, smooth and noisy (default 200).
// --keep writes the photos into FOLDER once and reuses them on later runs
// (for instance under taskset -c 0,1, where writing them is slow).
// --rows-only leaves the camera-sized photos out.
// Times are medians of interleaved rounds. The row counts run in child
// processes of their own, so that each peak memory is that run's alone.

#include "benchsupport.h"
#include "decodeahead.h"
#include "events.h"
#include "filelist.h"
#include "main.h"
#include "picture.h"
#include "pngfast.h"
#include "program.h"
#include "services.h"
#include "threadpriority.h"
#include "thumbbrowse.h"
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QWheelEvent>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <sched.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

QTextStream out(stdout);

/// A picture with the texture of a photo: gradients and shapes, with a
/// little sensor noise (smooth) or a lot of it (noisy, as a dim indoor shot).
QImage photoLike(int w, int h, unsigned seed, int noiseAmplitude)
{
    QImage img(w, h, QImage::Format_RGB32);
    std::uint32_t rnd = seed * 2654435761u + 1;
    const double fx = 0.002 + (seed % 7) * 0.0007, fy = 0.003 + (seed % 5) * 0.0005;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const double cy = std::cos(y * fy * 6.28);
        for (int x = 0; x < w; ++x) {
            rnd = rnd * 1664525u + 1013904223u;
            const int noise = int((rnd >> 16) % unsigned(2 * noiseAmplitude + 1)) - noiseAmplitude;
            const double wave = std::sin(x * fx * 6.28) * cy;
            const int r = int(128 + 90 * wave) + x * 40 / w + noise;
            const int g = int(110 + 60 * wave) + y * 20 / h + noise;
            const int b = int(100 - 80 * wave) + y * 30 / h - noise;
            line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return img;
}

void writePhotos(const QString& folder, int count, QSize size, int noise)
{
    QDir().mkpath(folder);
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    const unsigned n = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned t = 0; t < n; ++t)
        workers.emplace_back([&] {
            for (int i = next++; i < count; i = next++) {
                const QString path =
                    QString("%1/photo%2.jpg").arg(folder).arg(i, 5, 10, QChar('0'));
                if (!QFile::exists(path))
                    photoLike(size.width(), size.height(), unsigned(i), noise)
                        .save(path, "JPG", 90);
            }
        });
    for (auto& w : workers)
        w.join();
}

/// A folder of rows files, hard links to the photos of from, cycled: every
/// row has a path (and so a cache entry) of its own.
void linkRows(const QString& from, const QString& folder, int rows)
{
    QDir().mkpath(folder);
    const QStringList photos = QDir(from).entryList({"*.jpg"}, QDir::Files, QDir::Name);
    for (int i = 0; i < rows; ++i) {
        const QString target = QString("%1/row%2.jpg").arg(folder).arg(i, 6, 10, QChar('0'));
        if (!QFile::exists(target))
            if (::link(QFile::encodeName(from + "/" + photos[i % photos.size()]).constData(),
                       QFile::encodeName(target).constData()) != 0)
                QFile::copy(from + "/" + photos[i % photos.size()], target);
    }
}

double folderMegabytes(const QString& folder)
{
    qint64 total = 0;
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files))
        total += fi.size();
    return total / 1048576.0;
}

using bench::median;

Main* startMain(const QString& folder)
{
    // The program folder is the photo folder, so the file list starts on it.
    oc::setProgramFolder(folder);
    oc::setProgramTitle("Ocellan");
    oc::services().lastWindowGone = [] {};
    Main* m = oc::Windows::startUp<Main>();
    oc::DoEvents();
    return m;
}

oc::ThumbBrowse* stripOf(Main* m)
{
    return m->findChild<oc::ThumbBrowse*>("tb");
}

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

/// The run's time; cpu, when given, gets the interface thread's own share.
double loadThumbsMs(Main* m, double* cpu = nullptr)
{
    const double cpuBefore = threadCpuMs();
    QElapsedTimer t;
    t.start();
    m->findChild<QAction*>("mnuThumbs")->trigger();
    if (cpu) *cpu = threadCpuMs() - cpuBefore;
    return double(t.nsecsElapsed()) / 1e6;
}

/// The reference: the scaled decode a thumbnail needs, one file after the
/// other on this thread.
double singleThreadDecodeMs(const QString& folder)
{
    const QStringList files = QDir(folder).entryList({"*.jpg"}, QDir::Files, QDir::Name);
    QElapsedTimer t;
    t.start();
    for (const QString& f : files)
        if (oc::LoadPicture(folder + "/" + f, QSize(128, 128)).isEmpty())
            out << "no picture: " << f;
    return double(t.nsecsElapsed()) / 1e6;
}

void useCache(const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    qputenv("XDG_CACHE_HOME", QFile::encodeName(folder));
}

long kilobytesOf(const char* field)
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    return -1;
}

/// Milliseconds per wheel step over the rows, scrolled to the middle: the
/// event, the scroll and the repaint it asks for.
double wheelStepMs(oc::ThumbBrowse* tb)
{
    auto* pane = tb->findChild<QWidget*>("picThumbPane");
    auto* bar = tb->findChild<QScrollBar*>("VScroll");
    bar->setValue(bar->maximum() / 2);
    QCoreApplication::processEvents();
    const QPointF at(40, 40);
    auto step = [&](int i) {
        QWheelEvent e(at, pane->mapToGlobal(at), QPoint(), QPoint(0, i % 2 ? 120 : -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pane, &e);
        QCoreApplication::processEvents();
    };
    for (int i = 0; i < 20; ++i)
        step(i);
    std::vector<double> times;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer t;
        t.start();
        const int steps = 100;
        for (int i = 0; i < steps; ++i)
            step(i);
        times.push_back(double(t.nsecsElapsed()) / 1e6 / steps);
    }
    return median(times);
}

int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : -1;
}

/// Milliseconds a file for work over every file, on one thread per usable
/// core: the floor a row's cost is held against.
template <typename Work>
double allCoresMs(const QStringList& files, Work work, bool lowered = false)
{
    std::atomic<int> next{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> workers;
    QElapsedTimer t;
    t.start();
    for (int c = 0; c < std::max(1, usableCores()); ++c)
        workers.emplace_back([&] {
            // At the strip's workers' own priority, the floor gets the same
            // share of a machine that other programs keep busy.
            if (lowered) oc::lowerCurrentThreadPriority();
            for (int i = next++; i < files.size(); i = next++)
                if (!work(files[i])) ++failed;
        });
    for (auto& w : workers)
        w.join();
    const double ms = double(t.nsecsElapsed()) / 1e6 / std::max<qsizetype>(1, files.size());
    if (failed > 0) out << failed << " of the reference's files gave no picture" << Qt::endl;
    return ms;
}

/// The child: LoadThumbs over a folder of rows files, cold and then warm,
/// round by round with the floors on every core: the scaled decode a cold
/// row needs, and reading the cached thumbnails a warm row shows.
int rowsChild(const QString& folder, const QString& cache)
{
    useCache(cache);
    Main* m = startMain(folder);
    const long started = kilobytesOf("VmRSS:");
    QStringList files;
    for (const QString& f : QDir(folder).entryList({"*.jpg"}, QDir::Files, QDir::Name))
        files.append(folder + "/" + f);
    const int rounds = files.size() > 20000 ? 2 : 3;
    std::vector<double> cold, warm, coldFloor, warmFloor, coldLow, warmLow, coldFast, coldQt,
        coldCpu, warmCpu;
    double cpu = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto decode = [](const QString& f) {
            return !oc::LoadPicture(f, QSize(128, 128), Qt::KeepAspectRatio).isEmpty();
        };
        coldFloor.push_back(allCoresMs(files, decode));
        coldLow.push_back(allCoresMs(files, decode, true));
        useCache(cache);
        cold.push_back(loadThumbsMs(m, &cpu));
        coldCpu.push_back(cpu / files.size());
        QStringList cached;
        for (const QString& f : QDir(cache + "/thumbnails/normal").entryList({"*.png"}))
            cached.append(cache + "/thumbnails/normal/" + f);
        if (cached.size() != files.size())
            out << cached.size() << " cached thumbnails for " << files.size() << " files"
                << Qt::endl;
        const auto read = [](const QString& f) {
            QImage img;
            return img.load(f, "PNG") && !img.isNull();
        };
        warmFloor.push_back(allCoresMs(cached, read));
        warmLow.push_back(allCoresMs(cached, read, true));
        warm.push_back(loadThumbsMs(m, &cpu));
        warmCpu.push_back(cpu / files.size());
    }
    const double wheel = wheelStepMs(stripOf(m));
    const long peak = kilobytesOf("VmHWM:");
    for (int round = 0; round < rounds; ++round) {
        // What a cold row cannot do without: the decode and its cache entry's
        // PNG (in memory, no file), by the strip's writer and by Qt's at its
        // fastest level. After the peak is read: the heaps these threads leave
        // behind are no memory of the strip's.
        const auto encode = [](const QString& f, bool qt) {
            const QImage image = oc::LoadPicture(f, QSize(128, 128), Qt::KeepAspectRatio).image();
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            if (!qt) return oc::writeFastPng(&buffer, image);
            QImageWriter writer(&buffer, "png");
            writer.setQuality(80);
            return writer.write(image);
        };
        coldFast.push_back(allCoresMs(files, [&](const QString& f) { return encode(f, false); }));
        coldQt.push_back(allCoresMs(files, [&](const QString& f) { return encode(f, true); }));
    }
    out << stripOf(m)->upperBound() << ' ' << median(cold) << ' ' << median(warm) << ' ' << started
        << ' ' << peak << ' ' << wheel << ' ' << median(coldFloor) << ' ' << median(warmFloor)
        << ' ' << median(coldLow) << ' ' << median(warmLow) << ' ' << median(coldFast) << ' '
        << median(coldQt) << ' ' << median(coldCpu) << ' ' << median(warmCpu) << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.value(1) == "--rows") return rowsChild(args.value(2), args.value(3));

    QString keep;
    const int keepAt = int(args.indexOf("--keep"));
    if (keepAt > 0) {
        keep = args.value(keepAt + 1);
        args.remove(keepAt, 2);
    }
    // The small rows alone: what the interface thread's own work costs.
    const bool rowsOnly = args.removeAll("--rows-only") > 0;
    const int photos = args.size() > 1 ? std::max(1, args.value(1).toInt()) : 200;
    QTemporaryDir tmp;
    const QString base = keep.isEmpty() ? tmp.path() : keep;
    const QString cache = tmp.filePath("cache");

    out << "Cores: " << usableCores() << " usable by this process, "
        << oc::DecodeAhead().threadCount() << " decode threads" << Qt::endl;
    if (!rowsOnly)
        out << "Writing " << photos << " photos of 4000 x 3000 of each kind ..." << Qt::endl;
    struct Kind {
        const char* name;
        int noise;
        QString folder;
    };
    std::vector<Kind> kinds = {{"smooth", 3, base + "/smooth"}, {"noisy", 60, base + "/noisy"}};
    if (rowsOnly) kinds.clear();
    for (Kind& k : kinds) {
        writePhotos(k.folder, photos, QSize(4000, 3000), k.noise);
        out << QString("  %1: %2 MB a photo")
                   .arg(k.name)
                   .arg(folderMegabytes(k.folder) / photos, 0, 'f', 1)
            << Qt::endl;
    }
    const QString small = base + "/small";
    writePhotos(small, 200, QSize(640, 480), 3);

    for (Kind& k : kinds) {
        Main* m = startMain(k.folder);
        singleThreadDecodeMs(k.folder); // the page cache holds the files from here on
        std::vector<double> ref, cold, warm;
        for (int round = 0; round < 3; ++round) {
            ref.push_back(singleThreadDecodeMs(k.folder) / photos);
            useCache(cache);
            cold.push_back(loadThumbsMs(m) / photos);
            warm.push_back(loadThumbsMs(m) / photos);
        }
        const int rows = stripOf(m)->upperBound();
        oc::Windows::destroyAll();
        const double r = median(ref), c = median(cold), w = median(warm);
        out << QString("LoadThumbs over %1 %2 photos (%3 rows), medians of 3 interleaved rounds:")
                   .arg(photos)
                   .arg(k.name)
                   .arg(rows)
            << Qt::endl;
        out << QString("  single-thread scaled decode : %1 ms a file").arg(r, 0, 'f', 2)
            << Qt::endl;
        out << QString("  cold (empty cache)          : %1 ms a row, ratio %2 (aim: 0.15 on 15 "
                       "cores, 0.6 on 2)")
                   .arg(c, 0, 'f', 2)
                   .arg(c / r, 0, 'f', 3)
            << Qt::endl;
        out << QString("  warm (from the cache)       : %1 ms a row, ratio %2 (aim: 0.05)")
                   .arg(w, 0, 'f', 3)
                   .arg(w / r, 0, 'f', 3)
            << Qt::endl;
    }

    struct Result {
        int rows;
        double cold = 0, warm = 0, started = 0, peak = 0, wheel = 0, coldFloor = 0, warmFloor = 0,
               coldLow = 0, warmLow = 0, coldFast = 0, coldQt = 0, coldCpu = 0, warmCpu = 0;
    };
    std::vector<Result> results;
    for (int rows : {100, 1000, 10000, 40000}) {
        const QString folder = QString("%1/rows%2").arg(base).arg(rows);
        linkRows(small, folder, rows);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {"--rows", folder, cache});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            out << "the " << rows << "-row run failed" << Qt::endl;
            return 1;
        }
        const QStringList v =
            QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(' ');
        if (v.size() < 14) {
            out << "the " << rows << "-row run said nothing" << Qt::endl;
            return 1;
        }
        results.push_back({v[0].toInt(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble() / 1024,
                           v[4].toDouble() / 1024, v[5].toDouble(), v[6].toDouble(),
                           v[7].toDouble(), v[8].toDouble(), v[9].toDouble(), v[10].toDouble(),
                           v[11].toDouble(), v[12].toDouble(), v[13].toDouble()});
        if (!keep.isEmpty()) QDir(folder).removeRecursively();
    }
    out << "Rows of 640 x 480 photos (hard links, one cache entry each), LoadThumbs cold then warm:"
        << Qt::endl;
    out << QString("  a row's cost against the floor on all %1 cores (cold: the scaled decode; "
                   "warm: reading the cached thumbnail; aim: at most 1.5, flat over the counts):")
               .arg(usableCores())
        << Qt::endl;
    for (const Result& r : results)
        out << QString("  %1 rows: cold %2 ms a row against %3 ms, ratio %4; warm %5 ms a row "
                       "against %6 ms, ratio %7")
                   .arg(r.rows, 6)
                   .arg(r.cold / r.rows, 0, 'f', 3)
                   .arg(r.coldFloor, 0, 'f', 3)
                   .arg(r.cold / r.rows / r.coldFloor, 0, 'f', 2)
                   .arg(r.warm / r.rows, 0, 'f', 3)
                   .arg(r.warmFloor, 0, 'f', 3)
                   .arg(r.warm / r.rows / r.warmFloor, 0, 'f', 2)
            << Qt::endl;
    out << "  the same floor at the workers' own priority (nice 19), which a busy machine shows:"
        << Qt::endl;
    for (const Result& r : results)
        out << QString("  %1 rows: cold ratio %2 (floor %3 ms), warm ratio %4 (floor %5 ms)")
                   .arg(r.rows, 6)
                   .arg(r.cold / r.rows / r.coldLow, 0, 'f', 2)
                   .arg(r.coldLow, 0, 'f', 3)
                   .arg(r.warm / r.rows / r.warmLow, 0, 'f', 2)
                   .arg(r.warmLow, 0, 'f', 3)
            << Qt::endl;
    out << "  cold rows against the decode and the entry's PNG in memory on every core, the "
           "strip's "
           "writer (and Qt's at its fastest level):"
        << Qt::endl;
    for (const Result& r : results)
        out << QString("  %1 rows: ratio %2 (floor %3 ms; with Qt's writer %4 ms)")
                   .arg(r.rows, 6)
                   .arg(r.cold / r.rows / r.coldFast, 0, 'f', 2)
                   .arg(r.coldFast, 0, 'f', 3)
                   .arg(r.coldQt, 0, 'f', 3)
            << Qt::endl;
    out << "  the interface thread's own processor time a row, cold and warm:" << Qt::endl;
    for (const Result& r : results)
        out << QString("  %1 rows: cold %2 ms, warm %3 ms")
                   .arg(r.rows, 6)
                   .arg(r.coldCpu, 0, 'f', 4)
                   .arg(r.warmCpu, 0, 'f', 4)
            << Qt::endl;
    for (const Result& r : results)
        out << QString("  %1 rows: cold %2 s, warm %3 s = %4 ms a row; peak %5 MB (%6 MB at the "
                       "open window); wheel step %7 ms")
                   .arg(r.rows, 6)
                   .arg(r.cold / 1000, 0, 'f', 2)
                   .arg(r.warm / 1000, 0, 'f', 2)
                   .arg(r.warm / r.rows, 0, 'f', 3)
                   .arg(r.peak, 0, 'f', 0)
                   .arg(r.started, 0, 'f', 0)
                   .arg(r.wheel, 0, 'f', 3)
            << Qt::endl;
    const Result &r100 = results[0], &r10k = results[2], &r40k = results[3];
    out << QString("  10,000 cached rows filled in %1 s (aim: under 3 s)")
               .arg(r10k.warm / 1000, 0, 'f', 2)
        << Qt::endl;
    out << QString("  per-row cost at 1,000 and 10,000 rows against 100: %1, %2 (aim: not above 1)")
               .arg((results[1].warm / 1000) / (r100.warm / 100), 0, 'f', 2)
               .arg((r10k.warm / 10000) / (r100.warm / 100), 0, 'f', 2)
        << Qt::endl;
    out << QString("  peak memory: %1 MB at 10,000 rows, %2 MB at 40,000 (aim: 250 MB or less)")
               .arg(r10k.peak, 0, 'f', 0)
               .arg(r40k.peak, 0, 'f', 0)
        << Qt::endl;
    out << QString("  wheel step at 40,000 rows against 100: %1 (%2 ms and %3 ms)")
               .arg(r40k.wheel / r100.wheel, 0, 'f', 2)
               .arg(r40k.wheel, 0, 'f', 3)
               .arg(r100.wheel, 0, 'f', 3)
        << Qt::endl;
    return 0;
}
