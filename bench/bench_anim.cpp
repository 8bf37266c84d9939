// SPDX-License-Identifier: GPL-3.0-or-later
// What a playing picture costs: the share of one core the program takes
// while a 1,000 x 1,000, 50-frame GIF plays in the frame, against Qt's own
// movie player (QMovie in a QLabel, at the same drawn size) and against a
// still picture shown; and how long a key in the file list takes to show
// the next picture while the GIF plays (during its first pass, when its
// frames are being decoded, and once they are kept), against the same key
// while a still picture is shown.
//
//   bench_anim [ROUNDS]
//
// ROUNDS (default 3) rounds of the core share, each measuring the three
// cases one after the other; ten keys of each kind per round. Every figure
// is a median.

#include "benchsupport.h"
#include "events.h"
#include "filelist.h"
#include "frameplayer.h"
#include "imageframe.h"
#include "main.h"
#include "movingpicture.h"
#include "picture.h"
#include "program.h"
#include "services.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <ctime>
#include <vector>

namespace {

QTextStream out(stdout);
using bench::median;

constexpr int kSide = 1000;
constexpr int kFrames = 50;
constexpr int kDelayCs = 4; // 25 frames a second: a pass lasts two seconds
constexpr int kSteadyMs = 4000;

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Lets the program run for ms, sleeping while it has nothing to do.
void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the program until done() holds, looking every 10 ms.
template <class F> void runUntil(F done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 60000)
        spin(10);
}

// 50 frames of diagonal bands of 200 colours, moving from frame to frame.
QString writeBigGif(const QString& path)
{
    QList<QRgb> colours;
    for (int i = 0; i < 200; ++i)
        colours.append(QColor::fromHsv(i * 359 / 200, 200 + i % 56, 120 + (i * 7) % 136).rgb());
    QList<octest::GifFrame> frames;
    for (int f = 0; f < kFrames; ++f) {
        QImage img(kSide, kSide, QImage::Format_RGB32);
        for (int y = 0; y < kSide; ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < kSide; ++x)
                line[x] = colours[((x + f * 20) / 10 + y / 10) % 200];
        }
        frames.append({img, kDelayCs});
    }
    return octest::writeGif(path, frames, 0);
}

