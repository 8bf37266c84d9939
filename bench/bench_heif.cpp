// SPDX-License-Identifier: GPL-3.0-or-later
// HEIC and AVIF photos through the picture loader, against a full-size
// decode of the same file in the same run: at the frame's size, at the
// strip's size with and without an embedded thumbnail, and the header alone.
// For HEIC, also libheif's own whole decode in a fresh process that never
// loads the programs' readers: its HEVC decoder on one thread, the floor the
// programs' threaded decoder is measured against.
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
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <libheif/heif.h>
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

/// A whole decode to RGB through libheif alone, as its own decoders make it.
bool libheifDecode(const QByteArray& path)
{
    heif_context* context = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    bool ok = heif_context_read_from_file(context, path.constData(), nullptr).code == 0 &&
              heif_context_get_primary_image_handle(context, &handle).code == 0 &&
              heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA,
                                nullptr)
                      .code == 0;
    heif_image_release(image);
    heif_image_handle_release(handle);
    heif_context_free(context);
    return ok;
}

/// The median of libheif's own decode, from a child that loads no reader.
double libheifAlone(const QString& path, int rounds)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {"--libheif-child", path, QString::number(rounds)});
    if (!child.waitForFinished(-1) || child.exitCode() != 0) return 0;
    return child.readAllStandardOutput().trimmed().toDouble();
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
    if (path.endsWith(".heic")) {
        const double alone = libheifAlone(path, rounds);
        if (alone > 0)
            std::printf("  libheif alone, its decoder on one thread: %.1f ms; the full decode is "
                        "%.2f x that\n",
                        alone, base / alone);
    }
    for (size_t i = 0; i < cases.size(); ++i)
        std::printf("  %-16s ratio %.3f\n", cases[i].first, median(times[i]) / base);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--libheif-child") {
        const QByteArray path = argv[2];
        std::vector<double> times;
        for (int r = 0; r < std::max(1, QByteArray(argv[3]).toInt()); ++r)
            times.push_back(timeMs([&] { return libheifDecode(path); }));
        std::printf("%.3f\n", median(times));
        return 0;
    }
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
