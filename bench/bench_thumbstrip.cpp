// SPDX-License-Identifier: GPL-3.0-or-later
// How fast LoadThumbs fills the main window's strip from camera-sized photos,
// against libjpeg-turbo's own scaled decode of the same files in the same run
// (djpeg -scale 1/8, the floor for making a thumbnail from a JPEG), and what
// 10,000 rows cost in memory and in repaint time.
//
//   bench_thumbstrip [PHOTOS]     PHOTOS 4000 x 3000 JPEGs (default 200)
//
// The 10,000-row part runs in a child process of its own, so that its peak
// memory is the strip's alone.

#include "events.h"
#include "filelist.h"
#include "main.h"
#include "program.h"
#include "services.h"
#include "thumbbrowse.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

QTextStream out(stdout);

/// A picture with the texture of a photo: gradients, shapes and sensor noise,
/// so that its JPEG carries as much data as a camera's does.
QImage photoLike(int w, int h, unsigned seed)
{
    QImage img(w, h, QImage::Format_RGB32);
    std::uint32_t rnd = seed * 2654435761u + 1;
    const double fx = 0.002 + (seed % 7) * 0.0007, fy = 0.003 + (seed % 5) * 0.0005;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            rnd = rnd * 1664525u + 1013904223u;
            const int noise = int((rnd >> 24) & 15) - 8;
            const double wave = std::sin(x * fx * 6.28) * std::cos(y * fy * 6.28);
            const int r = int(128 + 90 * wave) + x * 40 / w + noise;
            const int g = int(110 + 60 * std::sin((x + y + int(seed) * 50) * 0.004)) + noise;
            const int b = int(100 + 80 * std::cos(y * 0.003 + seed)) + y * 30 / h - noise;
            line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return img;
}

void writePhotos(const QString& folder, int count, QSize size)
{
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    const unsigned n = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    for (unsigned t = 0; t < n; ++t)
        workers.emplace_back([&] {
            for (int i = next++; i < count; i = next++)
                photoLike(size.width(), size.height(), unsigned(i))
                    .save(QString("%1/photo%2.jpg").arg(folder).arg(i, 5, 10, QChar('0')), "JPG",
                          90);
        });
    for (auto& w : workers)
        w.join();
}

double folderMegabytes(const QString& folder)
{
    qint64 total = 0;
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files))
        total += fi.size();
    return total / 1048576.0;
}

/// Wall time of one shell running djpeg once per file, in ms.
double djpegMs(const QString& folder, const QString& pattern)
{
    QProcess sh;
    QElapsedTimer t;
    t.start();
    sh.start(
        "sh",
        {"-c",
         QString("for f in %1/%2; do djpeg -scale 1/8 -outfile /dev/null \"$f\" || exit 1; done")
             .arg(folder, pattern)});
    if (!sh.waitForFinished(-1) || sh.exitCode() != 0) {
        out << "djpeg failed: " << sh.readAllStandardError() << Qt::endl;
        return -1;
    }
    return double(t.nsecsElapsed()) / 1e6;
}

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

double loadThumbsMs(Main* m)
{
    QElapsedTimer t;
    t.start();
    m->findChild<QAction*>("mnuThumbs")->trigger();
    return double(t.nsecsElapsed()) / 1e6;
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

/// Milliseconds per repaint of the whole strip, scrolled to the middle.
double repaintMs(oc::ThumbBrowse* tb)
{
    tb->VScroll->setValue(tb->VScroll->maximum() / 2);
    for (int i = 0; i < 20; ++i)
        tb->repaint();
    const int rounds = 300;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < rounds; ++i)
        tb->repaint();
    return double(t.nsecsElapsed()) / 1e6 / rounds;
}

