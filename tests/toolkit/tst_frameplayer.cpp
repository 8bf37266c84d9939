// SPDX-License-Identifier: GPL-3.0-or-later
// The player of moving pictures: every frame in its order and for its own
// delay, the file's loop count, frames kept within the memory budget.
#include "frameplayer.h"
#include "movingpicture.h"
#include "testcase.h"
#include "testsupport.h"
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// Plays small generated GIF, WebP and AVIF files through oc::FramePlayer and compares what it
// shows with what was put in. Each test writes a file of plain coloured frames, attaches a
// Recorder, calls play() and lets the event loop run until enough frames have come or the player
// has finished. The Recorder must be attached before play(), or the first frames could go unseen.
// The player's memory budget is shared by all players, so it is put back after every test.
struct Shown {
    int number = -1;
    int delay = 0;
    QColor colour;
};

QColor centre(const QImage& img)
{
    // The frames are plain colours, so one pixel stands for the whole; the middle one is farthest
    // from edges that scaling could blend.
    return img.pixelColor(img.width() / 2, img.height() / 2);
}

bool near(const QColor& a, const QColor& b, int tolerance = 8)
{
    // Encoding and decoding may shift a colour slightly. Each channel may be off by the tolerance,
    // so 250 passes for 255 but 240 does not.
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// Records each frame as it comes to be drawn.
struct Recorder {
    // The lambdas hold this recorder's address, so it must not be copied or moved while the player
    // can still emit.
    explicit Recorder(oc::FramePlayer& player)
    {
        QObject::connect(&player, &oc::FramePlayer::frameChanged, &player, [this, &player] {
            // Number, delay and picture are read inside the signal, while the player still stands
            // on the frame it announces; later it may have moved on.
            shown.append({player.frameNumber(), player.frameDelay(), centre(player.frame())});
            times.append(clock.elapsed());
        });
        QObject::connect(&player, &oc::FramePlayer::finished, &player, [this] { finished = true; });
        clock.start();
    }
    int passes() const
    {
        // A pass counts as soon as its frame 0 shows, not when it is complete: the frames 0, 1, 0
        // make two passes.
        return int(std::count_if(shown.begin(), shown.end(),
                                 [](const Shown& s) { return s.number == 0; }));
    }
    QList<Shown> shown;
    QList<qint64> times;
    QElapsedTimer clock;
    bool finished = false;
};

// The frame durations a WebP file holds (its ANMF chunks), read here so that
// what the encoder wrote is what is expected.
QList<int> webpDurations(const QByteArray& file)
{
    QList<int> out;
    // Chunks start after the 12-byte RIFF header. Each has a 4-byte tag and a 4-byte little-endian
    // length, and the loop condition keeps both inside the data.
    for (qsizetype at = 12; at + 8 <= file.size();) {
        const quint32 size = qFromLittleEndian<quint32>(file.constData() + at + 4);
        if (file.mid(at, 4) == "ANMF" && at + 8 + 16 <= file.size()) {
            // In an ANMF chunk the duration follows four 3-byte fields for position and size,
            // hence the 12. It is 24 bits long, lowest byte first: 30, 0, 0 reads as 30 ms.
            const auto* p = reinterpret_cast<const uchar*>(file.constData() + at + 8 + 12);
            out.append(p[0] | p[1] << 8 | p[2] << 16);
        }
        // Chunks are padded to an even length, and the stored length leaves the padding out. A
        // length of 17 moves on by 8 + 17 + 1 = 26.
        at += 8 + qsizetype(size) + (size & 1);
    }
    return out;
}

} // namespace

class TestFramePlayer : public octest::TestCase {
    Q_OBJECT
    QTemporaryDir m_dir;
    int m_n = 0;
    // The counter gives every call a new name, so no row finds the file of an earlier one.
    QString next(const char* suffix) { return m_dir.filePath(QString::number(++m_n) + suffix); }

