// SPDX-License-Identifier: GPL-3.0-or-later
// The playlist editor: its load step, Add All, Clear List, Set Timer, the two
// options, the drive change, Start, Quit and the close box.
#include "controls.h"
#include "dragdrop.h"
#include "editorcontrols.h"
#include "form1.h"
#include "form2.h"
#include "program.h"
#include "services.h"
#include "showtestsupport.h"
#include "testcase.h"
#include "testsupport.h"
#include "volumes.h"
#include "windowfixture.h"
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace showtest;

// Drives the playlist editor through its real window and compares what comes out: the state of its
// controls, the settings left in the store, and the message boxes and program ends that the window
// fixture records. init() empties the store and builds a new fixture, so a case first stores what
// an earlier run would have left and only then makes Form1, whose load reads it. Where an
// AccessLog is created decides what is checked: before the form it records the load, after it only
// the action that follows. The drag cases check the same list and store through a simulated drop
// instead of a button.
class TestForm1 : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    // The message box cases compare the box title with this same text.
    void initTestCase() { oc::setProgramTitle("Picturade"); }
    // Qt Test calls this before every test function and again before every data row, so rows
    // cannot see each other's settings or windows.
    void init()
    {
        // The store is a file and outlives a case; left in place, its playlist would be loaded by
        // the next Form1.
        showtest::emptyStore();
        // showState() hands back a reference to state that lives outside the form, so it is reset
        // by assignment and not by making a new window.
        showState() = ShowState{};
        // Built last, when the store and the show's state are already fresh. emplace() would also
        // destroy a fixture that was still there.
        m_windows.emplace();
    }
    void cleanup()
    {
        // The fixture goes before the base class's own cleanup. That one must be called by name,
        // because this slot takes its place when Qt Test looks for cleanup().
        m_windows.reset();
        TestCase::cleanup();
    }

    void windowAsDesigned()
    {
        Form1* f = oc::Windows::startUp<Form1>();
        QCOMPARE(f->objectName(), QString("Form1"));
        // The blank at the end is part of the title.
        QCOMPARE(f->windowTitle(), QString("Picturade "));
        QCOMPARE(f->client()->size(), QSize(594, 487));
        QVERIFY(!(f->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(f->windowFlags() & Qt::WindowMaximizeButtonHint));
        // Equal smallest and largest sizes are what keep the user from resizing the window.
        QCOMPARE(f->minimumSize(), f->maximumSize());
        QVERIFY(!f->windowIcon().isNull());
        QCOMPARE(octest::control<QPushButton>(f, "Command6")->text(), QString("Add All"));
        QCOMPARE(octest::control<QPushButton>(f, "Command4")->text(), QString("Clear List"));
        QCOMPARE(octest::control<QPushButton>(f, "Command3")->text(), QString("Set Timer"));
        QCOMPARE(octest::control<QPushButton>(f, "Command5")->text(), QString("Start"));
        QCOMPARE(octest::control<QPushButton>(f, "Command7")->text(), QString("Quit"));
        QCOMPARE(Label1(f)->text(), QString(" Seconds to show "));
        QCOMPARE(Check3(f)->text(), QString("Auto Start Picturade on Load"));
        QCOMPARE(Check1(f)->text(), QString("Show File Name During Picturade"));
        QCOMPARE(List1(f)->toolTip(), QString("List of images to play"));
        QCOMPARE(List1(f)->geometry(), QRect(344, 0, 249, 420));
        QCOMPARE(Text1(f)->maxLength(), 2);
        QVERIFY(!Image1(f)->pixmap().isNull());
        QVERIFY(!Image2(f)->pixmap().isNull());
        // Made in this order, so each is drawn above the ones before it.
        QStringList made;
        // children() also returns objects that are not widgets; only the widgets take part in the
        // order compared below.
        for (const QObject* o : f->client()->children())
            if (o->isWidgetType()) made.append(o->objectName());
        QCOMPARE(made, QStringList({"Command7", "Command5", "Command3", "Command4", "Command6",
                                    "Check3", "Text1", "Check1", "Dir1", "Drive1", "List1", "File1",
                                    "Image2", "Image1", "Label1"}));
    }

    // Where each control stands, in pixels (15 twips each), and the font it
    // shows its caption in: the window's own unless a control has one.
    void controlsAsDesigned_data()
    {
        // The row's name is not just a label: the test looks the control up by it, so it must be
        // the exact object name.
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        const QString serif = "MS Serif", sans = "MS Sans Serif";
        // The four buttons in this column are 25 high but stand 24 apart: Command5 covers rows 360
        // to 384 and Command7 starts at 384. They share one row of pixels, so the order of
        // creation checked in windowAsDesigned() decides which border is seen there.
        QTest::newRow("Command7") << QRect(208, 384, 81, 25) << serif << 12.0 << true;
        QTest::newRow("Command5") << QRect(208, 360, 81, 25) << serif << 12.0 << true;
        QTest::newRow("Command3") << QRect(16, 456, 81, 27) << serif << 8.25 << true;
        QTest::newRow("Command4") << QRect(208, 336, 81, 25) << serif << 8.25 << true;
        QTest::newRow("Command6") << QRect(208, 312, 81, 25) << serif << 8.25 << true;
        QTest::newRow("Check3") << QRect(384, 432, 177, 13) << sans << 8.25 << false;
        QTest::newRow("Text1") << QRect(104, 432, 25, 19) << sans << 8.25 << false;
        QTest::newRow("Check1") << QRect(384, 456, 193, 17) << sans << 8.25 << false;
        QTest::newRow("Dir1") << QRect(8, 24, 129, 156) << sans << 8.25 << false;
        QTest::newRow("Drive1") << QRect(8, 0, 129, 21) << sans << 8.25 << false;
        QTest::newRow("List1") << QRect(344, 0, 249, 420) << sans << 8.25 << false;
        QTest::newRow("File1") << QRect(8, 184, 129, 240) << sans << 8.25 << false;
        QTest::newRow("Image2") << QRect(232, 424, 32, 32) << sans << 8.25 << false;
        QTest::newRow("Image1") << QRect(152, 0, 177, 281) << sans << 8.25 << false;
        QTest::newRow("Label1") << QRect(8, 432, 97, 17) << serif << 8.25 << true;
    }
    void controlsAsDesigned()
    {
        QFETCH(QRect, geometry);
        QFETCH(QString, family);
        QFETCH(double, points);
        QFETCH(bool, bold);
        Form1* f = oc::Windows::startUp<Form1>();
        const QWidget* w = octest::control(f, QTest::currentDataTag());
        QCOMPARE(w->geometry(), geometry);
        // The family is compared after classicFace() has mapped the designed name, since the face
        // in use may be another one. value(0) gives an empty string for a font with no families,
        // so that fails the comparison and does not crash.
        QCOMPARE(w->font().families().value(0), oc::classicFace(family));
        QCOMPARE(w->font().pointSizeF(), points);
        QCOMPARE(w->font().bold(), bold);
    }

    // Nothing stored: the load ends after the count, reading no setting, and
    // the default "1" of "showfile" is not applied.
    void loadFromAnEmptyStore()
    {
        // Auto-start is on, but no playlist goes with it. If the load went on past the count,
        // Check3 would be ticked and a read of this key would be in the log.
        stored("settings", "autostart", "1");
        AccessLog log;
        Form1* f = oc::Windows::startUp<Form1>();
        // The whole log is compared, so this also proves that the load writes nothing.
        QCOMPARE(log.lines(), QStringList({"read pictures/HowMany"}));
        QCOMPARE(List1(f)->count(), 0);
        QCOMPARE(Text1(f)->text(), QString("5"));
        QCOMPARE(Check3(f)->Value(), 0);
        QCOMPARE(Check1(f)->Value(), 0);
        QVERIFY(f->isVisible());
        QVERIFY(!oc::Windows::isLoaded<Form2>());
    }

    void loadListsMissingEntriesAsEmpty()
    {
        // The null entry is not stored but still counts, so HowMany is 5 and key 2 is absent.
        // Absent and "0" both appear as "Empty", while a stored empty text stays an empty item.
        storePlaylist({"/p/one.jpg", QString(), "/p/three.jpg", "0", ""});
        stored("settings", "delay", "12");
        stored("settings", "showfile", "0");
        AccessLog log;
        Form1* f = oc::Windows::startUp<Form1>();
        QCOMPARE(items(List1(f)),
                 QStringList({"/p/one.jpg", "Empty", "/p/three.jpg", "Empty", ""}));
        // The absent entry is read like the others, and the settings come after the playlist.
        // There is no write at the end: boxes left unticked do not store their options again.
        QCOMPARE(log.lines(), QStringList({"read pictures/HowMany", "read pictures/1",
                                           "read pictures/2", "read pictures/3", "read pictures/4",
                                           "read pictures/5", "read settings/delay",
                                           "read settings/autostart", "read settings/showfile"}));
        QCOMPARE(Text1(f)->text(), QString("12"));
        QCOMPARE(Check3(f)->Value(), 0);
        QCOMPARE(Check1(f)->Value(), 0);
    }

    // Ticking a box from code writes its option again.
    void loadTicksTheBoxesAndWritesThemAgain()
    {
        // One entry is enough to take the load past the count and on to the settings.
        storePlaylist({"/p/one.jpg"});
        // "1.0" counts as on, and the box writes it back as "1". "showfile" is not stored at all,
        // yet its default ticks Check1, which then writes "1" as well.
        stored("settings", "autostart", "1.0");
        AccessLog log;
        Form1* f = oc::Windows::get<Form1>();
        QCOMPARE(log.lines().mid(0, 5),
                 QStringList({"read pictures/HowMany", "read pictures/1", "read settings/delay",
                              "read settings/autostart", "read settings/showfile"}));
        // Only the two writes right after the five reads are compared; whatever is logged later is
        // left open.
        QCOMPARE(log.lines().mid(5, 2),
                 QStringList({"write settings/autostart=1", "write settings/showfile=1"}));
        QCOMPARE(readBack("settings", "autostart"), QString("1"));
        QCOMPARE(readBack("settings", "showfile"), QString("1"));
        QCOMPARE(Check3(f)->Value(), 1);
        QCOMPARE(Check1(f)->Value(), 1);
    }

    // Auto-start with a playlist: the show opens at once and the editor
    // stays hidden until it closes, then shows its boxes ticked.
    void autoStartOpensTheShowAndHidesTheEditor()
    {
        storePlaylist({"/p/one.jpg", "/p/two.jpg"});
        stored("settings", "autostart", "1");
        Form1* f = oc::Windows::startUp<Form1>();
        Form2* show = oc::Windows::find<Form2>();
        QVERIFY(show);
        QVERIFY(show->isVisible());
        QVERIFY(!f->isVisible());
        // The editor is still loaded, only hidden, and comes first because it was loaded first.
        QCOMPARE(oc::Windows::loaded(), QList<oc::Window*>({f, show}));
        QCOMPARE(Check3(f)->Value(), 1);
        // Unloading the show is what brings the editor back. The pointer is not used after this.
        QVERIFY(oc::Windows::unload(show));
        QVERIFY(f->isVisible());
        QCOMPARE(Check3(f)->Value(), 1);
        // "showfile" was never stored here, so this tick comes from the default.
        QCOMPARE(Check1(f)->Value(), 1);
        QCOMPARE(items(List1(f)), QStringList({"/p/one.jpg", "/p/two.jpg"}));
    }

    // Two spellings of each type, all small or all capitals: the three
    // classic ones and the further ones the loader reads.
    void addAllTakesTwoSpellingsOfEachType()
    {
        QTemporaryDir dir;
        // The text after the first dot is compared, so "e.old.gif" is judged by "old.gif" and left
        // out, while "gif", having no dot, is judged whole and taken. "c.Jpg", "g.Png" and "j.Tif"
        // mix capitals and small letters and are left out too. The files are not made in the order
        // the list shows them: "gif" is made before "f.PNG" but listed after it.
        for (const char* name : {"a.jpg", "b.JPG", "c.Jpg", "d.jpeg", "e.old.gif", "gif", "f.PNG",
                                 "g.Png", "h.webp", "i.TIFF", "j.Tif"})
            octest::writeFile(dir.filePath(name), "x");
        Form1* f = oc::Windows::startUp<Form1>();
        QCOMPARE(Dir1(f)->setPath(dir.path()), 0);
        // The file list follows the folder.
        QCOMPARE(File1(f)->Path(), dir.path());
        AccessLog log;
        click(f, "Command6");
        QStringList taken;
        for (const char* name : {"a.jpg", "b.JPG", "d.jpeg", "f.PNG", "gif", "h.webp", "i.TIFF"})
            taken.append(dir.path() + '/' + name);
        QCOMPARE(items(List1(f)), taken);
        QStringList writes;
        // For every picture the new count is stored before the entry itself: HowMany=1, then
        // 1=.../a.jpg, then HowMany=2, and so on. Swapping the two writes in the editor would fail
        // here.
        for (int i = 0; i < taken.size(); ++i)
            writes << QString("write pictures/HowMany=%1").arg(i + 1)
                   << QString("write pictures/%1=").arg(i + 1) + taken[i];
        QCOMPARE(log.lines(), writes);
        // The last name stays selected.
        QCOMPARE(File1(f)->ListIndex(), 10);
    }

    // The second press continues the numbering after the first, "Empty" items included.
    void addAllTwiceAddsEverythingTwice()
    {
        // HowMany is 2, but key 2 is absent and shows as "Empty".
        storePlaylist({"/p/one.jpg", QString()});
        QTemporaryDir dir;
        octest::writeFile(dir.filePath("x.bmp"), "x");
        octest::writeFile(dir.filePath("y.gif"), "x");
        Form1* f = oc::Windows::startUp<Form1>();
        Dir1(f)->setPath(dir.path());
        click(f, "Command6");
        click(f, "Command6");
        const QString x = dir.path() + "/x.bmp", y = dir.path() + "/y.gif";
        // Two loaded items and two presses of two pictures give 2 + 2 * 2 = 6. Pictures already
        // listed are added again.
        QCOMPARE(items(List1(f)), QStringList({"/p/one.jpg", "Empty", x, y, x, y}));
        QCOMPARE(readBack("pictures", "HowMany"), QString("6"));
        // Only the new numbers, 3 to 6, are written; the "Empty" shown for number 2 is not stored
        // as text.
        QCOMPARE(readBack("pictures", "2"), QString("<absent>"));
        QCOMPARE(readBack("pictures", "3"), x);
        QCOMPARE(readBack("pictures", "6"), y);
    }

    void addAllWithoutPicturesWritesNothing()
    {
        QTemporaryDir dir;
        octest::writeFile(dir.filePath("notes.txt"), "x");
        // Mixed capitals again, so this name is refused although its type is known.
        octest::writeFile(dir.filePath("photo.Png"), "x");
        octest::writeFile(dir.filePath("picture.dib"), "x");
        Form1* f = oc::Windows::startUp<Form1>();
        Dir1(f)->setPath(dir.path());
        // Created after the load and the folder change, so only the click could put lines in it.
        AccessLog log;
        click(f, "Command6");
        QVERIFY(log.lines().isEmpty());
        QCOMPARE(List1(f)->count(), 0);
    }

    // Hidden files are in the file list, so Add All sees them too; the text
    // after the first dot decides, as for any name.
    void addAllSeesHiddenFiles()
    {
        QTemporaryDir dir;
        // In ".jpg" the first dot is the first character and "jpg" follows it, so the file is
        // taken. In ".h.jpg" the text after the first dot is "h.jpg", which is no type.
        octest::writeFile(dir.filePath(".jpg"), "x");
        octest::writeFile(dir.filePath(".h.jpg"), "x");
        Form1* f = oc::Windows::startUp<Form1>();
        Dir1(f)->setPath(dir.path());
        // Both files are listed; the one missing below was left out by Add All, not by the file
        // list.
        QCOMPARE(File1(f)->ListCount(), 2);
        click(f, "Command6");
        QCOMPARE(items(List1(f)), QStringList({dir.path() + "/.jpg"}));
    }

    void clearListEmptiesTheListAndBlanksTheStore()
    {
        storePlaylist({"/p/1.jpg", "/p/2.jpg", "/p/3.jpg"});
        stored("settings", "showfile", "1");
        Form1* f = oc::Windows::startUp<Form1>();
        // Typed but not saved with Set Timer: clearing the list must not load the settings again
        // and lose it.
        Text1(f)->setText("9");
        AccessLog log;
        click(f, "Command4");
        QCOMPARE(List1(f)->count(), 0);
        // The number of entries to blank is read from the store. The entries are overwritten with
        // empty texts, not removed, and the count goes to 0 last.
        QCOMPARE(log.lines(),
                 QStringList({"read pictures/HowMany", "write pictures/1=", "write pictures/2=",
                              "write pictures/3=", "write pictures/HowMany=0"}));
        QCOMPARE(Text1(f)->text(), QString("9"));
        QCOMPARE(Check1(f)->Value(), 1);
    }

    void setTimer_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("saved");
        // 65 is the highest delay accepted and 66 the first one refused; 0 is refused at the other
        // end.
        QTest::newRow("65") << "65" << true;
        QTest::newRow("7") << "7" << true;
        QTest::newRow("66") << "66" << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("-1") << "-1" << false;
        QTest::newRow("1.5") << "1.5" << false; // only "1." fits in the box
        QTest::newRow("ab") << "ab" << false;
    }
    void setTimer()
    {
        QFETCH(QString, typed);
        QFETCH(bool, saved);
        // A value that no row types, so a delay saved by mistake would show up in the comparison
        // below.
        stored("settings", "delay", "3");
        Form1* f = oc::Windows::startUp<Form1>();
        // With no playlist stored the load leaves "5" in the box. Without clearing it, "65" would
        // be typed after that 5 and cut by the limit of two characters.
        Text1(f)->clear();
        // Sent as key presses, so the typing limit applies as it does for a user.
        QTest::keyClicks(Text1(f), typed);
        AccessLog log;
        click(f, "Command3");
        if (saved) {
            QCOMPARE(log.lines(), QStringList({"write settings/delay=" + typed}));
            QCOMPARE(readBack("settings", "delay"), typed);
            QVERIFY(m_windows->boxes().calls().isEmpty());
        } else {
            // A refused value leaves the old delay in the store and brings up exactly one message.
            QVERIFY(log.lines().isEmpty());
            QCOMPARE(readBack("settings", "delay"), QString("3"));
            QCOMPARE(m_windows->boxes().calls().size(), 1);
            QCOMPARE(m_windows->boxes().calls()[0].text,
                     QString("Please Enter a number between 1-65"));
            QCOMPARE(m_windows->boxes().calls()[0].buttons, 0);
            QCOMPARE(m_windows->boxes().calls()[0].title, QString("Picturade"));
        }
    }

    // A stored delay longer than the typing limit is shown whole.
    void storedDelayIsShownWhole()
    {
        // Without a playlist the load would never read the delay.
        storePlaylist({"/p/1.jpg"});
        // Three characters, and above the 65 that Set Timer accepts: neither limit applies to a
        // value that comes from the store.
        stored("settings", "delay", "120");
        Form1* f = oc::Windows::startUp<Form1>();
        QCOMPARE(Text1(f)->text(), QString("120"));
    }

    void checkBoxesWriteTheirOptions()
    {
        Form1* f = oc::Windows::startUp<Form1>();
        AccessLog log;
        QTest::mouseClick(Check3(f), Qt::LeftButton);
        QTest::mouseClick(Check1(f), Qt::LeftButton);
        // The second click on Check3 unticks it, and the option is written as "0", not removed.
        QTest::mouseClick(Check3(f), Qt::LeftButton);
        Check1(f)->setValue(2); // greyed: nothing
        QCOMPARE(log.lines(),
                 QStringList({"write settings/autostart=1", "write settings/showfile=1",
                              "write settings/autostart=0"}));
        QCOMPARE(readBack("settings", "autostart"), QString("0"));
        QCOMPARE(readBack("settings", "showfile"), QString("1"));
    }

    void driveChange()
    {
        QTemporaryDir ready;
        // Nothing is ever made at this path, so the volume is listed but its folder cannot be
        // opened.
        const QString gone = ready.path() + "/not-mounted";
        oc::services().volumes = [&] {
            return QList<oc::Volume>{{"/", QString()}, {ready.path(), "USB"}, {gone, "CARD"}};
        };
        Form1* f = oc::Windows::startUp<Form1>();
        // Makes the drive list read its volumes again, with the replacement above in place.
        Drive1(f)->Refresh();
        const QString before = Dir1(f)->Path();

        Drive1(f)->setDrive(gone);
        QCOMPARE(m_windows->boxes().texts(), QStringList({"Drive Not Ready!"}));
        QCOMPARE(m_windows->boxes().calls()[0].buttons, 0);
        QCOMPARE(m_windows->boxes().calls()[0].title, QString("Picturade"));
        // The folder and file lists stay where they were, but the drive list keeps showing the
        // drive that failed, with its label in brackets.
        QCOMPARE(Dir1(f)->Path(), before);
        QCOMPARE(File1(f)->Path(), QDir::cleanPath(QDir::currentPath()));
        QCOMPARE(Drive1(f)->Drive(), QString(gone + " [CARD]"));

        // Forgets the first message, so the next check sees only what the second drive change
        // does.
        m_windows->boxes().clear();
        // Written before the drive is chosen, so the file list finds it when it follows the
        // folder.
        octest::writeFile(ready.filePath("seen.jpg"), "x");
        Drive1(f)->setDrive(ready.path());
        QVERIFY(m_windows->boxes().calls().isEmpty());
        // One change of drive passes down the chain: the drive list moves the folder list, which
        // moves the file list.
        QCOMPARE(Dir1(f)->Path(), ready.path());
        QCOMPARE(File1(f)->Path(), ready.path());
        QVERIFY(File1(f)->names().contains("seen.jpg"));
    }

    void startOpensTheShowEachTimeAnew()
    {
        storePlaylist({"/p/1.jpg"});
        Form1* f = oc::Windows::startUp<Form1>();
        click(f, "Command5");
        Form2* first = oc::Windows::find<Form2>();
        QVERIFY(first && first->isVisible());
        QVERIFY(!f->isVisible());
        // A QPointer turns null when its object is destroyed. The deletion may wait for the event
        // loop, which QTRY_VERIFY keeps running until the pointer is null or its time is up.
        QPointer<Form2> gone(first);
        QVERIFY(oc::Windows::unload(first));
        QTRY_VERIFY(gone.isNull());
        QVERIFY(f->isVisible());
        // The first show is destroyed by now, so a Form2 found after this click must be a new one.
        click(f, "Command5");
        QVERIFY(oc::Windows::find<Form2>());
        QVERIFY(oc::Windows::find<Form2>()->isVisible());
    }

    void quitEndsAtOnce()
    {
        Form1* f = oc::Windows::startUp<Form1>();
        click(f, "Command7");
        // The fixture records the end of the program, and the test goes on running after it.
        QVERIFY(m_windows->end().ended());
        QCOMPARE(m_windows->end().count(), 1);
    }

    // The close box unloads the editor; it was the last window, so the program ends.
    void closeBoxEndsTheProgram()
    {
        Form1* f = oc::Windows::startUp<Form1>();
        f->close();
        QVERIFY(!oc::Windows::isLoaded<Form1>());
        // Closing ends the program through the last window going away, not through the direct end
        // that Quit uses, so the recorder for that one stays untouched.
        QCOMPARE(m_windows->lastWindowGone(), 1);
        QVERIFY(!m_windows->end().ended());
    }

    // Pictures dropped on the playlist are added as Add All adds them, in
    // the order dropped; a folder dropped anywhere on the editor opens in its
    // lists; anything else is refused without a word.
    void dropOnTheEditor_data()
    {
        // The rows are built before the test makes its temporary folder, so "@" stands for that
        // folder and is filled in later.
        QTest::addColumn<QString>("over");
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QString>("folder"); // "" for the folder shown before
        const QStringList none;
        // Two of the four names qualify, and that is enough for the drop to be taken. They are
        // added in the order dropped, "b.JPG" before "a.jpg", not sorted.
        QTest::newRow("pictures on the playlist")
            << "List1" << QStringList{"@/b.JPG", "@/notes.txt", "@/c.Jpg", "@/a.jpg"} << true
            << QStringList{"@/b.JPG", "@/a.jpg"} << "";
        // A folder among the dropped files decides the whole drop: it is opened, and the picture
        // beside it is not added.
        QTest::newRow("a folder on the playlist")
            << "List1" << QStringList{"@/sub", "@/a.jpg"} << true << none << "@/sub";
        QTest::newRow("a folder on the picture")
            << "Image1" << QStringList{"@/sub"} << true << none << "@/sub";
        // Away from the playlist only a folder is accepted.
        QTest::newRow("a picture beside the playlist")
            << "Image1" << QStringList{"@/a.jpg"} << false << none << "";
        QTest::newRow("only names Add All leaves")
            << "List1" << QStringList{"@/notes.txt", "@/c.Jpg"} << false << none << "";
        // The name would qualify, but the test never makes this file.
        QTest::newRow("a picture that is gone")
            << "List1" << QStringList{"@/gone.jpg"} << false << none << "";
        // The type is right, but the address is not a local file.
        QTest::newRow("a picture on the web")
            << "List1" << QStringList{"https://example.org/a.jpg"} << false << none << "";
    }
    void dropOnTheEditor()
    {
        QFETCH(QString, over);
        QFETCH(QStringList, dropped);
        QFETCH(QStringList, added);
        QFETCH(QString, folder);
        QTemporaryDir dir;
        for (const char* name : {"a.jpg", "b.JPG", "c.Jpg", "notes.txt"})
            octest::writeFile(dir.filePath(name), "x");
        QDir(dir.path()).mkdir("sub");
        storePlaylist({"/p/one.jpg"});
        Form1* f = oc::Windows::startUp<Form1>();
        const QString before = Dir1(f)->Path();
        QList<QUrl> urls;
        // Each text is taken as a copy because replace() changes it in place. The web address has
        // no "@" in front and is passed on as it is.
        for (QString d : dropped)
            urls.append(d.startsWith("@") ? QUrl::fromLocalFile(d.replace("@", dir.path()))
                                          : QUrl(d));
        QFETCH(bool, taken);
        // Shift held: the desktop proposes a move, and a copy is taken all the same.
        QCOMPARE(octest::dropOn(f, octest::control(f, qPrintable(over)), *octest::urlsData(urls),
                                Qt::ShiftModifier),
                 taken ? Qt::CopyAction : Qt::IgnoreAction);
        QStringList expected{"/p/one.jpg"};
        for (QString a : added)
            expected.append(a.replace("@", dir.path()));
        QCOMPARE(items(List1(f)), expected);
        // This holds for refused drops too: the count stays 1, as stored before the load.
        QCOMPARE(readBack("pictures", "HowMany"), QString::number(expected.size()));
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(readBack("pictures", QString::number(i + 1)), expected[i]);
        // With no folder in the row, the list must still show the one it started with.
        QCOMPARE(Dir1(f)->Path(), folder.isEmpty() ? before : folder.replace("@", dir.path()));
        QCOMPARE(File1(f)->Path(), Dir1(f)->Path());
        QCOMPARE(m_windows->boxes().texts(), QStringList());
    }

  private:
    // Optional, so that init() and cleanup() can build and destroy it around every case while the
    // test object itself lives on.
    std::optional<octest::WindowFixture> m_windows;
};

// Supplies main() and the application object that widgets need. The moc file has to be included
// here because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
