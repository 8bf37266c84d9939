// SPDX-License-Identifier: GPL-3.0-or-later
// The interface while the strip is filled: how long a key in the file list
// takes to show its picture in the frame, on an idle window and during a
// cold LoadThumbs of camera-sized photos, on every core and on two.
//
//   bench_interface [ROWS]
//   bench_interface --heic-only PHOTOS
//
// ROWS rows (default 200: hard links to 40 noisy 4000 x 3000 JPEGs, each its
// own path and so its own thumbnail). Every key is sent once the previous
// one's picture is painted; idle keys and keys during LoadThumbs alternate
// round by round, and each figure is a median. The two-core run is a child
// process bound to two cores, so the workers and the interface share them.
// Then the peak memory of a cold LoadThumbs over 200 HEIC photos that carry
// no thumbnail, with the decode budget and without it.

#include "benchsupport.h"
#include "decodeahead.h"
#include "decodebudget.h"
#include "events.h"
#include "filelist.h"
#include "heifphoto.h"
#include "imageframe.h"
#include "main.h"
#include "program.h"
#include "services.h"
#include "thumbbrowse.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cmath>
#include <limits>
#include <sched.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

QTextStream out(stdout);
using bench::median;
constexpr int kPause = 100; // ms from one picture to the next key

int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : -1;
}

void bindToCores(int n)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int i = 0; i < n; ++i)
        CPU_SET(i, &set);
    sched_setaffinity(0, sizeof set, &set);
}

QImage noisyPhoto(int w, int h, unsigned seed)
{
    QImage img(w, h, QImage::Format_RGB32);
    std::uint32_t rnd = seed * 2654435761u + 1;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            rnd = rnd * 1664525u + 1013904223u;
            const int noise = int((rnd >> 16) % 121u) - 60;
            const double wave = std::sin(x * 0.004 * 6.28) * std::cos(y * 0.003 * 6.28);
            line[x] = qRgb(std::clamp(int(128 + 90 * wave) + noise, 0, 255),
                           std::clamp(int(110 + 60 * wave) - noise, 0, 255),
                           std::clamp(int(100 - 80 * wave) + noise, 0, 255));
        }
    }
    return img;
}

void writeRows(const QString& folder, int rows)
{
    const int distinct = std::min(rows, 40);
    const QString photos = folder + "/.photos";
    QDir().mkpath(photos);
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
        workers.emplace_back([&] {
            for (int i = next++; i < distinct; i = next++)
                noisyPhoto(4000, 3000, unsigned(i))
                    .save(QString("%1/p%2.jpg").arg(photos).arg(i), "JPG", 90);
        });
    for (auto& w : workers)
        w.join();
    for (int i = 0; i < rows; ++i) {
        const QByteArray from =
            QFile::encodeName(QString("%1/p%2.jpg").arg(photos).arg(i % distinct));
        const QByteArray to =
            QFile::encodeName(QString("%1/row%2.jpg").arg(folder).arg(i, 5, 10, QChar('0')));
        if (::link(from.constData(), to.constData()) != 0) QFile::copy(from, to);
    }
}

/// Sends a key to the file list and notes when the frame next paints a new
/// picture: what the user waits for between the key and the picture.
class KeyProbe : public QObject {
  public:
    KeyProbe(oc::FileList* files, oc::ImageFrame* frame) : m_files(files), m_frame(frame)
    {
        m_frame->installEventFilter(this);
        m_clock.start();
    }
    void press()
    {
        m_shown = m_frame->Picture().Handle();
        m_sent = m_clock.nsecsElapsed();
        const Qt::Key key = (m_count++ % 2) ? Qt::Key_Up : Qt::Key_Down;
        QCoreApplication::postEvent(m_files, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        QCoreApplication::postEvent(m_files,
                                    new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    }
    bool waiting() const { return m_sent >= 0; }
    std::vector<double> times;
    /// Called after each picture; a new key goes out when it says so.
    std::function<bool()> again;

  protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && m_sent >= 0 && m_frame->Picture().Handle() != m_shown &&
            m_frame->Picture().Handle() != 0) {
            times.push_back(double(m_clock.nsecsElapsed() - m_sent) / 1e6);
            m_sent = -1;
            // A user's next key comes a moment after the picture, not at once:
            // the strip goes on filling in between.
            if (again && again()) QTimer::singleShot(kPause, this, [this] { press(); });
        }
        return false;
    }

