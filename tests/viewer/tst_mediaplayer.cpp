// SPDX-License-Identifier: GPL-3.0-or-later
// The media window's player control over Qt's GStreamer backend: generated
// sound and video files play through to their end (with no sound device on
// a test machine), a file it cannot open is reported once and playing goes
// on, "" empties it, and nothing of the media framework is made before the
// first file.
#include "hangguard.h"
#include "mediaplayer.h"
#include "testcase.h"
#include "testsupport.h"
#include "window.h"
#include <QGuiApplication>
#include <QMediaPlayer>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <memory>
#include <optional>

namespace {
/// Waits until the player has played the file through: it was seen playing
/// (it may already be when the spies start) and then reached the end of the media.
bool playsThrough(MediaPlayer& p, QSignalSpy& states, QSignalSpy& statuses, bool playingAtStart)
{
    auto ended = [&] {
        for (const auto& args : statuses)
            if (args.at(0).value<QMediaPlayer::MediaStatus>() == QMediaPlayer::EndOfMedia)
                return true;
        return false;
    };
    if (!QTest::qWaitFor(ended, 15000)) return false;
    bool played = playingAtStart;
    for (const auto& args : states)
        played =
            played || args.at(0).value<QMediaPlayer::PlaybackState>() == QMediaPlayer::PlayingState;
    return played &&
           octest::partIfMade<QMediaPlayer>(&p, "player")->error() == QMediaPlayer::NoError;
}

/// The part of `window` that can be seen, in the coordinates of `top`, one
/// of its ancestors: each window is clipped by the one it lies in.
QRect seenIn(const QWindow* window, const QWindow* top)
{
    QRect seen(QPoint(0, 0), window->size());
    for (const QWindow* w = window; w && w != top; w = w->parent()) {
        seen.translate(w->position());
        if (w->parent()) seen &= QRect(QPoint(0, 0), w->parent()->size());
    }
    return seen;
}
} // namespace

class TestMediaPlayer : public octest::TestCase {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::optional<octest::MessageBoxRecorder> m_boxes;

  private Q_SLOTS:
    void init() { m_boxes.emplace(); }
    void cleanup()
    {
        m_boxes.reset();
        TestCase::cleanup();
    }

    void nothingOfTheFrameworkBeforeTheFirstFile()
    {
        MediaPlayer p;
        QVERIFY(!octest::partIfMade<QMediaPlayer>(&p, "player"));
        QVERIFY(p.findChildren<QMediaPlayer*>().isEmpty());
        QVERIFY(!octest::control<QToolButton>(&p, "play")->isEnabled());
        p.setFileName(""); // emptying an empty player makes nothing either
        p.setCurrentPosition(-1.0);
        QVERIFY(!octest::partIfMade<QMediaPlayer>(&p, "player"));
    }

