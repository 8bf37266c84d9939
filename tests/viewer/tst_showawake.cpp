// SPDX-License-Identifier: GPL-3.0-or-later
// Both programs' picture shows keep the screen awake from their start to
// their end, pauses included, and give it back however they end. The
// desktop's screen saver service is played by the test on a bus of its own.
#include "busrecorder.h"
#include "filelist.h"
#include "form1.h"
#include "form2.h"
#include "main.h"
#include "mainfixture.h"
#include "program.h"
#include "settings.h"
#include "showstate.h"
#include "showstore.h"
#include "testcase.h"
#include "testsupport.h"
#include "timer.h"
#include "windowfixture.h"
#include <QGuiApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using octest::BusRecorder;

namespace {

// Runs picture shows in Form2 and in Main against a recorder that owns the screen saver's bus
// name, and compares the Inhibit and UnInhibit calls it receives, in order. Each Inhibit is
// answered with a cookie, and the matching UnInhibit must carry that cookie back. Tests mostly
// fire the show timers by hand, so pictures advance without real waiting. The recorder must exist
// before the windows and outlast them, which init and cleanup arrange for every test.
const QString inhibit = "org.freedesktop.ScreenSaver.Inhibit";
const QString unInhibit = "org.freedesktop.ScreenSaver.UnInhibit";

// Gives an unwanted call time to arrive. Checking that nothing more was sent needs this wait,
// because QTRY_COMPARE passes at once when the list already matches.
void letTheBusRun()
{
    QTest::qWait(300);
}

} // namespace

class TestShowAwake : public octest::TestCase {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Filled once in initTestCase and shared by all tests; startPicturade shows the first two.
    QStringList m_pictures;
    // Optional so that init can build a fresh recorder for each test and cleanup can destroy it at
    // a chosen moment.
    std::optional<BusRecorder> m_bus;
    std::optional<octest::WindowFixture> m_windows;

    /// The last cookie handed out has been given back, and nothing else.
    void expectGivenBack(int holds)
    {
        // The expected list is one Inhibit for each hold followed by a single UnInhibit, so it
        // fits only when the last hold is the first to be released.
        QStringList expected;
        for (int i = 0; i < holds; ++i)
            expected << inhibit;
        expected << unInhibit;
        QTRY_COMPARE(m_bus->members(), expected);
        QCOMPARE(m_bus->calls().last().arguments, QVariantList{m_bus->cookies().last()});
    }

    // The picture list is written to the settings before Form1 starts up, so that it is already
    // there for the form; the click on Command5 then brings up the show window that is returned.
    Form2* startPicturade()
    {
        oc::WriteSetting(ShowStore::Application, "pictures", "HowMany", "2");
        oc::WriteSetting(ShowStore::Application, "pictures", "1", m_pictures.at(0));
        oc::WriteSetting(ShowStore::Application, "pictures", "2", m_pictures.at(1));
        Form1* f = oc::Windows::startUp<Form1>();
        octest::control<QPushButton>(f, "Command5")->click();
        Form2* s = oc::Windows::find<Form2>();
        Q_ASSERT(s);
        return s;
    }

  private Q_SLOTS:
    void initTestCase()
    {
        // The test takes over the screen saver's well-known name, which a running desktop may
        // already own on the user's bus.
        QVERIFY2(QDBusConnection::sessionBus().isConnected(),
                 "runs on a session bus of its own (dbus-run-session)");
        // This name is expected again as the first argument of Inhibit in
        // picturadesShowHoldsThroughItsPauses.
        QGuiApplication::setApplicationDisplayName("Picturade");
        QVERIFY(m_dir.isValid());
        // The folder shows rely on exactly three pictures: the list count is checked against 3,
        // and three timer firings run past the last name.
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
            m_pictures << octest::writePicture(m_dir.filePath(name), 30, 20, Qt::red);
    }
    void init()
    {
        QFile::remove(oc::settingsFilePath(ShowStore::Application));
        // The show state is shared across tests, so a pause left set by one would otherwise carry
        // over into the next.
        showState() = ShowState{};
        m_bus.emplace();
        // The name is owned before any window exists, so a show's first Inhibit finds the recorder
        // listening.
        QVERIFY(m_bus->own("org.freedesktop.ScreenSaver"));
        m_windows.emplace();
    }
    void cleanup()
    {
        // Windows go first, while the recorder can still receive the releases that their closing
        // causes.
        m_windows.reset();
        // Every hold is given back once its window has gone, also one whose
        // answer was still on its way; and none of it reaches the next test.
        QTRY_COMPARE(m_bus->members().count(unInhibit), m_bus->members().count(inhibit));
        m_bus->flush();
        m_bus.reset();
        TestCase::cleanup();
    }

