// SPDX-License-Identifier: GPL-3.0-or-later
// The media window's player and start-up.
//   bench_media [--quick]
// 1. Ocellan's start-up as built (the player made at the first file) against a
//    start-up that makes Qt's player, audio output and video surface while the
//    windows load; each a whole process, started the same way.
// 2. The first file handed to the player (which brings up the media framework)
//    against a later one.
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.
#include "benchsupport.h"
#include "frmmedia.h"
#include "main.h"
#include "mediaplayer.h"
#include "program.h"
#include "services.h"
#include "window.h"
#include <QApplication>
#include <QAudioOutput>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaPlayer>
#include <QProcess>
#include <QTemporaryDir>
#include <QVideoWidget>
#include <QtEndian>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::median;

void writeSilence(const QString& path, int milliseconds)
{
    const quint32 bytes = 8000 * 2 * milliseconds / 1000;
    QByteArray wav("RIFF");
    auto u32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    u32(36 + bytes);
    wav.append("WAVEfmt ");
    u32(16);
    wav.append("\x01\x00\x01\x00", 4);
    u32(8000);
    u32(16000);
    wav.append("\x02\x00\x10\x00", 4);
    wav.append("data");
    u32(bytes);
    wav.append(QByteArray(bytes, '\0'));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(wav);
}

/// One start of the program in this process; quits once the main window is on the screen.
int probe(bool eager)
{
    oc::setProgramTitle("Ocellan");
    Main* main = oc::Windows::startUp<Main>();
    if (eager) {
        // What the load step would cost if it made the player's heavy parts.
        auto* player = new QMediaPlayer(oc::Windows::find<frmMedia>());
        player->setAudioOutput(new QAudioOutput(player));
        auto* video = new QVideoWidget(oc::Windows::find<frmMedia>()->client());
        player->setVideoOutput(video);
    }
    if (!QTest::qWaitForWindowExposed(main)) return 1;
    std::_Exit(0);
}

void benchStartUp(const QString& folder, bool quick)
{
    std::printf("Start-up to the main window shown, player made at the first file, against\n"
                "the player made while the windows load (each a whole process):\n");
    const QString self = QCoreApplication::applicationFilePath();
    auto run = [&](const char* mode) {
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.setWorkingDirectory(folder);
        p.start(self, {"--probe", mode});
        p.waitForFinished(60000);
        return t.nsecsElapsed() / 1e6;
    };
    std::vector<double> lazy, eager;
    const int reps = quick ? 3 : 11;
    for (int i = 0; i < reps; ++i) {
        lazy.push_back(run("lazy"));
        eager.push_back(run("eager"));
    }
    std::printf("  made at the first file %.1f ms, made at load %.1f ms, ratio %.2f\n",
                median(lazy), median(eager), median(eager) / median(lazy));
}

double untilPlaying(MediaPlayer& p, const QString& path)
{
    QElapsedTimer t;
    t.start();
    p.setFileName(path);
    const bool playing = QTest::qWaitFor(
        [&] {
            return p.findChild<QMediaPlayer*>("player")->playbackState() ==
                       QMediaPlayer::PlayingState &&
                   p.findChild<QMediaPlayer*>("player")->mediaStatus() ==
                       QMediaPlayer::BufferedMedia;
        },
        15000);
    if (!playing) std::printf("  (%s did not play)\n", qPrintable(path));
    return t.nsecsElapsed() / 1e6;
}

void benchFirstFile(const QString& folder)
{
    std::printf("A file handed to the player until it plays: the first one (the media\n"
                "framework comes up) against a later one:\n");
    writeSilence(folder + "/a.wav", 2000);
    writeSilence(folder + "/b.wav", 2000);
    MediaPlayer p;
    p.show();
    const double first = untilPlaying(p, folder + "/a.wav");
    std::vector<double> later;
    for (int i = 0; i < 5; ++i)
        later.push_back(untilPlaying(p, folder + (i % 2 ? "/a.wav" : "/b.wav")));
    std::printf("  first %.1f ms, later %.1f ms, ratio %.2f\n", first, median(later),
                first / median(later));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ocellan");
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf("--probe");
    if (at >= 0 && at + 1 < args.size()) return probe(args[at + 1] == "eager");
    oc::services().endProgram = [](int) {};
    QTemporaryDir dir;
    benchStartUp(dir.path(), args.contains("--quick"));
    benchFirstFile(dir.path());
    return 0;
}
