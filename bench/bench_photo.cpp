// SPDX-License-Identifier: GPL-3.0-or-later
// Photographers' pictures through the picture loader, each against a
// reference measured in the same run (medians of interleaved rounds):
//  - a JPEG with an embedded colour profile (converted to sRGB) against the
//    same JPEG without one, at the frame's size and at a strip row's size;
//  - a tiled HEIC as phones store it (a grid of 512 x 512 tiles) decoded for
//    the frame on every core against the same decode held to one core;
//  - a JPEG XL photo made by cjxl, shown in a strip row and in the frame,
//    against libjxl's own command-line decoder (djxl, no output written) of
//    the same file, both on every core.
//   bench_photo [--quick]
// Runs offscreen unless QT_QPA_PLATFORM says otherwise; finds the programs'
// image readers in the programs' folder.
#include "benchsupport.h"
#include "colourphoto.h"
#include "heifgrid.h"
#include "jxlphoto.h"
#include "picture.h"
#include "testsupport.h"
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>
#include <sched.h>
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

// Each case against the reference, round after round.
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
        std::printf("  %-28s %.2f ms, ratio %.3f\n", cases[i].first, median(times[i]),
                    median(times[i]) / base);
}

cpu_set_t g_allCores;

void holdToOneCore(bool one)
{
    cpu_set_t set = g_allCores;
    if (one) {
        CPU_ZERO(&set);
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &g_allCores)) {
                CPU_SET(c, &set);
                break;
            }
    }
    sched_setaffinity(0, sizeof(set), &set);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::addLibraryPath(OC_PROGRAM_DIR);
    const bool quick = app.arguments().contains("--quick");
    const int rounds = quick ? 3 : 9;
    sched_getaffinity(0, sizeof(g_allCores), &g_allCores);
    std::printf("%d cores; %d interleaved rounds, medians\n", CPU_COUNT(&g_allCores), rounds);
    QTemporaryDir dir;

    const QImage photo = bench::photoImage(4032, 3024);
    const QString plain = octest::writeWithProfile(dir.filePath("plain.jpg"), "jpeg", photo, {});
    const QString profiled = octest::writeWithProfile(dir.filePath("adobe.jpg"), "jpeg", photo,
                                                      octest::colordProfile("AdobeRGB1998.icc"));
    compare(
        "4032 x 3024 JPEG, click to frame (1200 x 900), no profile",
        [&] {
            return !oc::LoadPicture(plain, {1200, 900}).isEmpty();
        },
        {{"with Adobe RGB profile",
          [&] {
              return !oc::LoadPicture(profiled, {1200, 900}).isEmpty();
          }}},
        rounds);
    compare(
        "4032 x 3024 JPEG, strip row (70 x 60), no profile",
        [&] {
            return !oc::LoadPicture(plain, {70, 60}, Qt::IgnoreAspectRatio).isEmpty();
        },
        {{"with Adobe RGB profile",
          [&] {
              return !oc::LoadPicture(profiled, {70, 60}, Qt::IgnoreAspectRatio).isEmpty();
          }}},
        rounds);

    // 8 x 6 tiles of 512: 4096 x 3072, a phone's 4032 x 3024 photo as its tiles cover it.
    const QString grid = dir.filePath("tiled.heic");
    octest::writeFile(grid, octest::heifGridBytes(bench::photoImage(512, 512), 8, 6));
    compare(
        "tiled HEIC 4096 x 3072, click to frame (1200 x 900), one core",
        [&] {
            holdToOneCore(true);
            const bool ok = !oc::LoadPicture(grid, {1200, 900}).isEmpty();
            holdToOneCore(false);
            return ok;
        },
        {{"every core",
          [&] {
              return !oc::LoadPicture(grid, {1200, 900}).isEmpty();
          }}},
        rounds);

    const QString jxl = octest::writeJxlWithCjxl(dir.filePath("photo.jxl"), photo);
    if (jxl.isEmpty()) {
        std::printf("JPEG XL: cjxl could not make the photo\n");
        return 1;
    }
    compare(
        "4032 x 3024 JPEG XL, djxl of the same file",
        [&] {
            QProcess djxl;
            djxl.start("djxl", {jxl, "--quiet"});
            return djxl.waitForFinished(120000) && djxl.exitStatus() == QProcess::NormalExit &&
                   djxl.exitCode() == 0;
        },
        {{"strip row (70 x 60)",
          [&] {
              return !oc::LoadPicture(jxl, {70, 60}, Qt::IgnoreAspectRatio).isEmpty();
          }},
         {"click to frame (1200 x 900)",
          [&] {
              return !oc::LoadPicture(jxl, {1200, 900}).isEmpty();
          }}},
        rounds);
    return 0;
}