  private:
    oc::FileList* m_files;
    oc::ImageFrame* m_frame;
    QElapsedTimer m_clock;
    qint64 m_sent = -1;
    long m_shown = 0;
    int m_count = 0;
};

int child(const QString& folder, const QString& cacheBase)
{
    oc::setProgramFolder(folder);
    oc::setProgramTitle("Ocellan");
    oc::services().lastWindowGone = [] {};
    Main* m = oc::Windows::startUp<Main>();
    auto* files = m->findChild<oc::FileList*>("File1");
    auto* frame = m->findChild<oc::ImageFrame*>("Image1");
    auto* strip = m->findChild<oc::ThumbBrowse*>("tb");
    oc::DoEvents();
    files->setListIndex(0);
    oc::DoEvents();
    KeyProbe probe(files, frame);
    std::vector<double> idle, busy, fill;
    for (int round = 0; round < 3; ++round) {
        // Idle: four keys, one after the other.
        probe.times.clear();
        int left = 4;
        probe.again = [&] { return --left > 0; };
        probe.press();
        QElapsedTimer bound;
        bound.start();
        while ((left > 0 || probe.waiting()) && bound.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        idle.insert(idle.end(), probe.times.begin(), probe.times.end());

        // During a cold LoadThumbs: keys go on until the strip is full.
        const QString cache = QString("%1/cache%2").arg(cacheBase).arg(round);
        QDir(cache).removeRecursively();
        QDir().mkpath(cache);
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
        probe.times.clear();
        bool filling = true;
        probe.again = [&] { return filling; };
        QTimer::singleShot(0, &probe, [&] { probe.press(); });
        QElapsedTimer t;
        t.start();
        m->findChild<QAction*>("mnuThumbs")->trigger();
        fill.push_back(double(t.nsecsElapsed()) / 1e6);
        filling = false;
        while (probe.waiting() && t.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // The last key may have come after the strip was full.
        if (!probe.times.empty()) probe.times.pop_back();
        busy.insert(busy.end(), probe.times.begin(), probe.times.end());
    }
    out << usableCores() << ' ' << median(idle) << ' ' << median(busy) << ' ' << busy.size() << ' '
        << median(fill) / strip->upperBound() << Qt::endl;
    oc::Windows::destroyAll();
    return 0;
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

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

/// A cold LoadThumbs over HEIC photos without thumbnails: the peak memory,
/// and how many cores were kept busy on average.
int heicChild(const QString& folder, const QString& cache, bool unbounded)
{
    QCoreApplication::addLibraryPath(OC_PROGRAM_DIR);
    if (unbounded) oc::DecodeBudget::shared().setLimit(std::numeric_limits<qint64>::max());
    QDir(cache).removeRecursively();
    QDir().mkpath(cache);
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    oc::setProgramFolder(folder);
    oc::setProgramTitle("Ocellan");
    oc::services().lastWindowGone = [] {};
    Main* m = oc::Windows::startUp<Main>();
    oc::DoEvents();
    const double cpu0 = cpuSeconds();
    QElapsedTimer t;
    t.start();
    m->findChild<QAction*>("mnuThumbs")->trigger();
    const double wall = double(t.nsecsElapsed()) / 1e9;
    const double cpu = cpuSeconds() - cpu0;
    out << kilobytesOf("VmHWM:") << ' ' << wall << ' ' << cpu / wall << ' '
        << m->findChild<oc::ThumbBrowse*>("tb")->upperBound() << ' '
        << oc::DecodeBudget::shared().peak() / 1048576 << Qt::endl;
    oc::Windows::destroyAll();
    return 0;
}

void benchHeic(const QString& base, int photos)
{
    const QString folder = base + "/heic";
    QDir().mkpath(folder + "/.one");
    const QString one = octest::writeHeif(folder + "/.one/photo.heic",
                                          octest::HeifPhoto(bench::photoImage(4032, 3024)));
    for (int i = 0; i < photos; ++i)
        if (::link(QFile::encodeName(one).constData(),
                   QFile::encodeName(QString("%1/h%2.heic").arg(folder).arg(i, 4, 10, QChar('0')))
                       .constData()) != 0)
            return;
    out << QString("Cold LoadThumbs over %1 HEIC photos of 4032 x 3024 without thumbnails (peak "
                   "memory; aim under 350 MB on every core):")
               .arg(photos)
        << Qt::endl;
    for (bool unbounded : {false, true}) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{"--heic", folder, base + "/heiccache"};
        if (unbounded) args << "unbounded";
        p.start(QCoreApplication::applicationFilePath(), args);
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            out << "  the HEIC run failed" << Qt::endl;
            return;
        }
        const QStringList v = QString::fromLatin1(p.readAllStandardOutput()).trimmed().split(' ');
        if (v.size() < 4) return;
        out << QString(
                   "  %1: peak %2 MB, %3 s for %4 rows, %5 cores busy on average, at most %6 MB "
                   "held for decodes at once")
                   .arg(unbounded ? "without a budget (reference)" : "256 MB budget")
                   .arg(v[0].toDouble() / 1024, 0, 'f', 0)
                   .arg(v[1].toDouble(), 0, 'f', 2)
                   .arg(v[3])
                   .arg(v[2].toDouble(), 0, 'f', 1)
                   .arg(v.value(4))
            << Qt::endl;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 2 && QByteArray(argv[1]) == "--child") {
        if (argc > 4) bindToCores(QByteArray(argv[4]).toInt());
        QApplication app(argc, argv);
        return child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if (argc > 3 && QByteArray(argv[1]) == "--heic") {
        QApplication app(argc, argv);
        return heicChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                         argc > 4);
    }
    QApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--heic-only") {
        QTemporaryDir tmp;
        out << "Cores: " << usableCores() << Qt::endl;
        benchHeic(tmp.path(), std::max(1, QByteArray(argv[2]).toInt()));
        return 0;
    }
    const int rows = argc > 1 ? std::max(10, QByteArray(argv[1]).toInt()) : 200;
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("photos");
    QDir().mkpath(folder);
    out << "Cores: " << usableCores() << " usable, " << oc::DecodeAhead().threadCount()
        << " decode threads by default" << Qt::endl;
    out << "Writing " << rows << " rows of noisy 4000 x 3000 photos ..." << Qt::endl;
    writeRows(folder, rows);
    out << QString("Key in File1 to its picture painted in the frame, idle and during a cold "
                   "LoadThumbs\n(a key %1 ms after the last picture, medians over 3 rounds; aim: "
                   "during at most 1.2 x idle):")
               .arg(kPause)
        << Qt::endl;
    const int all = usableCores();
    for (const bool twoCores : {false, true}) {
        // Bound to two cores already (taskset), the first run is that one.
        if (twoCores && all <= 2) continue;
        const int cores = twoCores ? 2 : all;
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{"--child", folder, tmp.path()};
        if (cores != all) args << QString::number(cores);
        p.start(QCoreApplication::applicationFilePath(), args);
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            out << "  the run on " << cores << " cores failed" << Qt::endl;
            continue;
        }
        const QStringList v = QString::fromLatin1(p.readAllStandardOutput()).trimmed().split(' ');
        if (v.size() < 5) {
            out << "  the run on " << cores << " cores said nothing" << Qt::endl;
            continue;
        }
        const double idle = v[1].toDouble(), busy = v[2].toDouble();
        out << QString("  %1 cores: idle %2 ms, during LoadThumbs %3 ms (%4 keys), ratio %5; "
                       "%6 ms a row while the keys came")
                   .arg(v[0].toInt(), 2)
                   .arg(idle, 0, 'f', 1)
                   .arg(busy, 0, 'f', 1)
                   .arg(v[3])
                   .arg(busy / idle, 0, 'f', 2)
                   .arg(v[4].toDouble(), 0, 'f', 2)
            << Qt::endl;
    }
    benchHeic(tmp.path(), 200);
    return 0;
}
