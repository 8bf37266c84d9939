// SPDX-License-Identifier: GPL-3.0-or-later
// HEIC and AVIF photos through the picture loader, against a full-size
// decode of the same file in the same run: at the frame's size, at the
// strip's size with and without an embedded thumbnail, and the header alone.
//   bench_heif [--quick]
// Runs offscreen unless QT_QPA_PLATFORM says otherwise; finds the programs'
// image readers in the programs' folder.
#include "benchsupport.h"
#include "heifphoto.h"
#include "picture.h"
#include "picturepart.h"
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::median;

using bench::photoImage;

double timeMs(const std::function<bool()>& run)
{
    QElapsedTimer t;
    t.start();
    if (!run()) std::printf("  (a run failed)\n");
    return t.nsecsElapsed() / 1e6;
}

void benchFile(const QString& path, int rounds)
{
    const auto full = [&] { return !QImageReader(path).read().isNull(); };
    const std::vector<std::pair<const char*, std::function<bool()>>> cases = {
        {"frame 480 x 360",
         [&] {
             return !oc::LoadPicture(path, {480, 360}).isEmpty();
         }},
        {"strip 70 x 60",
         [&] {
             return !oc::LoadPicture(path, {70, 60}).isEmpty();
         }},
        {"header only", [&] { return oc::PictureFileSize(path).isValid(); }},
    };
    std::vector<double> ref;
    std::vector<std::vector<double>> times(cases.size());
    for (int r = 0; r < rounds; ++r) {
        ref.push_back(timeMs(full));
        for (size_t i = 0; i < cases.size(); ++i)
            times[i].push_back(timeMs(cases[i].second));
    }
    const double base = median(ref);
    std::printf("%s: full decode %.1f ms (reference)\n", qPrintable(path.section('/', -1)), base);
    for (size_t i = 0; i < cases.size(); ++i)
        std::printf("  %-16s ratio %.3f\n", cases[i].first, median(times[i]) / base);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::addLibraryPath(OC_PROGRAM_DIR);
    const bool quick = app.arguments().contains("--quick");
    const int rounds = quick ? 3 : 7;
    QTemporaryDir dir;
    const QImage pixels = photoImage(4032, 3024);
    std::printf("A 4032 x 3024 photo, %d interleaved rounds, medians:\n", rounds);
    for (const auto& [name, coding] : {std::pair{"photo.heic", octest::HeifCoding::Hevc},
                                       std::pair{"photo.avif", octest::HeifCoding::Av1}}) {
        octest::HeifPhoto plain(pixels, coding);
        benchFile(octest::writeHeif(dir.filePath(name), plain), rounds);
        // As phones save them: with a thumbnail (here 320 x 240) for the strip.
        octest::HeifPhoto thumbed(pixels, coding);
        thumbed.thumbnail = pixels;
        thumbed.thumbnailBox = 320;
        benchFile(octest::writeHeif(dir.filePath(QString("thumbnailed-") + name), thumbed), rounds);
    }
    return 0;
}
