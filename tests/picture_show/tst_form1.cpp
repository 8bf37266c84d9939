// SPDX-License-Identifier: GPL-3.0-or-later
// The playlist editor: its load step, Add All, Clear List, Set Timer, the two
// options, the drive change, Start, Quit and the close box.
#include "controls.h"
#include "dirlist.h"
#include "drivelist.h"
#include "filelist.h"
#include "form1.h"
#include "form2.h"
#include "program.h"
#include "services.h"
#include "showtestsupport.h"
#include "testcase.h"
#include "testsupport.h"
#include "volumes.h"
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using showtest::AccessLog;
using showtest::readBack;
using showtest::stored;

namespace {

QStringList items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

void storePlaylist(const QStringList& entries)
{
    for (int i = 0; i < entries.size(); ++i)
        if (!entries[i].isNull()) stored("pictures", QString::number(i + 1), entries[i]);
    stored("pictures", "HowMany", QString::number(entries.size()));
}

} // namespace

class TestForm1 : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { oc::setProgramTitle("Picturade"); }
    void init()
    {
        showtest::emptyStore();
        showState() = ShowState{};
        m_boxes = std::make_unique<octest::MessageBoxRecorder>();
        m_end = std::make_unique<octest::EndProgramRecorder>();
        m_lastGone = 0;
        oc::services().lastWindowGone = [this] { ++m_lastGone; };
    }
    void cleanup()
    {
        oc::Windows::destroyAll();
        m_boxes.reset();
        m_end.reset();
        TestCase::cleanup();
    }

    void windowAsDesigned()
    {
        Form1* f = oc::Windows::startUp<Form1>();
        QCOMPARE(f->objectName(), QString("Form1"));
        QCOMPARE(f->windowTitle(), QString("Picturade "));
        QCOMPARE(f->client()->size(), QSize(594, 487));
        QVERIFY(!(f->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(f->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(f->minimumSize(), f->maximumSize());
        QVERIFY(!f->windowIcon().isNull());
        QCOMPARE(f->Command6->text(), QString("Add All"));
        QCOMPARE(f->Command4->text(), QString("Clear List"));
        QCOMPARE(f->Command3->text(), QString("Set Timer"));
        QCOMPARE(f->Command5->text(), QString("Start"));
        QCOMPARE(f->Command7->text(), QString("Quit"));
        QCOMPARE(f->Label1->text(), QString(" Seconds to show "));
        QCOMPARE(f->Check3->text(), QString("Auto Start Picturade on Load"));
        QCOMPARE(f->Check1->text(), QString("Show File Name During Picturade"));
        QCOMPARE(f->List1->toolTip(), QString("List of images to play"));
        QCOMPARE(f->List1->geometry(), QRect(344, 0, 249, 420));
        QCOMPARE(f->Text1->maxLength(), 2);
        QVERIFY(!f->Image1->pixmap().isNull());
        QVERIFY(!f->Image2->pixmap().isNull());
        for (const char* name :
             {"Command7", "Command5", "Command3", "Command4", "Command6", "Check3", "Text1",
              "Check1", "Dir1", "Drive1", "List1", "File1", "Image2", "Image1", "Label1"})
            QVERIFY2(f->findChild<QWidget*>(name), name);
    }

    // Nothing stored: the load ends after the count, reading no setting, and
    // the default "1" of "showfile" is not applied.
    void loadFromAnEmptyStore()
    {
        stored("settings", "autostart", "1");
        AccessLog log;
        Form1* f = oc::Windows::startUp<Form1>();
        QCOMPARE(log.lines(), QStringList({"read pictures/HowMany"}));
        QCOMPARE(f->List1->count(), 0);
        QCOMPARE(f->Text1->text(), QString("5"));
        QCOMPARE(f->Check3->Value(), 0);
        QCOMPARE(f->Check1->Value(), 0);
        QVERIFY(f->isVisible());
        QVERIFY(!oc::Windows::isLoaded<Form2>());
    }

    void loadListsMissingEntriesAsEmpty()
    {
        storePlaylist({"/p/one.jpg", QString(), "/p/three.jpg", "0", ""});
        stored("settings", "delay", "12");
        stored("settings", "showfile", "0");
        AccessLog log;
        Form1* f = oc::Windows::startUp<Form1>();
        QCOMPARE(items(f->List1),
                 QStringList({"/p/one.jpg", "Empty", "/p/three.jpg", "Empty", ""}));
        QCOMPARE(log.lines(), QStringList({"read pictures/HowMany", "read pictures/1",
                                           "read pictures/2", "read pictures/3", "read pictures/4",
                                           "read pictures/5", "read settings/delay",
                                           "read settings/autostart", "read settings/showfile"}));
        QCOMPARE(f->Text1->text(), QString("12"));
        QCOMPARE(f->Check3->Value(), 0);
        QCOMPARE(f->Check1->Value(), 0);
    }

    // Ticking a box from code writes its option again.
    void loadTicksTheBoxesAndWritesThemAgain()
    {
        storePlaylist({"/p/one.jpg"});
        stored("settings", "autostart", "1.0");
        AccessLog log;
        Form1* f = oc::Windows::get<Form1>();
        QCOMPARE(log.lines().mid(0, 5),
                 QStringList({"read pictures/HowMany", "read pictures/1", "read settings/delay",
                              "read settings/autostart", "read settings/showfile"}));
        QCOMPARE(log.lines().mid(5, 2),
                 QStringList({"write settings/autostart=1", "write settings/showfile=1"}));
        QCOMPARE(readBack("settings", "autostart"), QString("1"));
        QCOMPARE(readBack("settings", "showfile"), QString("1"));
        QCOMPARE(f->Check3->Value(), 1);
        QCOMPARE(f->Check1->Value(), 1);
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
        QCOMPARE(oc::Windows::loaded(), QList<oc::Window*>({f, show}));
        QCOMPARE(f->Check3->Value(), 1);
        QVERIFY(oc::Windows::unload(show));
        QVERIFY(f->isVisible());
        QCOMPARE(f->Check3->Value(), 1);
        QCOMPARE(f->Check1->Value(), 1);
        QCOMPARE(items(f->List1), QStringList({"/p/one.jpg", "/p/two.jpg"}));
    }

    void addAllTakesTheSixSpellingsOnly()
    {
        QTemporaryDir dir;
        for (const char* name : {"a.jpg", "b.JPG", "c.Jpg", "d.jpeg", "e.old.gif", "gif"})
            octest::writeFile(dir.filePath(name), "x");
        Form1* f = oc::Windows::startUp<Form1>();
        QCOMPARE(f->Dir1->setPath(dir.path()), 0);
        QCOMPARE(f->File1->Path(), dir.path()); // the file list follows the folder
        AccessLog log;
        QTest::mouseClick(f->Command6, Qt::LeftButton);
        const QString a = dir.path() + "/a.jpg", b = dir.path() + "/b.JPG", g = dir.path() + "/gif";
        QCOMPARE(items(f->List1), QStringList({a, b, g}));
        QCOMPARE(log.lines(), QStringList({"write pictures/HowMany=1", "write pictures/1=" + a,
                                           "write pictures/HowMany=2", "write pictures/2=" + b,
                                           "write pictures/HowMany=3", "write pictures/3=" + g}));
        QCOMPARE(f->File1->ListIndex(), 5); // the last name stays selected
    }

    // The second press continues the numbering after the first, "Empty" items included.
    void addAllTwiceAddsEverythingTwice()
    {
        storePlaylist({"/p/one.jpg", QString()});
        QTemporaryDir dir;
        octest::writeFile(dir.filePath("x.bmp"), "x");
        octest::writeFile(dir.filePath("y.gif"), "x");
        Form1* f = oc::Windows::startUp<Form1>();
        f->Dir1->setPath(dir.path());
        f->Command6Click();
        f->Command6Click();
        const QString x = dir.path() + "/x.bmp", y = dir.path() + "/y.gif";
        QCOMPARE(items(f->List1), QStringList({"/p/one.jpg", "Empty", x, y, x, y}));
        QCOMPARE(readBack("pictures", "HowMany"), QString("6"));
        QCOMPARE(readBack("pictures", "2"), QString("<absent>"));
        QCOMPARE(readBack("pictures", "3"), x);
        QCOMPARE(readBack("pictures", "6"), y);
    }

    void addAllWithoutPicturesWritesNothing()
    {
        QTemporaryDir dir;
        octest::writeFile(dir.filePath("notes.txt"), "x");
        octest::writeFile(dir.filePath("photo.png"), "x");
        Form1* f = oc::Windows::startUp<Form1>();
        f->Dir1->setPath(dir.path());
        AccessLog log;
        f->Command6Click();
        QVERIFY(log.lines().isEmpty());
        QCOMPARE(f->List1->count(), 0);
    }

    // Hidden files are in the file list, so Add All sees them too; the text
    // after the first dot decides, as for any name.
    void addAllSeesHiddenFiles()
    {
        QTemporaryDir dir;
        octest::writeFile(dir.filePath(".jpg"), "x");
        octest::writeFile(dir.filePath(".h.jpg"), "x");
        Form1* f = oc::Windows::startUp<Form1>();
        f->Dir1->setPath(dir.path());
        QCOMPARE(f->File1->ListCount(), 2);
        f->Command6Click();
        QCOMPARE(items(f->List1), QStringList({dir.path() + "/.jpg"}));
    }

    void clearListEmptiesTheListAndBlanksTheStore()
    {
        storePlaylist({"/p/1.jpg", "/p/2.jpg", "/p/3.jpg"});
        stored("settings", "showfile", "1");
        Form1* f = oc::Windows::startUp<Form1>();
        f->Text1->setText("9");
        AccessLog log;
        QTest::mouseClick(f->Command4, Qt::LeftButton);
        QCOMPARE(f->List1->count(), 0);
        QCOMPARE(log.lines(),
                 QStringList({"read pictures/HowMany", "write pictures/1=", "write pictures/2=",
                              "write pictures/3=", "write pictures/HowMany=0"}));
        QCOMPARE(f->Text1->text(), QString("9"));
        QCOMPARE(f->Check1->Value(), 1);
    }

    void setTimer_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("saved");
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
        stored("settings", "delay", "3");
        Form1* f = oc::Windows::startUp<Form1>();
        f->Text1->clear();
        QTest::keyClicks(f->Text1, typed);
        AccessLog log;
        QTest::mouseClick(f->Command3, Qt::LeftButton);
        if (saved) {
            QCOMPARE(log.lines(), QStringList({"write settings/delay=" + typed}));
            QCOMPARE(readBack("settings", "delay"), typed);
            QVERIFY(m_boxes->calls().isEmpty());
        } else {
            QVERIFY(log.lines().isEmpty());
            QCOMPARE(readBack("settings", "delay"), QString("3"));
            QCOMPARE(m_boxes->calls().size(), 1);
            QCOMPARE(m_boxes->calls()[0].text, QString("Please Enter a number between 1-65"));
            QCOMPARE(m_boxes->calls()[0].buttons, 0);
            QCOMPARE(m_boxes->calls()[0].title, QString("Picturade"));
        }
    }

    // A stored delay longer than the typing limit is shown whole.
    void storedDelayIsShownWhole()
    {
        storePlaylist({"/p/1.jpg"});
        stored("settings", "delay", "120");
        Form1* f = oc::Windows::startUp<Form1>();
        QCOMPARE(f->Text1->text(), QString("120"));
    }

    void checkBoxesWriteTheirOptions()
    {
        Form1* f = oc::Windows::startUp<Form1>();
        AccessLog log;
        QTest::mouseClick(f->Check3, Qt::LeftButton);
        QTest::mouseClick(f->Check1, Qt::LeftButton);
        QTest::mouseClick(f->Check3, Qt::LeftButton);
        f->Check1->setValue(2); // greyed: nothing
        QCOMPARE(log.lines(),
                 QStringList({"write settings/autostart=1", "write settings/showfile=1",
                              "write settings/autostart=0"}));
        QCOMPARE(readBack("settings", "autostart"), QString("0"));
        QCOMPARE(readBack("settings", "showfile"), QString("1"));
    }

    void driveChange()
    {
        QTemporaryDir ready;
        const QString gone = ready.path() + "/not-mounted";
        oc::services().volumes = [&] {
            return QList<oc::Volume>{{"/", QString()}, {ready.path(), "USB"}, {gone, "CARD"}};
        };
        Form1* f = oc::Windows::startUp<Form1>();
        f->Drive1->Refresh();
        const QString before = f->Dir1->Path();

        f->Drive1->setDrive(gone);
        QCOMPARE(m_boxes->texts(), QStringList({"Drive Not Ready!"}));
        QCOMPARE(m_boxes->calls()[0].buttons, 0);
        QCOMPARE(m_boxes->calls()[0].title, QString("Picturade"));
        QCOMPARE(f->Dir1->Path(), before);
        QCOMPARE(f->File1->Path(), QDir::cleanPath(QDir::currentPath()));
        QCOMPARE(f->Drive1->Drive(), QString(gone + " [CARD]"));

        m_boxes->clear();
        octest::writeFile(ready.filePath("seen.jpg"), "x");
        f->Drive1->setDrive(ready.path());
        QVERIFY(m_boxes->calls().isEmpty());
        QCOMPARE(f->Dir1->Path(), ready.path());
        QCOMPARE(f->File1->Path(), ready.path());
        QVERIFY(f->File1->names().contains("seen.jpg"));
    }

    void startOpensTheShowEachTimeAnew()
    {
        storePlaylist({"/p/1.jpg"});
        Form1* f = oc::Windows::startUp<Form1>();
        QTest::mouseClick(f->Command5, Qt::LeftButton);
        Form2* first = oc::Windows::find<Form2>();
        QVERIFY(first && first->isVisible());
        QVERIFY(!f->isVisible());
        QPointer<Form2> gone(first);
        QVERIFY(oc::Windows::unload(first));
        QTRY_VERIFY(gone.isNull());
        QVERIFY(f->isVisible());
        f->Command5Click();
        QVERIFY(oc::Windows::find<Form2>());
        QVERIFY(oc::Windows::find<Form2>()->isVisible());
    }

    void quitEndsAtOnce()
    {
        Form1* f = oc::Windows::startUp<Form1>();
        QTest::mouseClick(f->Command7, Qt::LeftButton);
        QVERIFY(m_end->ended());
        QCOMPARE(m_end->count(), 1);
    }

    // The close box unloads the editor; it was the last window, so the program ends.
    void closeBoxEndsTheProgram()
    {
        Form1* f = oc::Windows::startUp<Form1>();
        f->close();
        QVERIFY(!oc::Windows::isLoaded<Form1>());
        QCOMPARE(m_lastGone, 1);
        QVERIFY(!m_end->ended());
    }

  private:
    std::unique_ptr<octest::MessageBoxRecorder> m_boxes;
    std::unique_ptr<octest::EndProgramRecorder> m_end;
    int m_lastGone = 0;
};

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
