// SPDX-License-Identifier: GPL-3.0-or-later
// Moving pictures in the show: they play where and as large as a still
// picture of their size shows, until the next tick.
#include "colourphoto.h"
#include "editorcontrols.h"
#include "form1.h"
#include "form2.h"
#include "frameplayer.h"
#include "movingpicture.h"
#include "program.h"
#include "showpicture.h"
#include "showrules.h"
#include "showstate.h"
#include "showtestsupport.h"
#include "testcase.h"
#include "testsupport.h"
#include "timer.h"
#include "windowfixture.h"
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

// Image1 and Timer1 look the controls up afresh at each call, so no pointer outlives the windows
// of one row.
oc::Timer* Timer1(const Form2* s)
{
    return octest::control<oc::Timer>(s, "Timer1");
}
ShowPicture* Image1(const Form2* s)
{
    return octest::control<ShowPicture>(s, "Image1");
}

// The colour at the middle of the picture, as the show's window shows it.
QColor shown(Form2* s)
{
    // Grabbing the window renders it with its child widgets, so the colour is the one drawn, not
    // merely the one the player holds.
    return s->grab().toImage().pixelColor(Image1(s)->geometry().center());
}

} // namespace

// Each row writes a still and a moving picture of one size, starts the show from the editor and
// drives it by firing its timer by hand. The still's place is measured first and then serves as
// the reference for the moving picture.
class TestShowMoving : public octest::TestCase {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Optional, so that init() can build a new fixture for each row and cleanup() can destroy it.
    std::optional<octest::WindowFixture> m_windows;
    int m_n = 0;

    // Opens the editor, presses the button that opens the show, and returns the show's window. The
    // playlist has to be stored before this call.
    Form2* start()
    {
        Form1* f = oc::Windows::startUp<Form1>();
        showtest::click(f, "Command5");
        Form2* s = oc::Windows::find<Form2>();
        Q_ASSERT(s);
        // Only the test's ticks: the show's own would come in the middle.
        Timer1(s)->setInterval(65535);
        return s;
    }

  private Q_SLOTS:
    void initTestCase()
    {
        oc::setProgramTitle("Picturade");
        QVERIFY(m_dir.isValid());
    }
    void init()
    {
        showtest::emptyStore();
        // The state is shared by the whole program, so it goes back to its defaults before any
        // window of the next row exists.
        showState() = ShowState{};
        m_windows.emplace();
    }
    void cleanup()
    {
        m_windows.reset();
        TestCase::cleanup();
    }

    // Delays are in milliseconds. A GIF that stores 0 is expected to play at 100.
    void playsAtTheStillsPlace_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("fileDelay");
        QTest::addColumn<int>("shownDelay");
        QTest::newRow("gif at its own size") << "gif" << QSize(60, 40) << 50 << 50;
        QTest::newRow("gif larger than the screen, reduced")
            << "gif" << QSize(1800, 1000) << 80 << 80;
        QTest::newRow("gif without delays") << "gif" << QSize(60, 40) << 0 << 100;
        QTest::newRow("avif, the sequence alone") << "avif" << QSize(64, 48) << 60 << 60;
    }
    void playsAtTheStillsPlace()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(int, fileDelay);
        QFETCH(int, shownDelay);
        // m_dir serves all rows, so the counter keeps their files apart: the first row writes
        // still1.bmp and moving1.gif.
        const QString still =
            octest::writePicture(m_dir.filePath(QString("still%1.bmp").arg(++m_n)), size.width(),
                                 size.height(), Qt::cyan);
        const QString moving = m_dir.filePath(QString("moving%1.%2").arg(m_n).arg(kind));
        // GIF files count delays in hundredths of a second, so 50 ms is passed as 5; the AVIF
        // writer gets the value undivided.
        if (kind == "gif")
            octest::writeGif(moving,
                             octest::plainFrames(size, {Qt::red, Qt::blue}, fileDelay / 10));
        else
            octest::writeAvifSequence(moving, octest::plainPictures(size, {Qt::red, Qt::blue}),
                                      fileDelay, false);
        showtest::storePlaylist({still, moving, still});
        Form2* s = start();
        Timer1(s)->fire();
        QVERIFY(Image1(s)->isVisible());
        const QRect stillPlace = Image1(s)->geometry();
        QCOMPARE(stillPlace.size(), showrules::shownSize(size, s->client()->size()));

        Timer1(s)->fire();
        QVERIFY(Image1(s)->isVisible());
        QCOMPARE(Image1(s)->geometry(), stillPlace);
        // The frames are red, then blue. Seeing red after blue, and then blue again, shows that
        // the sequence starts over instead of stopping at its last frame.
        for (const QColor& next : {QColor(Qt::blue), QColor(Qt::red), QColor(Qt::blue)})
            QTRY_VERIFY2_WITH_TIMEOUT(octest::near(shown(s), next, 8), qPrintable(shown(s).name()),
                                      5000);
        QVERIFY(Image1(s)->player());
        QCOMPARE(Image1(s)->player()->frameDelay(), shownDelay);
        // The player's frame already has the size shown, also in the row where the picture is
        // reduced.
        QCOMPARE(Image1(s)->player()->frame().size(), stillPlace.size());

        // The next tick's still picture stops it.
        Timer1(s)->fire();
        QVERIFY(!Image1(s)->player()->isPlaying());
        // The three waits add up to at least 180 ms, longer than the longest delay of 100 ms, so a
        // frame that still came through would replace the cyan.
        for (int i = 0; i < 3; ++i) {
            QTest::qWait(60);
            QVERIFY(octest::near(shown(s), Qt::cyan, 8));
        }
    }
};

QTEST_MAIN(TestShowMoving)
#include "tst_showmoving.moc"