/// The child: 10,000 rows from a folder of smaller photos, cycled.
int rowsChild(const QString& folder, int rows)
{
    const long before = kilobytesOf("VmRSS:");
    Main* m = startMain(folder);
    const long started = kilobytesOf("VmRSS:");
    auto* tb = m->findChild<oc::ThumbBrowse*>("tb");
    const QStringList names = m->findChild<oc::FileList*>("File1")->names();
    tb->Cls();
    double repaint100 = 0;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < rows; ++i) {
        const QString name = names[i % names.size()];
        const QString path = oc::fullPath(folder, name);
        tb->AddThumb(path, name, std::int32_t(QFileInfo(path).size()), 45000.5);
        oc::DoEvents();
        if (i + 1 == 100) repaint100 = repaintMs(tb);
    }
    const double fillMs = double(t.nsecsElapsed()) / 1e6;
    const double repaint10000 = repaintMs(tb);
    const long peak = kilobytesOf("VmHWM:");
    out << before << ' ' << started << ' ' << peak << ' ' << repaint100 << ' ' << repaint10000
        << ' ' << fillMs << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == "--rows") return rowsChild(args.value(3), args.value(2).toInt());

    const int photos = args.size() > 1 ? std::max(1, args.value(1).toInt()) : 200;
    QTemporaryDir dir;
    const QString big = dir.filePath("big"), small = dir.filePath("small"),
                  tiny = dir.filePath("tiny");
    for (const QString& f : {big, small, tiny})
        QDir().mkpath(f);

    out << "Writing " << photos << " photos of 4000 x 3000 ..." << Qt::endl;
    writePhotos(big, photos, QSize(4000, 3000));
    writePhotos(small, 200, QSize(640, 480));
    writePhotos(tiny, photos, QSize(8, 8));
    out << QString("  %1 MB of JPEG, %2 MB a photo")
               .arg(folderMegabytes(big), 0, 'f', 0)
               .arg(folderMegabytes(big) / photos, 0, 'f', 1)
        << Qt::endl;

    // Both read the files from the page cache: warm it, then take the better
    // of two runs of each.
    djpegMs(big, "*.jpg");
    Main* m = startMain(big);
    const double djpeg = std::min(djpegMs(big, "*.jpg"), djpegMs(big, "*.jpg")) / photos;
    const double spawn = std::min(djpegMs(tiny, "*.jpg"), djpegMs(tiny, "*.jpg")) / photos;
    const double ours = std::min(loadThumbsMs(m), loadThumbsMs(m)) / photos;
    const int rowsFilled = m->findChild<oc::ThumbBrowse*>("tb")->upperBound();
    oc::Windows::destroyAll();

    out << QString("LoadThumbs over %1 photos (%2 rows):").arg(photos).arg(rowsFilled) << Qt::endl;
    out << QString("  djpeg -scale 1/8 : %1 ms a file (of which starting djpeg: %2 ms)")
               .arg(djpeg, 0, 'f', 1)
               .arg(spawn, 0, 'f', 1)
        << Qt::endl;
    out << QString("  LoadThumbs       : %1 ms a row").arg(ours, 0, 'f', 1) << Qt::endl;
    out << QString("  ratio            : %1 against djpeg, %2 against its decode alone (aim: 1.3 "
                   "or less)")
               .arg(ours / djpeg, 0, 'f', 2)
               .arg(ours / std::max(0.001, djpeg - spawn), 0, 'f', 2)
        << Qt::endl;

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {"--rows", "10000", small});
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        out << "the 10,000-row run failed" << Qt::endl;
        return 1;
    }
    const QStringList v = QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(' ');
    if (v.size() < 6) {
        out << "the 10,000-row run said nothing" << Qt::endl;
        return 1;
    }
    const double started = v[1].toDouble() / 1024, peak = v[2].toDouble() / 1024;
    out << "10,000 rows (200 photos of 640 x 480, cycled):" << Qt::endl;
    out << QString("  filled in        : %1 s").arg(v[5].toDouble() / 1000, 0, 'f', 1) << Qt::endl;
    out << QString("  peak memory      : %1 MB, %2 MB above the open window (aim: 250 MB or less)")
               .arg(peak, 0, 'f', 0)
               .arg(peak - started, 0, 'f', 0)
        << Qt::endl;
    out << QString("  repaint of tb    : %1 ms at 100 rows, %2 ms at 10,000 rows (ratio %3)")
               .arg(v[3].toDouble(), 0, 'f', 3)
               .arg(v[4].toDouble(), 0, 'f', 3)
               .arg(v[4].toDouble() / std::max(1e-9, v[3].toDouble()), 0, 'f', 2)
        << Qt::endl;
    return 0;
}
