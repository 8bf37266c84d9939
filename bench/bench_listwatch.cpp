// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of following the disk: a file list shows a folder of 100,000
// files while another program adds a file to it every 10 ms. Measured with
// the list watching the folder and, as the reference, with the list not
// watching it, in interleaved slices of the same run:
//  - the interface thread's busy share (time between waking and waiting
//    again, over the wall time);
//  - the key-to-highlight latency: a Down or Up key posted from another
//    thread every 25 ms, until the list's current entry has moved.
#include "benchsupport.h"
#include "filelist.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFiles = 100000;
constexpr int kSliceMs = 2000; // five slices of each kind: 10 s each
constexpr int kSlices = 5;

qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Slice {
    double busyShare = 0;
    std::vector<double> latenciesMs;
};

Slice runSlice(oc::FileList& list, const QString& folder, int& serial, bool watched)
{
    list.setFollowDisk(watched);
    Slice out;
    QElapsedTimer clock;
    clock.start();
    std::mutex lock;
    std::vector<qint64> posted; // ns on the clock, in order
    std::atomic<bool> stop{false};

    // The interface thread's busy time: the processor time it used.
    const qint64 cpuBefore = threadCpuNs();
    const auto c3 =
        QObject::connect(list.selectionModel(), &QItemSelectionModel::currentChanged, [&] {
            const qint64 now = clock.nsecsElapsed();
            std::lock_guard<std::mutex> g(lock);
            if (out.latenciesMs.size() < posted.size())
                out.latenciesMs.push_back(double(now - posted[out.latenciesMs.size()]) / 1e6);
        });

    std::thread writer([&] {
        using namespace std::chrono;
        const auto start = steady_clock::now();
        for (int tick = 0; !stop; ++tick) {
            std::this_thread::sleep_until(start + milliseconds(10 * tick));
            const QByteArray name = QFile::encodeName(folder + QString("/new%1.jpg").arg(serial++));
            const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd >= 0) ::close(fd);
            if (tick % 25 == 0) {
                {
                    std::lock_guard<std::mutex> g(lock);
                    posted.push_back(clock.nsecsElapsed());
                }
                const auto key = (tick / 25) % 2 ? Qt::Key_Up : Qt::Key_Down;
                QCoreApplication::postEvent(&list,
                                            new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
            }
        }
    });
    const qint64 begin = clock.nsecsElapsed();
    QTimer::singleShot(kSliceMs, [&] { stop = true; });
    while (!stop)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    writer.join();
    // What was posted last still arrives.
    QCoreApplication::processEvents();
    const qint64 wall = clock.nsecsElapsed() - begin;
    QObject::disconnect(c3);
    out.busyShare = double(threadCpuNs() - cpuBefore) / double(wall);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The first key event makes the keyboard device, which must happen here,
    // not in the thread that posts the keys.
    {
        const QKeyEvent first(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    }
    QTemporaryDir dir;
    const QString folder = dir.path() + "/many";
    QDir().mkpath(folder);
    std::printf("making %d files...\n", kFiles);
    for (int i = 0; i < kFiles; ++i) {
        const QByteArray name = QFile::encodeName(folder + QString("/IMG_%1.jpg").arg(i));
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
    }
    oc::FileList list;
    list.setPattern("*.jpg");
    list.resize(300, 600);
    if (list.setPath(folder) != 0) return 1;
    list.show();
    list.setFocus();
    list.setListIndex(50000);
    QCoreApplication::processEvents();

    int serial = 0;
    std::vector<double> busy[2], latency[2];
    for (int s = 0; s < kSlices; ++s)
        for (const bool watched : {false, true}) {
            const Slice r = runSlice(list, folder, serial, watched);
            busy[watched].push_back(r.busyShare);
            latency[watched].insert(latency[watched].end(), r.latenciesMs.begin(),
                                    r.latenciesMs.end());
        }
    auto p95 = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() * 95 / 100];
    };
    std::printf("files at the end: %d listed (%d added)\n", list.ListCount(), serial);
    std::printf("followed changes: %d\n", list.changesFollowed());
    std::printf("busy share: unwatched %.3f, watched %.3f\n", bench::median(busy[0]),
                bench::median(busy[1]));
    std::printf("key to highlight, median: unwatched %.3f ms, watched %.3f ms, ratio %.2f\n",
                bench::median(latency[0]), bench::median(latency[1]),
                bench::median(latency[1]) / std::max(1e-9, bench::median(latency[0])));
    std::printf("key to highlight, 95th percentile: unwatched %.3f ms, watched %.3f ms, ratio "
                "%.2f\n",
                p95(latency[0]), p95(latency[1]),
                p95(latency[1]) / std::max(1e-9, p95(latency[0])));
    return 0;
}
