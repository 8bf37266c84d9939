// SPDX-License-Identifier: GPL-3.0-or-later
// Camera RAW files through the picture loader, against libjpeg alone
// decoding the same file's embedded preview (the bytes the RAW reader hands
// to the JPEG decoder), in the same run, medians of interleaved rounds: a
// strip row, the click to the frame and the header alone, for a DNG with a
// full-size preview and one with a small preview as some cameras write.
//   bench_raw [--quick]
// Runs offscreen unless QT_QPA_PLATFORM says otherwise; finds the programs'
// image readers in the programs' folder.
#include "benchsupport.h"
#include "dngfile.h"
#include "picture.h"
#include "picturepart.h"
#include "testsupport.h"
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <csetjmp>
#include <cstdio>
#include <functional>
#include <jpeglib.h>
#include <vector>

namespace {

using bench::median;

double timeMs(const std::function<bool()>& run)
{
    QElapsedTimer t;
    t.start();
    if (!run()) std::printf("  (a run failed)\n");
    return t.nsecsElapsed() / 1e6;
}

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg by itself: the preview decoded to RGB at 1/denominator of its size.
bool libjpegDecode(const QByteArray& jpeg, int denominator)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = [](j_common_ptr c) {
        std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1);
    };
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    info.scale_num = 1;
    info.scale_denom = unsigned(denominator);
    jpeg_start_decompress(&info);
    std::vector<unsigned char> row(size_t(info.output_width) * info.output_components);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

void compare(const char* title, const std::function<bool()>& reference,
             const std::vector<std::pair<const char*, std::function<bool()>>>& cases, int rounds)
{
    std::vector<double> ref;
    std::vector<std::vector<double>> times(cases.size());
    for (int r = 0; r < rounds; ++r) {
        ref.push_back(timeMs(reference));
        for (size_t i = 0; i < cases.size(); ++i)
            times[i].push_back(timeMs(cases[i].second));
    }
    const double base = median(ref);
    std::printf("%s: reference %.2f ms\n", title, base);
    for (size_t i = 0; i < cases.size(); ++i)
        std::printf("  %-34s %.2f ms, ratio %.3f\n", cases[i].first, median(times[i]),
                    median(times[i]) / base);
}

void benchDng(const QString& path, const QSize& sensor, const QSize& preview, int rounds)
{
    octest::DngPhoto photo;
    photo.sensor = sensor;
    photo.preview = bench::photoImage(preview.width(), preview.height());
    photo.orientation = 6;
    const QByteArray jpeg = octest::jpegBytes(photo.preview);
    octest::writeDng(path, photo);
    const QString title =
        QString("DNG %1 x %2, preview %3 x %4, libjpeg decoding the preview whole")
            .arg(sensor.width())
            .arg(sensor.height())
            .arg(preview.width())
            .arg(preview.height());
    compare(
        qPrintable(title), [&] { return libjpegDecode(jpeg, 1); },
        {{"libjpeg, the preview at 1/8", [&] { return libjpegDecode(jpeg, 8); }},
         {"strip row (70 x 60)",
          [&] {
              return !oc::LoadPicture(path, {70, 60}).isEmpty();
          }},
         {"click to frame (1200 x 900)",
          [&] {
              return !oc::LoadPicture(path, {1200, 900}).isEmpty();
          }},
         {"header only", [&] { return oc::PictureFileSize(path).isValid(); }}},
        rounds);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::addLibraryPath(OC_PROGRAM_DIR);
    const bool quick = app.arguments().contains("--quick");
    const int rounds = quick ? 3 : 9;
    std::printf("%d interleaved rounds, medians\n", rounds);
    QTemporaryDir dir;
    benchDng(dir.filePath("full-preview.dng"), {6000, 4000}, {6000, 4000}, rounds);
    benchDng(dir.filePath("small-preview.dng"), {6000, 4000}, {1616, 1080}, rounds);
    return 0;
}