  private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void cleanup()
    {
        // Undoes the small budgets of framesKeptWithinTheBudget, which would otherwise carry over
        // into later tests. Qt Test calls this after each row, even a failed one.
        oc::FramePlayer::setMemoryBudget(qint64(128) << 20);
        // This slot hides the one of the base class, which therefore has to be called by name.
        TestCase::cleanup();
    }

    void shownDelays_data()
    {
        // The border lies at 20 ms: delays below it are shown as 100 ms, from there on as the file
        // has them.
        QTest::addColumn<int>("file");
        QTest::addColumn<int>("shown");
        QTest::newRow("none") << 0 << 100;
        QTest::newRow("10 ms") << 10 << 100;
        QTest::newRow("19 ms") << 19 << 100;
        QTest::newRow("20 ms") << 20 << 20;
        QTest::newRow("70 ms") << 70 << 70;
        QTest::newRow("3 s") << 3000 << 3000;
    }
    void shownDelays()
    {
        QFETCH(int, file);
        QFETCH(int, shown);
        QCOMPARE(oc::FramePlayer::shownDelay(file), shown);
    }

    // Each kind of moving picture, every frame in the order of the file with
    // its own delay, from its own decoder.
    void everyFrameInOrder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<int>>("fileDelays"); // ms
        // All are multiples of 10 because GIF counts in hundredths of a second: 70 ms is written
        // as 7. Shown, the four become 100, 100, 20 and 70 ms.
        QTest::newRow("gif") << "gif" << QList<int>{0, 10, 20, 70};
        QTest::newRow("webp") << "webp" << QList<int>{0, 30, 50, 20};
        QTest::newRow("avif sequence") << "avif" << QList<int>{40, 40, 40, 40};
        QTest::newRow("avif sequence, no still") << "avis" << QList<int>{30, 30, 30, 30};
    }
    void everyFrameInOrder()
    {
        QFETCH(QString, kind);
        QFETCH(QList<int>, fileDelays);
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow};
        const QSize size(40, 30);
        QString path;
        if (kind == "gif") {
            QList<octest::GifFrame> frames = octest::plainFrames(size, colours, 0);
            for (int i = 0; i < frames.size(); ++i)
                frames[i].delay = fileDelays[i] / 10;
            path = octest::writeGif(next(".gif"), frames);
        } else if (kind == "webp") {
            path = next(".webp");
            // The delay option is also in hundredths and applies to the images named after it, so
            // it is repeated before each colour.
            QStringList args{"-size", "40x30"};
            for (int i = 0; i < colours.size(); ++i)
                args << "-delay" << QString::number(fileDelays[i] / 10)
                     << "xc:" + colours[i].name();
            args << "-define"
                 << "webp:lossless=true"
                 << "-loop"
                 << "0" << path;
            QCOMPARE(QProcess::execute("convert", args), 0);
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The encoder may place its delays otherwise than it was asked.
            fileDelays = webpDurations(f.readAll());
            // The expected delays now come from the file. An encoder that merged or dropped a
            // frame would leave fewer of them, and the lookups by frame number below would run
            // past the end.
            QCOMPARE(fileDelays.size(), colours.size());
        } else {
            // One delay serves the whole sequence, which is why the AVIF rows repeat a single
            // value.
            path = octest::writeAvifSequence(next(".avif"), octest::plainPictures(size, colours),
                                             fileDelays[0], kind == "avif");
        }
        oc::FramePlayer player;
        Recorder rec(player);
        player.play(path, size);
        // Two full passes, so that the step from the last frame back to the first is checked as
        // well; the sixth frame shown, i = 5, must be frame 1.
        QTRY_VERIFY_WITH_TIMEOUT(rec.shown.size() >= 2 * colours.size(), 10000);
        for (int i = 0; i < 2 * colours.size(); ++i) {
            const int n = i % int(colours.size());
            QCOMPARE(rec.shown[i].number, n);
            QCOMPARE(rec.shown[i].delay, oc::FramePlayer::shownDelay(fileDelays[n]));
            QVERIFY2(near(rec.shown[i].colour, colours[n]),
                     qPrintable(QString("frame %1 is %2").arg(n).arg(rec.shown[i].colour.name())));
        }
    }

    // A file that asks for no delay at all shows each frame a tenth of a
    // second, not as fast as it can.
    void zeroDelaysAtATenthOfASecond()
    {
        const QString path = octest::writeGif(
            next(".gif"), octest::plainFrames({16, 16}, {Qt::red, Qt::green, Qt::blue}, 0));
        oc::FramePlayer player;
        Recorder rec(player);
        player.play(path, {16, 16});
        // Five frames of a file with three take the check past the end of the first pass.
        QTRY_VERIFY_WITH_TIMEOUT(rec.shown.size() >= 5, 10000);
        for (int i = 1; i < rec.shown.size(); ++i) {
            // The wait before frame i is the delay of the frame before it.
            QCOMPARE(rec.shown[i - 1].delay, 100);
            // A timer may wake a little early, never a frame's length.
            QVERIFY2(rec.times[i] - rec.times[i - 1] >= 90,
                     qPrintable(QString::number(rec.times[i] - rec.times[i - 1])));
        }
    }

    void loopsAsTheFileSays_data()
    {
        QTest::addColumn<int>("loops");
        QTest::addColumn<int>("passes"); // 0: for ever
        QTest::newRow("no loop extension: once") << octest::kGifNoLoop << 1;
        // The number in a GIF counts repeats after the first showing, so 2 gives three passes.
        QTest::newRow("repeated twice: three passes") << 2 << 3;
        QTest::newRow("0: for ever") << 0 << 0;
    }
    void loopsAsTheFileSays()
    {
        QFETCH(int, loops);
        QFETCH(int, passes);
        const QString path = octest::writeGif(
            next(".gif"), octest::plainFrames({16, 16}, {Qt::red, Qt::blue}, 2), loops);
        oc::FramePlayer player;
        Recorder rec(player);
        player.play(path, {16, 16});
        // Playing for ever cannot be waited out. Five passes, more than the other rows reach, with
        // the player still running stand for it.
        if (passes == 0) {
            QTRY_VERIFY_WITH_TIMEOUT(rec.passes() >= 5, 10000);
            QVERIFY(player.isPlaying());
            QVERIFY(!rec.finished);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(rec.finished, 10000);
        QCOMPARE(rec.passes(), passes);
        QCOMPARE(rec.shown.size(), 2 * passes);
        QVERIFY(!player.isPlaying());
        // The last frame stays.
        QCOMPARE(player.frameNumber(), 1);
        QVERIFY(near(centre(player.frame()), Qt::blue));
        // Each frame lasts 20 ms here, so a timer left running would show several more in this
        // time.
        QTest::qWait(100);
        QCOMPARE(rec.shown.size(), 2 * passes);
    }

    // Within the budget each frame is decoded once, however often it shows;
    // past it, a few frames at a time are decoded, pass by pass, and the
    // picture plays all the same.
    void framesKeptWithinTheBudget_data()
    {
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<bool>("kept");
        // Four bytes a pixel make 4800 bytes a frame. All three need 14400, so a budget of two
        // frames, 9600, cannot keep them.
        const qint64 frameBytes = 40 * 30 * 4;
        QTest::newRow("all fit") << (qint64(128) << 20) << true;
        QTest::newRow("two of three fit") << 2 * frameBytes << false;
        QTest::newRow("none fits") << qint64(1) << false;
    }
    void framesKeptWithinTheBudget()
    {
        QFETCH(qint64, budget);
        QFETCH(bool, kept);
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
        // Has to come before play(), so that the player works under this budget from its first
        // frame.
        oc::FramePlayer::setMemoryBudget(budget);
        const QString path =
            octest::writeGif(next(".gif"), octest::plainFrames({40, 30}, colours, 2));
        oc::FramePlayer player;
        Recorder rec(player);
        player.play(path, {40, 30});
        // The fourth frame 0 means three passes are complete. Kept frames were decoded 3 times in
        // all, the others at least 3 * 3 = 9 times.
        QTRY_VERIFY_WITH_TIMEOUT(rec.passes() >= 4, 10000);
        QCOMPARE(player.keepsEveryFrame(), kept);
        if (kept)
            QCOMPARE(player.framesDecoded(), 3);
        else
            QVERIFY2(player.framesDecoded() >= 3 * 3,
                     qPrintable(QString::number(player.framesDecoded())));
        // Checked for every budget: frames that are dropped and decoded again must still come in
        // order and with their own content.
        for (int i = 0; i < rec.shown.size(); ++i) {
            QCOMPARE(rec.shown[i].number, i % 3);
            QVERIFY(near(rec.shown[i].colour, colours[i % 3]));
        }
    }

    // Frames are made at the size they are drawn, whatever the file's.
    void framesAtTheDrawnSize_data()
    {
        QTest::addColumn<QSize>("drawn");
        QTest::newRow("smaller") << QSize(20, 15);
        QTest::newRow("own size") << QSize(40, 30);
        // 100 by 40 is not the file's 4 to 3, so the picture has to fill the size rather than keep
        // its shape.
        QTest::newRow("larger, stretched") << QSize(100, 40);
    }
    void framesAtTheDrawnSize()
    {
        QFETCH(QSize, drawn);
        const QString path =
            octest::writeGif(next(".gif"), octest::plainFrames({40, 30}, {Qt::red, Qt::blue}, 5));
        oc::FramePlayer player;
        Recorder rec(player);
        player.play(path, drawn);
        QTRY_VERIFY_WITH_TIMEOUT(rec.shown.size() >= 2, 10000);
        // The image itself must have the drawn size, not just the size the player reports.
        QCOMPARE(player.frame().size(), drawn);
        QCOMPARE(player.size(), drawn);
    }

    void stopForgetsTheFrames()
    {
        const QString path =
            octest::writeGif(next(".gif"), octest::plainFrames({16, 16}, {Qt::red, Qt::blue}, 2));
        oc::FramePlayer player;
        Recorder rec(player);
        player.play(path, {16, 16});
        QTRY_VERIFY_WITH_TIMEOUT(rec.shown.size() >= 2, 10000);
        player.stop();
        QVERIFY(player.frame().isNull());
        QVERIFY(!player.isPlaying());
        // Counted after stop(), so that only frames arriving later can change it. The 150 ms below
        // are more than seven frame delays of 20 ms.
        const qsizetype seen = rec.shown.size();
        QTest::qWait(150);
        QCOMPARE(rec.shown.size(), seen);
    }

    // A file that is not a moving picture, or is gone, plays nothing.
    void nothingToPlay_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("gone") << "gone";
        QTest::newRow("not a picture") << "text";
    }
    void nothingToPlay()
    {
        QFETCH(QString, what);
        // Only a name so far; in the "gone" row nothing is ever written there.
        const QString path = next(".gif");
        // The signature is that of a real GIF, so looking at the first bytes is not enough to turn
        // the file down.
        if (what == "text") octest::writeFile(path, "GIF89a but nothing after");
        oc::FramePlayer player;
        Recorder rec(player);
        player.play(path, {16, 16});
        // finished comes even when no frame ever did, so whoever waits for the end is not left
        // waiting.
        QTRY_VERIFY_WITH_TIMEOUT(rec.finished, 10000);
        QVERIFY(rec.shown.isEmpty());
        QVERIFY(player.frame().isNull());
    }
};

QTEST_MAIN(TestFramePlayer)
#include "tst_frameplayer.moc"