    void playsGeneratedFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("sound (WAV)") << "wav";
        QTest::newRow("video (AVI)") << "avi";
    }
    void playsGeneratedFiles()
    {
        QFETCH(QString, kind);
        const QString path = m_dir.filePath("clip." + kind);
        if (kind == "wav") {
            octest::writeWav(path, 300);
        } else {
            const QString why = octest::makeVideo(path);
            if (!why.isEmpty()) QSKIP(qPrintable(why));
        }
        MediaPlayer p;
        p.resize(344, 433);
        p.show();
        p.setFileName(path);
        QCOMPARE(p.FileName(), path);
        QVERIFY(octest::partIfMade<QMediaPlayer>(&p, "player"));
        const bool playing = octest::partIfMade<QMediaPlayer>(&p, "player")->playbackState() ==
                             QMediaPlayer::PlayingState;
        QSignalSpy states(octest::partIfMade<QMediaPlayer>(&p, "player"),
                          &QMediaPlayer::playbackStateChanged);
        QSignalSpy statuses(octest::partIfMade<QMediaPlayer>(&p, "player"),
                            &QMediaPlayer::mediaStatusChanged);
        QVERIFY(playsThrough(p, states, statuses, playing));
        QVERIFY(m_boxes->calls().isEmpty());

        if (kind != "wav") return;
        // The same name again plays it again from its start.
        states.clear();
        statuses.clear();
        p.setFileName(path);
        QVERIFY(playsThrough(p, states, statuses, false));
        QVERIFY(m_boxes->calls().isEmpty());
    }

    void unplayableFileIsReportedOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // null: no file at all
        QTest::newRow("missing sound file") << "gone.wav" << QByteArray();
        QTest::newRow("a video that is none")
            << "noise.avi" << QByteArray("this is no video at all");
    }
    void unplayableFileIsReportedOnce()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(name);
        if (!content.isNull()) octest::writeFile(path, content);
        MediaPlayer p;
        p.setFileName(path);
        QTRY_COMPARE_WITH_TIMEOUT(m_boxes->calls().size(), 1, 15000);
        QCOMPARE(m_boxes->texts(), QStringList{"Could not find the requested file."});
        // The player signals a failure more than once; let every signal arrive.
        QTest::qWait(300);
        QCOMPARE(m_boxes->calls().size(), 1);

        // Playing goes on with the next file.
        const QString good = octest::writeWav(m_dir.filePath("good.wav"), 200);
        QSignalSpy states(octest::partIfMade<QMediaPlayer>(&p, "player"),
                          &QMediaPlayer::playbackStateChanged);
        QSignalSpy statuses(octest::partIfMade<QMediaPlayer>(&p, "player"),
                            &QMediaPlayer::mediaStatusChanged);
        p.setFileName(good);
        QVERIFY(playsThrough(p, states, statuses, false));
        QCOMPARE(m_boxes->calls().size(), 1);
    }

    void emptyNameHoldsNothing()
    {
        const QString path = octest::writeWav(m_dir.filePath("long.wav"), 3000);
        MediaPlayer p;
        p.setFileName(path);
        QTRY_COMPARE_WITH_TIMEOUT(octest::partIfMade<QMediaPlayer>(&p, "player")->playbackState(),
                                  QMediaPlayer::PlayingState, 15000);
        p.setCurrentPosition(-1.0);
        QCOMPARE(octest::partIfMade<QMediaPlayer>(&p, "player")->playbackState(),
                 QMediaPlayer::StoppedState);
        p.setFileName("");
        QCOMPARE(p.FileName(), QString());
        QVERIFY(octest::partIfMade<QMediaPlayer>(&p, "player")->source().isEmpty());
        QCOMPARE(octest::partIfMade<QMediaPlayer>(&p, "player")->playbackState(),
                 QMediaPlayer::StoppedState);
        QVERIFY(!octest::control<QToolButton>(&p, "play")->isEnabled());
        QVERIFY(m_boxes->calls().isEmpty());
    }

    void pauseResumeAndStopButtons()
    {
        const QString path = octest::writeWav(m_dir.filePath("long.wav"), 3000);
        MediaPlayer p;
        p.show();
        auto* play = octest::control<QToolButton>(&p, "play");
        auto* stop = octest::control<QToolButton>(&p, "stop");
        p.setFileName(path);
        QTRY_COMPARE_WITH_TIMEOUT(octest::partIfMade<QMediaPlayer>(&p, "player")->playbackState(),
                                  QMediaPlayer::PlayingState, 15000);
        QVERIFY(play->isEnabled());
        QTest::mouseClick(play, Qt::LeftButton);
        QTRY_COMPARE(octest::partIfMade<QMediaPlayer>(&p, "player")->playbackState(),
                     QMediaPlayer::PausedState);
        QTest::mouseClick(play, Qt::LeftButton);
        QTRY_COMPARE(octest::partIfMade<QMediaPlayer>(&p, "player")->playbackState(),
                     QMediaPlayer::PlayingState);
        QTest::mouseClick(stop, Qt::LeftButton);
        QTRY_COMPARE(octest::partIfMade<QMediaPlayer>(&p, "player")->playbackState(),
                     QMediaPlayer::StoppedState);
        QCOMPARE(p.FileName(), path); // stopped, still holding the file
        QTest::mouseClick(play, Qt::LeftButton);
        QTRY_COMPARE(octest::partIfMade<QMediaPlayer>(&p, "player")->playbackState(),
                     QMediaPlayer::PlayingState);
    }

    void damagedMidiHoldsUpNothing_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("the next file") << "next";
        QTest::newRow("nothing") << "";
        QTest::newRow("the player goes") << "destroy";
    }
    void damagedMidiHoldsUpNothing()
    {
        // A track of noise: GStreamer's MIDI parser spins on it for good, and
        // any change to its pipeline waits on it.
        QFETCH(QString, then);
        QByteArray midi = QByteArray::fromHex("4d546864000000060000000100604d54726b00000fa0");
        QRandomGenerator noise(1);
        for (int i = 0; i < 4000; ++i)
            midi.append(char(noise.bounded(256)));
        const QString damaged = m_dir.filePath("damaged.mid");
        octest::writeFile(damaged, midi);
        const QString next = octest::writeWav(m_dir.filePath("after.wav"), 300);

        auto p = std::make_unique<MediaPlayer>();
        p->show();
        p->setFileName(damaged);
        {
            octest::HangGuard guard(5000);
            if (then == "destroy")
                p.reset();
            else
                p->setFileName(then == "next" ? next : QString());
            QVERIFY2(!guard.fired(), "the program was held up");
        }
        if (then == "next") {
            QCOMPARE(p->FileName(), next);
            QTRY_COMPARE_WITH_TIMEOUT(
                octest::partIfMade<QMediaPlayer>(p.get(), "player")->mediaStatus(),
                QMediaPlayer::EndOfMedia, 15000);
            QCOMPARE(octest::partIfMade<QMediaPlayer>(p.get(), "player")->error(),
                     QMediaPlayer::NoError);
        } else if (then.isEmpty()) {
            QVERIFY(!octest::partIfMade<QMediaPlayer>(p.get(), "player") ||
                    octest::partIfMade<QMediaPlayer>(p.get(), "player")->source().isEmpty());
            QVERIFY(!octest::control<QToolButton>(p.get(), "play")->isEnabled());
        }
        QVERIFY(m_boxes->calls().isEmpty());
    }

    void videoStaysInsideTheClientArea_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("sound (WAV)") << "wav";
        QTest::newRow("video (AVI)") << "avi";
    }
    void videoStaysInsideTheClientArea()
    {
        // As the media window holds it: a menu bar, and the player's top
        // above the client area.
        QFETCH(QString, kind);
        const QString path = m_dir.filePath("inside." + kind);
        if (kind == "wav") {
            octest::writeWav(path, 300);
        } else {
            const QString why = octest::makeVideo(path);
            if (!why.isEmpty()) QSKIP(qPrintable(why));
        }
        oc::Window host;
        host.menuBar()->addMenu("File");
        host.setClientSizeTwips(8100, 6165, false);
        auto* p = new MediaPlayer(host.client());
        p->setGeometry(187, -32, 344, 433);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        p->setFileName(path);
        QTRY_COMPARE_WITH_TIMEOUT(octest::partIfMade<QMediaPlayer>(p, "player")->playbackState(),
                                  QMediaPlayer::PlayingState, 15000);

        // The windows of the host's widgets; any other window below the
        // host's is the one the video is drawn in.
        QSet<QWindow*> widgetWindows;
        for (QWidget* w : host.findChildren<QWidget*>())
            if (w->windowHandle()) widgetWindows.insert(w->windowHandle());
        QWindow* video = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QWindow* w : QGuiApplication::allWindows()) {
                    if (widgetWindows.contains(w) || w == host.windowHandle() || !w->isVisible())
                        continue;
                    for (QWindow* a = w->parent(); a; a = a->parent())
                        if (a == host.windowHandle()) video = w;
                }
                return video != nullptr;
            }(),
            15000);
        // Where it can be seen: its rectangle clipped by each window it lies
        // in. Never over the menu bar; all of the player's screen that lies
        // in the client area.
        const QWidget* surface = octest::control<QWidget>(p, "screen");
        const QRect screen(surface->mapTo(&host, QPoint(0, 0)), surface->size());
        const QRect client(host.client()->mapTo(&host, QPoint(0, 0)), host.client()->size());
        QTRY_COMPARE_WITH_TIMEOUT(seenIn(video, host.windowHandle()), screen & client, 5000);
        QVERIFY(!seenIn(video, host.windowHandle()).intersects(host.menuBar()->geometry()));
    }
};

QTEST_MAIN(TestMediaPlayer)
#include "tst_mediaplayer.moc"
