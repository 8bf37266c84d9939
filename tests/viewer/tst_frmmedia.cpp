// SPDX-License-Identifier: GPL-3.0-or-later
// The media player window among the program's windows: loaded hidden at
// start with nothing of the media framework made, shown by "&Media Player"
// on the program folder, a file click playing it under its caption, "&Ocellan"
// going back and emptying the player, and the close steps with the quit
// question answered OK and Cancel, minimised, and with nothing refusing.
#include "dirlist.h"
#include "drivelist.h"
#include "filelist.h"
#include "filerenamer.h"
#include "frmabout.h"
#include "frmbrowser.h"
#include "frmmedia.h"
#include "main.h"
#include "mediaplayer.h"
#include "program.h"
#include "services.h"
#include "settings.h"
#include "testcase.h"
#include "testsupport.h"
#include "volumes.h"
#include "windowfixture.h"
#include <QAction>
#include <QFile>
#include <QMediaPlayer>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>
#include <optional>

using namespace oc;

namespace {

/// A window that, like the renamer, refuses every unload and asks whether
/// to quit; OK ends the program.
class QuitAsker : public Window {
  public:
    // Returning false refuses the unload, so this window stays loaded after either answer. The
    // text, buttons and title are those the tests expect from the renamer too, which lets both
    // data rows share the same checks.
    bool QueryUnload(UnloadReason) override
    {
        if (MsgBox("Do you want to quit ?", MbOkCancel | MbQuestion, "Tessarel") == IdOk)
            EndProgram(0);
        return false;
    }
};

// The order matters: closeAnsweredCancelWritesAndGoesOn() pairs these by index with the left, top,
// width and height it expects.
const QStringList kKeys = {"MainLeft", "MainTop", "MainWidth", "MainHeight"};

QString setting(const QString& key)
{
    // The default is a text no written position can equal, so a key that was not written differs
    // from one holding 0.
    return ReadSetting("Ocellan", "Settings", key, "<none>");
}

/// The media window's controls, found by their names as a user's tool finds them.
struct Controls {
    // Looks up the controls once. The pointers are good only while that window is loaded; a media
    // window loaded later needs a Controls of its own.
    explicit Controls(const frmMedia* m)
        : mPlayer(octest::control<MediaPlayer>(m, "mPlayer")),
          File1(octest::control<FileList>(m, "File1")), Dir1(octest::control<DirList>(m, "Dir1")),
          Drive1(octest::control<DriveList>(m, "Drive1")),
          mnuExit(octest::control<QMenu>(m, "mnuExit")),
          mnuViewer(octest::control<QAction>(m, "mnuViewer"))
    {
    }
    MediaPlayer* mPlayer;
    FileList* File1;
    DirList* Dir1;
    DriveList* Drive1;
    QMenu* mnuExit;
    QAction* mnuViewer;
};

/// Main's "&Media Player" entry.
QAction* mnuPlayer()
{
    // Main is looked up on each call because a test may have unloaded it and got another one
    // since.
    return octest::control<QAction>(Windows::find<Main>(), "mnuPlayer");
}

// Searches the children of each loaded window at every depth, so a player made by any window
// counts, not just one made by the media window.
bool anyMediaPlayerMade()
{
    for (Window* w : Windows::loaded())
        if (!w->findChildren<QMediaPlayer*>().isEmpty()) return true;
    return false;
}

} // namespace

class TestFrmMedia : public octest::TestCase {
    Q_OBJECT
    std::optional<QTemporaryDir> m_dir;
    std::optional<octest::WindowFixture> m_windows;

    QString folder() const { return m_dir->path(); }

    /// The program as it starts, then the media window shown from Main.
    frmMedia* openMediaWindow()
    {
        // Goes through Main's menu entry, as a user does, so that the steps belonging to that
        // entry run too. The media window was already loaded hidden by the start; the entry shows
        // it and hides Main.
        Main* main = Windows::startUp<Main>();
        octest::control<QAction>(main, "mnuPlayer")->trigger();
        return Windows::find<frmMedia>();
    }

  private Q_SLOTS:
    void init()
    {
        m_dir.emplace();
        QDir(folder()).mkdir("sub");
        // Of these files only a.wav holds sound. The rest hold one letter, which is enough for
        // lists that go by name: b.AVI shows that case does not matter, notes.txt must be left
        // out, and deep.wav must appear only when its own folder is chosen.
        octest::writeWav(folder() + "/a.wav", 200);
        octest::writeFile(folder() + "/b.AVI", "x");
        octest::writeFile(folder() + "/c.mid", "x");
        octest::writeFile(folder() + "/notes.txt", "x");
        octest::writeFile(folder() + "/sub/deep.wav", "x");
        setProgramFolder(folder());
        setProgramTitle("Ocellan");
        QFile::remove(settingsFilePath("Ocellan"));
        m_windows.emplace();
    }
    void cleanup()
    {
        // The windows go first, while the folder shown in their lists still exists.
        m_windows.reset();
        m_dir.reset();
        TestCase::cleanup();
    }