    void picturadesShowHoldsThroughItsPauses_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("left button") << "left";
        QTest::newRow("a key") << "key";
        QTest::newRow("the window unloaded") << "unload";
    }
    void picturadesShowHoldsThroughItsPauses()
    {
        QFETCH(QString, end);
        Form2* s = startPicturade();
        QTRY_COMPARE(m_bus->members(), QStringList{inhibit});
        QCOMPARE(m_bus->calls().first().arguments,
                 (QVariantList{"Picturade", "A picture show is running"}));
        auto* timer = octest::control<oc::Timer>(s, "Timer1");
        timer->fire();
        // Five pixels in from the lower right corner; the same point serves for pausing, resuming
        // and ending the show.
        const QPoint background(s->width() - 5, s->height() - 5);
        QTest::mouseClick(s->client(), Qt::RightButton, {}, background);
        QVERIFY(showState().PauseShow);
        // A timer turn during the pause must neither release the hold nor take a second one.
        timer->fire();
        letTheBusRun();
        QCOMPARE(m_bus->members(), QStringList{inhibit});
        QTest::mouseClick(s->client(), Qt::RightButton, {}, background);
        QVERIFY(!showState().PauseShow);
        timer->fire();
        letTheBusRun();
        QCOMPARE(m_bus->members(), QStringList{inhibit});

        if (end == "left")
            QTest::mouseClick(s->client(), Qt::LeftButton, {}, background);
        else if (end == "key")
            QTest::keyClick(s, Qt::Key_X);
        else
            oc::Windows::unload(s);
        QTRY_VERIFY(!oc::Windows::find<Form2>());
        // One hold covers the start, the pause and the resumption, so a single UnInhibit settles
        // it.
        expectGivenBack(1);
        // The editor that comes back asks for nothing.
        letTheBusRun();
        QCOMPARE(m_bus->members().size(), 2);
    }

    void picturadesShowAgainHoldsAgain()
    {
        startPicturade();
        QTRY_COMPARE(m_bus->members(), QStringList{inhibit});
        oc::Windows::unload(oc::Windows::find<Form2>());
        expectGivenBack(1);
        octest::control<QPushButton>(oc::Windows::find<Form1>(), "Command5")->click();
        QTRY_COMPARE(m_bus->members(), (QStringList{inhibit, unInhibit, inhibit}));
        // The second show must take a hold of its own; reusing the cookie already given back would
        // fail here.
        QVERIFY(m_bus->cookies().at(0) != m_bus->cookies().at(1));
    }

    void foldersShowHoldsUntilStop()
    {
        Main* m = octest::openMain(m_dir.filePath("program"), m_dir.path());
        octest::MainControls c(m);
        QCOMPARE(c.File1->ListCount(), 3);
        octest::choose(m, "mnuStart");
        QTRY_COMPARE(m_bus->members(), QStringList{inhibit});
        // Moving on by one picture leaves the show running, so the single hold must stay.
        c.Timer2->fire();
        letTheBusRun();
        QCOMPARE(m_bus->members(), QStringList{inhibit});
        octest::choose(m, "mnuStop");
        expectGivenBack(1);
    }

    // Past the last name the show holds for that picture's turn, then lets go.
    void foldersShowHoldsForTheLastTurn()
    {
        Main* m = octest::openMain(m_dir.filePath("program"), m_dir.path());
        octest::MainControls c(m);
        // Sets the length of a turn in milliseconds, which here really has to pass after the last
        // name.
        QVERIFY(c.Timer2->setInterval(400));
        octest::choose(m, "mnuStart");
        QTRY_COMPARE(m_bus->members(), QStringList{inhibit});
        for (int i = 0; i < 3; ++i)
            c.Timer2->fire();
        // The timer is already off while the hold is still in place, so the release can't be tied
        // to the timer stopping.
        QVERIFY(!c.Timer2->Enabled());
        QElapsedTimer turn;
        turn.start();
        expectGivenBack(1);
        // The clock starts after the last firing and so misses a little of the 400 ms turn; 300
        // leaves room for that.
        QVERIFY2(turn.elapsed() >= 300, qPrintable(QString::number(turn.elapsed())));
    }

    // A show started again during the last turn of the one before is not
    // ended by that turn's end.
    void aNewShowOutlivesTheLastTurnOfTheOld()
    {
        Main* m = octest::openMain(m_dir.filePath("program"), m_dir.path());
        octest::MainControls c(m);
        QVERIFY(c.Timer2->setInterval(300));
        octest::choose(m, "mnuStart");
        QTRY_COMPARE(m_bus->members(), QStringList{inhibit});
        for (int i = 0; i < 3; ++i)
            c.Timer2->fire();
        octest::choose(m, "mnuStart");
        // The new show takes its hold before the old one is released, so there is no gap between
        // them. The first cookie is the one given back.
        QTRY_COMPARE(m_bus->members(), (QStringList{inhibit, inhibit, unInhibit}));
        QCOMPARE(m_bus->calls().last().arguments, QVariantList{m_bus->cookies().first()});
        // Twice the 300 ms turn, so the old show's end would have come by now and any wrong
        // release would be on record.
        QTest::qWait(600);
        QCOMPARE(m_bus->members(), (QStringList{inhibit, inhibit, unInhibit}));
        octest::choose(m, "mnuStop");
        // The fourth call is the new show's own release, and it carries the second cookie.
        QTRY_COMPARE(m_bus->members().size(), 4);
        QCOMPARE(m_bus->calls().last().arguments, QVariantList{m_bus->cookies().last()});
    }

    void foldersShowEndsWithTheWindow()
    {
        Main* m = octest::openMain(m_dir.filePath("program"), m_dir.path());
        octest::choose(m, "mnuStart");
        QTRY_COMPARE(m_bus->members(), QStringList{inhibit});
        // The window is unloaded without mnuStop, so closing alone has to release the hold.
        oc::Windows::unload(m);
        QTRY_VERIFY(!oc::Windows::find<Main>());
        expectGivenBack(1);
    }
};

QTEST_MAIN(TestShowAwake)
#include "tst_showawake.moc"