// Sends a key to the file list and waits until the frame has painted a new
// picture: what the user waits for between the key and the picture.
class KeyProbe : public QObject {
  public:
    KeyProbe(oc::FileList* files, oc::ImageFrame* frame) : m_files(files), m_frame(frame)
    {
        m_frame->installEventFilter(this);
    }
    double press(Qt::Key key)
    {
        m_shown = m_frame->Picture().Handle();
        QEventLoop loop;
        m_loop = &loop;
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        QElapsedTimer t;
        t.start();
        QCoreApplication::postEvent(m_files, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        QCoreApplication::postEvent(m_files,
                                    new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
        // Ends once the repaint that draws the new picture is over.
        loop.exec();
        m_loop = nullptr;
        return double(t.nsecsElapsed()) / 1e6;
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (m_loop && e->type() == QEvent::Paint && m_frame->Picture().Handle() != m_shown &&
            m_frame->Picture().Handle() != 0)
            m_loop->quit();
        return false;
    }

  private:
    oc::FileList* m_files;
    oc::ImageFrame* m_frame;
    long m_shown = 0;
    QEventLoop* m_loop = nullptr;
};

struct Share {
    double firstPassCpu = 0; // seconds of CPU until every frame was kept
    double steady = 0;       // CPU seconds per wall second after that
};

Share playInTheFrame(oc::FileList* files, oc::ImageFrame* frame)
{
    Share s;
    const double cpu0 = cpuSeconds();
    files->setListIndex(0);
    runUntil([frame] { return frame->player() && frame->player()->keepsEveryFrame(); });
    s.firstPassCpu = cpuSeconds() - cpu0;
    const double cpu1 = cpuSeconds();
    QElapsedTimer t;
    t.start();
    spin(kSteadyMs);
    s.steady = (cpuSeconds() - cpu1) / (double(t.nsecsElapsed()) / 1e9);
    return s;
}

Share stillInTheFrame(oc::FileList* files)
{
    files->setListIndex(2);
    spin(300);
    const double cpu0 = cpuSeconds();
    QElapsedTimer t;
    t.start();
    spin(kSteadyMs);
    return {0, (cpuSeconds() - cpu0) / (double(t.nsecsElapsed()) / 1e9)};
}

Share playInAMovie(const QString& path, QSize drawn)
{
    Share s;
    QLabel label;
    label.resize(drawn);
    label.show();
    QMovie movie(path);
    movie.setScaledSize(drawn);
    label.setMovie(&movie);
    const double cpu0 = cpuSeconds();
    movie.start();
    runUntil([&movie] { return movie.currentFrameNumber() >= kFrames - 1; });
    s.firstPassCpu = cpuSeconds() - cpu0;
    const double cpu1 = cpuSeconds();
    QElapsedTimer t;
    t.start();
    spin(kSteadyMs);
    s.steady = (cpuSeconds() - cpu1) / (double(t.nsecsElapsed()) / 1e9);
    movie.stop();
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 3;
    QTemporaryDir dir;
    const QString folder = dir.path();
    out << "bench_anim: writing a " << kSide << " x " << kSide << ", " << kFrames << "-frame GIF..."
        << Qt::endl;
    const QString gif = writeBigGif(folder + "/a.gif");
    bench::photoImage(kSide, kSide).save(folder + "/b.jpg", "JPG", 90);
    bench::photoImage(kSide, kSide).save(folder + "/c.jpg", "JPG", 90);

    oc::setProgramFolder(folder);
    oc::setProgramTitle("Ocellan");
    oc::services().lastWindowGone = [] {};
    Main* m = oc::Windows::startUp<Main>();
    auto* files = m->findChild<oc::FileList*>("File1");
    auto* frame = m->findChild<oc::ImageFrame*>("Image1");
    oc::DoEvents();
    files->setListIndex(0);
    oc::DoEvents();
    const QSize drawn = frame->pictureRect().size();
    out << "cores " << QThread::idealThreadCount() << ", frame draws the GIF at " << drawn.width()
        << " x " << drawn.height() << ", frame budget " << oc::FramePlayer::memoryBudget() / 1048576
        << " MiB, its frames take "
        << qint64(drawn.width()) * drawn.height() * 4 * kFrames / 1048576 << " MiB" << Qt::endl;

    std::vector<double> oursFirst, oursSteady, movieFirst, movieSteady, still;
    int oursDecodes = 0;
    for (int r = 0; r < rounds; ++r) {
        const Share ours = playInTheFrame(files, frame);
        oursDecodes = frame->player()->framesDecoded();
        const Share idle = stillInTheFrame(files);
        const Share movie = playInAMovie(gif, drawn);
        oursFirst.push_back(ours.firstPassCpu);
        oursSteady.push_back(ours.steady);
        movieFirst.push_back(movie.firstPassCpu);
        movieSteady.push_back(movie.steady);
        still.push_back(idle.steady);
    }
    out << Qt::fixed;
    out.setRealNumberPrecision(3);
    out << "core share while it plays (after its first pass): ours " << median(oursSteady) * 100
        << " %, QMovie+QLabel " << median(movieSteady) * 100 << " %, a still picture "
        << median(still) * 100 << " %" << Qt::endl;
    out << "  ours / QMovie: " << median(oursSteady) / median(movieSteady) << Qt::endl;
    out << "first pass, CPU seconds: ours " << median(oursFirst) << ", QMovie "
        << median(movieFirst) << "; ours / QMovie: " << median(oursFirst) / median(movieFirst)
        << "; frames decoded by ours after " << kSteadyMs / 1000 << " s more: " << oursDecodes
        << Qt::endl;

    KeyProbe probe(files, frame);
    std::vector<double> idleKeys, firstPassKeys, keptKeys;
    for (int r = 0; r < 10; ++r) {
        // From a still picture to b.jpg.
        files->setListIndex(2);
        spin(600);
        idleKeys.push_back(probe.press(Qt::Key_Up));
        // From the GIF, while its frames are decoded, to b.jpg.
        files->setListIndex(0);
        spin(600);
        firstPassKeys.push_back(probe.press(Qt::Key_Down));
        // From the GIF once every frame is kept.
        files->setListIndex(0);
        runUntil([frame] { return frame->player()->keepsEveryFrame(); });
        spin(500);
        keptKeys.push_back(probe.press(Qt::Key_Down));
    }
    out << "key to picture: still shown " << median(idleKeys) << " ms, GIF in its first pass "
        << median(firstPassKeys) << " ms, GIF looping " << median(keptKeys) << " ms" << Qt::endl;
    out << "  first pass / still: " << median(firstPassKeys) / median(idleKeys)
        << ", looping / still: " << median(keptKeys) / median(idleKeys) << Qt::endl;
    oc::Windows::destroyAll();
    return 0;
}