    void loadedHiddenAtStartWithNoPlayerMade()
    {
        Windows::startUp<Main>();
        frmMedia* m = Windows::find<frmMedia>();
        QVERIFY(m);
        const Controls c(m);
        QVERIFY(!m->isVisible());
        QCOMPARE(m->windowTitle(), QString("Media Player"));
        QCOMPARE(c.File1->Pattern(), QString("*.wav;*.mid;*.avi;*.mpg;*.mpeg;*.mov"));
        QCOMPARE(c.mnuExit->title(), QString("File"));
        QCOMPARE(c.mnuViewer->text(), QString("&Ocellan"));
        QVERIFY(!(m->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(m->windowFlags() & Qt::WindowMinimizeButtonHint);
        // Bringing up the media framework is left to the first file.
        QVERIFY(!octest::partIfMade<QMediaPlayer>(c.mPlayer, "player"));
        QVERIFY(!anyMediaPlayerMade());
    }

    void shownOnTheProgramFolder_data()
    {
        QTest::addColumn<bool>("ownDrive");
        QTest::newRow("program folder on the system drive") << false;
        QTest::newRow("program folder on a drive of its own") << true;
    }
    void shownOnTheProgramFolder()
    {
        QFETCH(bool, ownDrive);
        QTemporaryDir elsewhere;
        octest::writeFile(elsewhere.filePath("z.mov"), "x");
        // A copy, so that the lambda below holds the path itself and not this test object.
        const QString home = folder();
        if (ownDrive)
            oc::services().volumes = [home] { return QList<Volume>{{"/", ""}, {home, "DATA"}}; };

        frmMedia* m = openMediaWindow();
        const Controls c(m);
        QVERIFY(m->isVisible());
        QVERIFY(!Windows::find<Main>()->isVisible());
        // QTRY_COMPARE runs the event loop while it waits, so the check also holds when the folder
        // is set a little after the window is shown.
        QTRY_COMPARE(c.Dir1->Path(), folder());
        QCOMPARE(c.File1->Path(), folder());
        // The drive box shows "/" in both rows, even where the program folder is itself listed as
        // the volume DATA.
        QCOMPARE(c.Drive1->Drive(), QString("/"));
        QCOMPARE(c.File1->names(), (QStringList{"a.wav", "b.AVI", "c.mid"}));

        // Wherever the user went, the next showing starts there again.
        c.Dir1->setPath(elsewhere.path());
        QCOMPARE(c.File1->names(), QStringList{"z.mov"});
        c.mnuViewer->trigger();
        mnuPlayer()->trigger();
        QTRY_COMPARE(c.Dir1->Path(), folder());
        QCOMPARE(c.File1->Path(), folder());
        QCOMPARE(c.Drive1->Drive(), QString("/"));
        QVERIFY(m_windows->boxes().calls().isEmpty());
    }

    void listsFollowEachOther()
    {
        const QString home = folder();
        // The third volume is listed but its path does not exist, which makes it the drive that is
        // not ready.
        oc::services().volumes = [home] {
            return QList<Volume>{{"/", ""}, {home, "DATA"}, {"/nonexistent-volume", ""}};
        };
        frmMedia* m = openMediaWindow();
        const Controls c(m);
        QTRY_COMPARE(c.Dir1->Path(), folder());
        c.Dir1->setPath(folder() + "/sub");
        QCOMPARE(c.File1->names(), QStringList{"deep.wav"});
        // The link is tested in the other direction here: the file list is moved and the folder
        // list has to follow.
        c.File1->setPath(folder());
        QCOMPARE(c.Dir1->Path(), folder());
        // A drive that is not ready leaves the lists where they were, silently.
        c.Drive1->setDrive("/nonexistent-volume");
        QCOMPARE(c.Dir1->Path(), folder());
        QCOMPARE(c.File1->Path(), folder());
        QVERIFY(m_windows->boxes().calls().isEmpty());
        QVERIFY(!m_windows->end().ended());
    }

    void fileClickPlaysItUnderItsCaption()
    {
        frmMedia* m = openMediaWindow();
        const Controls c(m);
        QTRY_COMPARE(c.File1->Path(), folder());
        // The list is in name order, a.wav, b.AVI, c.mid, so index 0 is the one file that can be
        // played. Setting the index acts as a click.
        c.File1->setListIndex(0);
        QCOMPARE(c.mPlayer->FileName(), fullPath(folder(), "a.wav"));
        QCOMPARE(m->windowTitle(), QString("Za Durarer Edezuz   Now Playing a.wav"));
        QVERIFY(octest::partIfMade<QMediaPlayer>(c.mPlayer, "player"));
        QCOMPARE(octest::partIfMade<QMediaPlayer>(c.mPlayer, "player")->source(),
                 QUrl::fromLocalFile(folder() + "/a.wav"));
        // Reaching the end shows that the file was really played, not just named as the source.
        // The wait allows up to 15 seconds for the media framework to start.
        QTRY_COMPARE_WITH_TIMEOUT(
            octest::partIfMade<QMediaPlayer>(c.mPlayer, "player")->mediaStatus(),
            QMediaPlayer::EndOfMedia, 15000);
        QVERIFY(m_windows->boxes().calls().isEmpty());
    }

    void backToTheViewerEmptiesThePlayer()
    {
        // Written before the window opens so that the list has it, and longer than a.wav so that
        // it is still playing when the viewer entry is chosen.
        octest::writeWav(folder() + "/long.wav", 3000);
        frmMedia* m = openMediaWindow();
        const Controls c(m);
        QTRY_COMPARE(c.File1->Path(), folder());
        // Looked up by name, since its place depends on the other files; here it comes after
        // a.wav, b.AVI and c.mid, at index 3.
        c.File1->setListIndex(c.File1->names().indexOf("long.wav"));
        // Playback must have begun, or the later check for StoppedState would hold without
        // anything having been stopped.
        QTRY_COMPARE_WITH_TIMEOUT(
            octest::partIfMade<QMediaPlayer>(c.mPlayer, "player")->playbackState(),
            QMediaPlayer::PlayingState, 15000);
        // Added after the list was read, so it can be listed later only if the folder is read
        // again.
        octest::writeFile(folder() + "/new.mpg", "x");
        const QString caption = m->windowTitle();

        c.mnuViewer->trigger();
        QVERIFY(!m->isVisible());
        QVERIFY(Windows::find<Main>()->isVisible());
        QCOMPARE(c.mPlayer->FileName(), QString());
        QVERIFY(octest::partIfMade<QMediaPlayer>(c.mPlayer, "player")->source().isEmpty());
        QCOMPARE(octest::partIfMade<QMediaPlayer>(c.mPlayer, "player")->playbackState(),
                 QMediaPlayer::StoppedState);
        QVERIFY(c.File1->names().contains("new.mpg")); // the lists read their folders again
        QCOMPARE(m->windowTitle(), caption);
        QVERIFY(Windows::isLoaded<frmMedia>());

        mnuPlayer()->trigger();
        // Showing the window again does not resume the file: the player stays empty while the
        // caption still names the last one played.
        QCOMPARE(c.mPlayer->FileName(), QString());
        QCOMPARE(m->windowTitle(), QString("Za Durarer Edezuz   Now Playing long.wav"));
    }

    void closeAnsweredOkEndsWithNothingWritten_data()
    {
        QTest::addColumn<bool>("testWindow");
        QTest::newRow("a window that asks") << true;
        QTest::newRow("the renamer") << false;
    }
    void closeAnsweredOkEndsWithNothingWritten()
    {
        QFETCH(bool, testWindow);
        frmMedia* m = openMediaWindow();
        QVERIFY(Windows::isLoaded<FileRenamer>());
        if (testWindow) Windows::get<QuitAsker>();
        // Counted after the extra window is loaded, so that the difference of one below stands for
        // Main alone.
        const qsizetype loadedBefore = Windows::loaded().size();
        // One answer is enough even with two windows that ask: OK at the first question ends the
        // program before the second is reached.
        m_windows->boxes().answer({IdOk});
        m->close();
        QCOMPARE(m_windows->boxes().texts(), QStringList{"Do you want to quit ?"});
        QCOMPARE(m_windows->boxes().calls().first().title, QString("Tessarel"));
        QCOMPARE(m_windows->boxes().calls().first().buttons, MbOkCancel | MbQuestion);
        QVERIFY(m_windows->end().ended());
        QCOMPARE(m_windows->end().count(), 1);
        // Nothing ran after the answer: no setting, no further unload.
        for (const QString& k : kKeys)
            QCOMPARE(setting(k), QString("<none>"));
        QVERIFY(Windows::isLoaded<frmMedia>());
        QCOMPARE(Windows::loaded().size(), loadedBefore - 1); // only Main went
        QVERIFY(!Windows::isLoaded<Main>());
    }

    void closeAnsweredCancelWritesAndGoesOn_data()
    {
        QTest::addColumn<bool>("testWindow");
        QTest::newRow("a window that asks") << true;
        QTest::newRow("the renamer") << false;
    }
    void closeAnsweredCancelWritesAndGoesOn()
    {
        QFETCH(bool, testWindow);
        // The renamer is always loaded, and always asks.
        const int askers = (testWindow ? 1 : 0) + 1;
        frmMedia* m = openMediaWindow();
        QVERIFY(Windows::isLoaded<FileRenamer>());
        if (testWindow) Windows::get<QuitAsker>();
        // The window gets a known place and size before the expected values are read, as those are
        // what the close has to save.
        m->move(45, 30);
        m->resize(600, 450);
        const QStringList expected = {
            QString::number(m->LeftTwips()), QString::number(m->TopTwips()),
            QString::number(m->WidthTwips()), QString::number(m->HeightTwips())};
        // 45 pixels at 15 twips each make 675.
        QCOMPARE(expected.first(), QString("675")); // twips, not pixels
        // The round brackets matter: they make a list of as many Cancels as there are askers,
        // while braces would make a list of the two values themselves.
        m_windows->boxes().answer(QList<int>(askers, IdCancel));
        m->close();
        QCOMPARE(m_windows->boxes().texts(), QStringList(askers, "Do you want to quit ?"));
        QVERIFY(!m_windows->end().ended());
        for (int i = 0; i < kKeys.size(); ++i)
            QCOMPARE(setting(kKeys[i]), expected[i]);
        // Cancel stops the program from ending, not the windows from closing: the media, About and
        // help windows go, and those that refused stay.
        QVERIFY(!Windows::isLoaded<frmMedia>());
        QVERIFY(!Windows::isLoaded<frmAbout>());
        QVERIFY(!Windows::isLoaded<frmBrowser>());
        if (testWindow) QVERIFY(Windows::isLoaded<QuitAsker>());
        // Windows that refused are still loaded, so the last one has not gone.
        QCOMPARE(m_windows->lastWindowGone(), 0);

        // The user chose not to quit: the program goes on with its main window.
        QTRY_VERIFY(Windows::find<Main>() && Windows::find<Main>()->isVisible());
        QCOMPARE(m_windows->boxes().calls().size(), askers);

        // Closing the media window again asks again, though the window that
        // asks now stands below it in the load order.
        m_windows->boxes().clear();
        frmMedia* again = Windows::find<frmMedia>();
        // Bringing Main back also loaded a new media window, hidden as at the program's start.
        QVERIFY(again && again != m && !again->isVisible());
        mnuPlayer()->trigger();
        m_windows->boxes().answer({IdOk});
        again->close();
        QCOMPARE(m_windows->boxes().texts(), QStringList{"Do you want to quit ?"});
        QVERIFY(m_windows->end().ended());
    }

    void closeWhileMinimisedWritesNothing()
    {
        frmMedia* m = openMediaWindow();
        Windows::get<QuitAsker>();
        m->showMinimized();
        QVERIFY(m->Minimized());
        // Two answers, one for the renamer and one for QuitAsker. The close goes through as usual
        // and only the saving of the position is left out.
        m_windows->boxes().answer({IdCancel, IdCancel});
        m->close();
        QVERIFY(!m_windows->end().ended());
        QVERIFY(!Windows::isLoaded<frmMedia>());
        for (const QString& k : kKeys)
            QCOMPARE(setting(k), QString("<none>"));
    }

    void closeWithNothingRefusingEndsTheProgram()
    {
        // No Main and no renamer loaded: every window goes, and with the
        // last one the program ends.
        frmMedia* m = Windows::get<frmMedia>();
        Windows::get<frmAbout>();
        Windows::get<frmBrowser>()->Show();
        m->Show();
        m->close();
        QVERIFY(Windows::loaded().isEmpty());
        // Several windows are unloaded by this close, yet the end of the last one is reported
        // once.
        QCOMPARE(m_windows->lastWindowGone(), 1);
        QVERIFY(m_windows->boxes().calls().isEmpty());
        for (const QString& k : kKeys)
            QVERIFY(QRegularExpression("^-?\\d+$").match(setting(k)).hasMatch());
    }
};

QTEST_MAIN(TestFrmMedia)
#include "tst_frmmedia.moc"
