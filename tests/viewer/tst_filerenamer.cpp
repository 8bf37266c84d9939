// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"
#include "dirlist.h"
#include "drivelist.h"
#include "events.h"
#include "filelist.h"
#include "filerenamer.h"
#include "main.h"
#include "program.h"
#include "services.h"
#include "testcase.h"
#include "testsupport.h"
#include "volumes.h"
#include "windowfixture.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>
#include <array>
#include <memory>
#include <optional>

using namespace oc;

namespace {

// The names stand in QDir::Name order, so row i of the file list is entry i here and the constant
// compares directly with onDisk(). "d" covers a name without an extension.
const QStringList kFive = {"a.jpg", "b.jpg", "c.png", "d", "e.gif"};
const QString kNothingSelected = "First select 1 or more files !";
// The carriage returns are part of the expected text; boxes are compared with it character for
// character.
const QString kConfirm =
    "You're about to change the selected filenames...\r\r\rAre you sure about this ?";
const QString kFailed = "File exists !\rCheck your input...";

// A file that cannot be opened gives "<missing>" rather than an empty array, so a failed
// comparison tells a lost file from an empty one.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Hidden files are included so that a stray leftover shows up in a comparison; folders are left
// out. Sorting by name makes the result independent of the order in which the file system returns
// entries.
QStringList onDisk(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QStringList listed(const QListView* list)
{
    QStringList out;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        out.append(list->model()->index(i, 0).data().toString());
    return out;
}

// Writes straight into the model, past the window's own commands. The tests plant stale lines this
// way and then check whether a command replaces, clears or keeps them. The list's model has to be
// a QStringListModel for the cast to succeed.
void setLines(QListView* list, const QStringList& lines)
{
    qobject_cast<QStringListModel*>(list->model())->setStringList(lines);
}

/// The renamer's controls, found by their names as a user's tool finds them.
struct Controls {
    // The three radio buttons share one name, so they are told apart by index. The pointers are
    // borrowed from the window and must not be used after it is gone.
    explicit Controls(const FileRenamer* w)
        : Text2(octest::control<QLineEdit>(w, "Text2")),
          Option1{octest::control<QRadioButton>(w, "Option1", 0),
                  octest::control<QRadioButton>(w, "Option1", 1),
                  octest::control<QRadioButton>(w, "Option1", 2)},
          Check1(octest::control<CheckBox>(w, "Check1")),
          Text3(octest::control<QLineEdit>(w, "Text3")),
          Label5(octest::control<QLabel>(w, "Label5")),
          HScroll1(octest::control<QScrollBar>(w, "HScroll1")),
          Command3(octest::control<QPushButton>(w, "Command3")),
          List1(octest::control<QListView>(w, "List1")),
          Command2(octest::control<QPushButton>(w, "Command2")),
          Command1(octest::control<QPushButton>(w, "Command1")),
          Command4(octest::control<QPushButton>(w, "Command4")),
          Drive1(octest::control<DriveList>(w, "Drive1")),
          Dir1(octest::control<DirList>(w, "Dir1")), Text1(octest::control<QLineEdit>(w, "Text1")),
          Label8(octest::control<QLabel>(w, "Label8")),
          Label1(octest::control<QLabel>(w, "Label1")),
          File1(octest::control<FileList>(w, "File1")),
          mnuViewer(octest::control<QAction>(w, "mnuViewer"))
    {
    }
    // The text put into the new names; it may be empty, and then the counter alone is added.
    QLineEdit* Text2;
    // The index is the mode number that setInputs() takes.
    std::array<QRadioButton*, 3> Option1;
    // When ticked, a rename that succeeds writes the next counter value back to Text3.
    CheckBox* Check1;
    // The first counter value, kept as free text, so it can hold a number outside the 32-bit
    // range.
    QLineEdit* Text3;
    // Mirrors the value of HScroll1.
    QLabel* Label5;
    // The counter's step, from 1 to 100.
    QScrollBar* HScroll1;
    // Lists the new names in List1 and leaves the disk alone.
    QPushButton* Command3;
    QListView* List1;
    // Clears the selection in File1.
    QPushButton* Command2;
    // Selects every row of File1.
    QPushButton* Command1;
    // Renames the selected files after a confirmation.
    QPushButton* Command4;
    DriveList* Drive1;
    DirList* Dir1;
    // The file pattern; a change to the text refilters File1 at once.
    QLineEdit* Text1;
    QLabel* Label8;
    // The window's own count of selected files, which can lag behind the selection in File1 until
    // the next recount.
    QLabel* Label1;
    FileList* File1;
    QAction* mnuViewer;
};

// Asks row by row, so the result is in ascending order whatever the order of selection, and can be
// compared with a literal list.
QList<int> selectedRows(const FileList* list)
{
    QList<int> rows;
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->Selected(i)) rows.append(i);
    return rows;
}

} // namespace

// Drives the renamer through its controls and checks three things against each other: the files on
// disk, what the lists and labels show, and the message boxes that the window fixture records.
// init() gives each test its own empty folder and window fixture, and cleanup() takes them away
// again.
class TestFileRenamer : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void init();
    void cleanup();

    void loadPointsTheListsAtTheSystemDrive();
    void previewListsTheNewNamesOfTheSelectedFiles();
    void previewWhoseCounterOverflowsKeepsTheLinesSoFar();
    void renameRenamesTheSelectedFiles_data();
    void renameRenamesTheSelectedFiles();
    void renameFailureStopsAtTheFailingFile_data();
    void renameFailureStopsAtTheFailingFile();
    void cancelOnTheConfirmationChangesNothing();
    void commandsWithNothingSelectedSayWhatToDo();
    void keyboardSelectionIsCountedOnlyAtTheNextRecount();
    void selectAllAndNoneCountBeyondSixteenBits();
    void typingThePatternRefiltersWithEveryKey();
    void stepScrollBarShowsItsValue();
    void driveNotReadyKeepsTheFolder();
    void closeIsRefusedAndAsks_data();
    void closeIsRefusedAndAsks();
    void movesToAndFromTheViewer();

  private:
    FileRenamer* openOn(const QString& folder);
    void makeFiles(const QStringList& names);
    void setInputs(FileRenamer* w, int mode, const QString& name, const QString& begin, int step);

    // Declared before m_windows, so that even without cleanup() the windows would be destroyed
    // first and the folder last.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::optional<octest::WindowFixture> m_windows;
};

void TestFileRenamer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Rebuilt for each test, so no loaded window or recorded box carries over from the one before.
    m_windows.emplace();
    // The rename's failure box carries this title, while the other boxes have fixed titles of
    // their own.
    setProgramTitle("Ocellan");
}

void TestFileRenamer::cleanup()
{
    // The windows go first, while the folder that their lists show still exists.
    m_windows.reset();
    // The pointer shape outlives the window, so it is put back here in case a test stopped while
    // it was changed.
    SetMousePointer(PointerDefault);
    m_dir.reset();
    TestCase::cleanup();
}

// Loads the renamer without showing it and moves its folder list; the file list and the totals
// follow from there. Files must exist before this call to be listed, which is why the tests call
// makeFiles() first.
FileRenamer* TestFileRenamer::openOn(const QString& folder)
{
    auto* w = Windows::get<FileRenamer>();
    octest::control<DirList>(w, "Dir1")->setPath(folder);
    return w;
}

// Each file's content names the file it started as, so contents() can tell after a rename which
// old file is behind a new name.
void TestFileRenamer::makeFiles(const QStringList& names)
{
    for (const QString& n : names)
        octest::writeFile(m_dir->filePath(n), "content of " + n.toUtf8());
}

// With name "x", counter 10 and the file b.jpg, mode 0 gives x010.jpg, mode 1 xb010.jpg and mode 2
// bx010.jpg. The counter is padded to at least three digits and the extension is kept. The begin
// value is passed as text so that tests can enter numbers an int cannot hold.
void TestFileRenamer::setInputs(FileRenamer* w, int mode, const QString& name, const QString& begin,
                                int step)
{
    const Controls c(w);
    c.Option1[mode]->setChecked(true);
    c.Text2->setText(name);
    c.Text3->setText(begin);
    c.HScroll1->setValue(step);
}

void TestFileRenamer::loadPointsTheListsAtTheSystemDrive()
{
    auto* w = Windows::get<FileRenamer>();
    const Controls c(w);
    QVERIFY(!w->isVisible());
    QCOMPARE(w->windowTitle(), QString("Tessarel"));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QCOMPARE(c.Drive1->Drive(), QString("/"));
    QCOMPARE(c.Dir1->Path(), QString("/"));
    QCOMPARE(c.File1->Path(), QString("/"));
    QCOMPARE(c.Text1->text(), QString("*.*"));
    QCOMPARE(c.File1->Pattern(), QString("*.*"));
    // The number of files in the root folder differs between machines, so it is counted here. The
    // plain "*" matches the same files as the window's "*.*", which also takes names without a
    // dot.
    const int rootFiles = int(FileList::listFolder("/", {"*"}, false).size());
    // The three trailing blanks belong to the caption, here and in the "Selected" label.
    QCOMPARE(c.Label8->text(), QString("Total files : %1   ").arg(rootFiles));
    QCOMPARE(c.Label1->text(), QString("Selected : 0   "));
    QCOMPARE(listed(c.List1).size(), 0);
    QCOMPARE(c.Text2->text(), QString());
    QCOMPARE(c.Text3->text(), QString("1"));
    QCOMPARE(c.Label5->text(), QString("1"));
    QCOMPARE(c.Check1->Value(), 1);
    QVERIFY(c.Option1[0]->isChecked());
    QCOMPARE(w->Mode(), renamer::RenameMode::Replace);
    QCOMPARE(w->findChildren<QRadioButton*>("Option1").size(), 3);
    QVERIFY(m_windows->boxes().calls().isEmpty());

    // The folder list brings the file list along and recounts.
    makeFiles(kFive);
    // A result of 0 means that the folder was accepted.
    QCOMPARE(c.Dir1->setPath(m_dir->path()), 0);
    QCOMPARE(c.File1->Path(), m_dir->path());
    QCOMPARE(c.Label8->text(), QString("Total files : 5   "));
}

void TestFileRenamer::previewListsTheNewNamesOfTheSelectedFiles()
{
    makeFiles(kFive);
    FileRenamer* w = openOn(m_dir->path());
    const Controls c(w);
    // Rows 1, 2 and 4 are b.jpg, c.png and e.gif; the gaps show that unselected files do not use
    // up counter values.
    for (int i : {1, 2, 4})
        c.File1->setSelected(i, true);
    setInputs(w, 2, "x", "10", 5);
    QCOMPARE(c.Label5->text(), QString("5"));

    // A leftover line, to prove that the preview replaces the list instead of adding to it.
    setLines(c.List1, {"an old line"});
    QTest::mouseClick(c.Command3, Qt::LeftButton);

    // The counter runs 10, 15, 20 and goes between the added "x" and the extension, as in b + x +
    // 010 + .jpg.
    QCOMPARE(listed(c.List1), (QStringList{"bx010.jpg", "cx015.png", "ex020.gif"}));
    QVERIFY(m_windows->boxes().calls().isEmpty());
    QCOMPARE(c.Label1->text(), QString("Selected : 3   "));
    QCOMPARE(onDisk(m_dir->path()), kFive); // a preview touches no file
    QCOMPARE(selectedRows(c.File1), (QList<int>{1, 2, 4}));
    QCOMPARE(c.Text3->text(), QString("10"));
    QCOMPARE(MousePointer(), PointerArrow);
    // An override cursor is still set at this point, only with the arrow shape; overrideCursor()
    // would return null if there were none.
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
}

void TestFileRenamer::previewWhoseCounterOverflowsKeepsTheLinesSoFar()
{
    makeFiles(kFive);
    FileRenamer* w = openOn(m_dir->path());
    const Controls c(w);
    QTest::mouseClick(c.Command1, Qt::LeftButton);
    // Starting at 2147483546 with step 50, the third file gets 2147483646. The next value,
    // 2147483696, is above the 32-bit maximum of 2147483647, so the last two of the five files get
    // no line.
    setInputs(w, 0, "n", "2147483546", 50);
    QTest::mouseClick(c.Command3, Qt::LeftButton);
    QCOMPARE(listed(c.List1),
             (QStringList{"n2147483546.jpg", "n2147483596.jpg", "n2147483646.png"}));
    QCOMPARE(m_windows->boxes().calls().size(), 1);
    QVERIFY(m_windows->boxes().calls().at(0).text.startsWith("The counter has left the range"));
    QCOMPARE(m_windows->boxes().calls().at(0).buttons, MbExclamation);
    QCOMPARE(MousePointer(), PointerArrow);

    // A begin value out of range lists nothing and says so the same way.
    m_windows->boxes().clear();
    // This value is already too large before the first file is named. The three lines of the
    // previous preview must be gone too, not left standing beside the error.
    c.Text3->setText("3000000000");
    QTest::mouseClick(c.Command3, Qt::LeftButton);
    QCOMPARE(listed(c.List1).size(), 0);
    QCOMPARE(m_windows->boxes().calls().size(), 1);
    // An overflow is reported in a box and does not end the program.
    QVERIFY(!m_windows->end().ended());
}

void TestFileRenamer::renameRenamesTheSelectedFiles_data()
{
    QTest::addColumn<int>("check");
    QTest::addColumn<QString>("beginAfter");
    // Three files use 10, 15 and 20, so 25 is written back, with a leading blank in front of the
    // number. With Check1 clear the text stays as it was typed.
    QTest::newRow("Check1 ticked") << 1 << " 25";
    QTest::newRow("Check1 clear") << 0 << "10";
}

void TestFileRenamer::renameRenamesTheSelectedFiles()
{
    QFETCH(int, check);
    QFETCH(QString, beginAfter);
    makeFiles(kFive);
    FileRenamer* w = openOn(m_dir->path());
    const Controls c(w);
    for (int i : {1, 2, 4})
        c.File1->setSelected(i, true);
    setInputs(w, 2, "x", "10", 5);
    c.Check1->setValue(check);
    setLines(c.List1, {"an old line"});

    QTest::mouseClick(c.Command4, Qt::LeftButton);

    // No answer was queued, and the recorder then lets the confirmation pass as OK.
    QCOMPARE(m_windows->boxes().calls().size(), 1);
    QCOMPARE(m_windows->boxes().calls().at(0).text, kConfirm);
    QCOMPARE(m_windows->boxes().calls().at(0).title, QString("File-Renamer"));
    QCOMPARE(m_windows->boxes().calls().at(0).buttons, MbOkCancel | MbQuestion);

    const QStringList expected = {"a.jpg", "bx010.jpg", "cx015.png", "d", "ex020.gif"};
    QCOMPARE(onDisk(m_dir->path()), expected);
    // The contents show that each file was moved under its new name, and not merely that files
    // with the right names exist.
    QCOMPARE(contents(m_dir->filePath("bx010.jpg")), QByteArray("content of b.jpg"));
    QCOMPARE(contents(m_dir->filePath("cx015.png")), QByteArray("content of c.png"));
    QCOMPARE(contents(m_dir->filePath("ex020.gif")), QByteArray("content of e.gif"));
    QCOMPARE(c.File1->names(), expected);
    // The rename reloads the file list, which drops the selection; the count and the preview lines
    // have to follow.
    QVERIFY(selectedRows(c.File1).isEmpty());
    QCOMPARE(c.Label1->text(), QString("Selected : 0   "));
    QCOMPARE(listed(c.List1).size(), 0);
    QCOMPARE(c.Text3->text(), beginAfter);
    QCOMPARE(MousePointer(), PointerArrow);

    // The next rename goes on numbering where this one stopped (or starts again).
    c.File1->setSelected(0, true);
    // With Check1 ticked the begin text is now " 25", so this also shows that the leading blank is
    // accepted when the number is read back.
    QTest::mouseClick(c.Command4, Qt::LeftButton);
    QVERIFY(QFileInfo::exists(m_dir->filePath(check ? "ax025.jpg" : "ax010.jpg")));
}

// Each row makes the rename stop at a different point. Files renamed before that point keep their
// new names, and later ones are not touched.
void TestFileRenamer::renameFailureStopsAtTheFailingFile_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QList<int>>("select");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("begin");
    QTest::addColumn<QString>("removeBefore"); ///< a listed file that goes before the rename
    QTest::addColumn<QStringList>("after");    ///< the folder afterwards, as "name=content of old"

    // a.jpg becomes n001.jpg, then b.jpg would become n002.jpg, which is there already. The rename
    // stops, so c.jpg is not tried with 003 either, and the first file is not renamed back.
    QTest::newRow("second new name exists")
        << QStringList{"a.jpg", "b.jpg", "c.jpg", "n002.jpg"} << QList<int>{0, 1, 2} << 0 << "n"
        << "1"
        << "" << QStringList{"b.jpg=b.jpg", "c.jpg=c.jpg", "n001.jpg=a.jpg", "n002.jpg=n002.jpg"};
    // Renaming onto a name that a later file is about to leave: plain rename(2)
    // would replace the later file and lose its content.
    QTest::newRow("swap of names")
        << QStringList{"n001.jpg", "n002.jpg"} << QList<int>{0, 1} << 0 << "n"
        << "2"
        << "" << QStringList{"n001.jpg=n001.jpg", "n002.jpg=n002.jpg"};
    // The new name equals the old one. The file itself counts as the existing file, so the rename
    // fails on row 0 and z.jpg is never reached.
    QTest::newRow("own name") << QStringList{"n001.jpg", "z.jpg"} << QList<int>{0, 1} << 0 << "n"
                              << "1"
                              << "" << QStringList{"n001.jpg=n001.jpg", "z.jpg=z.jpg"};
    // Nothing by that name exists, so the failure has to come from the rename itself: 300
    // characters are more than the 255 bytes that common file systems allow in a name.
    QTest::newRow("name the file system refuses")
        << QStringList{"a.jpg", "b.jpg"} << QList<int>{0, 1} << 2 << QString(300, 'x') << "1"
        << "" << QStringList{"a.jpg=a.jpg", "b.jpg=b.jpg"};
    // b.jpg is still listed and selected but gone from the disk. a.jpg is renamed before the gap
    // is met, and c.jpg after it stays.
    QTest::newRow("missing file") << QStringList{"a.jpg", "b.jpg", "c.jpg"} << QList<int>{0, 1, 2}
                                  << 1 << "p"
                                  << "1"
                                  << "b.jpg" << QStringList{"c.jpg=c.jpg", "pa001.jpg=a.jpg"};
    // The largest 32-bit value is still usable for a.jpg. Stepping on from it overflows, so b.jpg
    // keeps its name.
    QTest::newRow("counter overflow after a file")
        << QStringList{"a.jpg", "b.jpg"} << QList<int>{0, 1} << 0 << ""
        << "2147483647"
        << "" << QStringList{"2147483647.jpg=a.jpg", "b.jpg=b.jpg"};
    // One below the smallest 32-bit value, so the begin text is rejected before the first file.
    QTest::newRow("begin counter overflow") << QStringList{"a.jpg"} << QList<int>{0} << 0 << "n"
                                            << "-2147483649"
                                            << "" << QStringList{"a.jpg=a.jpg"};
}

void TestFileRenamer::renameFailureStopsAtTheFailingFile()
{
    QFETCH(QStringList, files);
    QFETCH(QList<int>, select);
    QFETCH(int, mode);
    QFETCH(QString, name);
    QFETCH(QString, begin);
    QFETCH(QString, removeBefore);
    QFETCH(QStringList, after);

    makeFiles(files);
    FileRenamer* w = openOn(m_dir->path());
    const Controls c(w);
    // The select column holds row numbers, which are only right if the list shows the files in the
    // order the data row gives them.
    QCOMPARE(c.File1->names(), files);
    for (int i : select)
        c.File1->setSelected(i, true);
    setInputs(w, mode, name, begin, 1);
    // Removed after the list was filled and the row selected, so the window still believes that
    // the file is there.
    if (!removeBefore.isEmpty()) QVERIFY(QFile::remove(m_dir->filePath(removeBefore)));

    QTest::mouseClick(c.Command4, Qt::LeftButton);

    // Unlike the preview, which names the counter in its message, a rename reports each of these
    // failures, overflow included, with this one text.
    QCOMPARE(m_windows->boxes().texts(), (QStringList{kConfirm, kFailed}));
    QCOMPARE(m_windows->boxes().calls().at(1).buttons, MbOkOnly);
    QCOMPARE(m_windows->boxes().calls().at(1).title, QString("Ocellan"));
    QStringList got;
    // Pairs each name with the file it came from: n001.jpg holding "content of a.jpg" becomes
    // "n001.jpg=a.jpg".
    for (const QString& f : onDisk(m_dir->path()))
        got.append(f + "=" + QString::fromUtf8(contents(m_dir->filePath(f))).remove("content of "));
    QCOMPARE(got, after);
    QStringList shown = after;
    // Only the part before "=" is a file name. The list has to show the folder as it is now, even
    // after a rename that stopped halfway.
    for (QString& s : shown)
        s = s.section('=', 0, 0);
    QCOMPARE(c.File1->names(), shown);
    QVERIFY(selectedRows(c.File1).isEmpty());
    QCOMPARE(c.Label1->text(), QString("Selected : 0   "));
    QCOMPARE(c.Text3->text(), begin); // not adapted, though Check1 is ticked
    QCOMPARE(c.Check1->Value(), 1);
    QCOMPARE(MousePointer(), PointerArrow);
    QVERIFY(!m_windows->end().ended());
}

void TestFileRenamer::cancelOnTheConfirmationChangesNothing()
{
    makeFiles(kFive);
    FileRenamer* w = openOn(m_dir->path());
    const Controls c(w);
    for (int i : {0, 3})
        c.File1->setSelected(i, true);
    // These lines must survive, which shows that the preview list is cleared only after the user
    // has confirmed.
    setLines(c.List1, {"one", "two"});
    // Queued before the click, because the box is answered while the click is still being handled.
    m_windows->boxes().answer({IdCancel});
    QTest::mouseClick(c.Command4, Qt::LeftButton);
    QCOMPARE(m_windows->boxes().texts(), QStringList{kConfirm});
    QCOMPARE(onDisk(m_dir->path()), kFive);
    QCOMPARE(selectedRows(c.File1), (QList<int>{0, 3}));
    QCOMPARE(listed(c.List1), (QStringList{"one", "two"}));
    QCOMPARE(c.Text3->text(), QString("1"));
}

void TestFileRenamer::commandsWithNothingSelectedSayWhatToDo()
{
    makeFiles(kFive);
    FileRenamer* w = openOn(m_dir->path());
    const Controls c(w);
    setLines(c.List1, {"kept"});
    for (QPushButton* b : {c.Command3, c.Command4}) {
        // Emptied for each button, so that the count of one box applies to that button alone.
        m_windows->boxes().clear();
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(m_windows->boxes().calls().size(), 1);
        QCOMPARE(m_windows->boxes().calls().at(0).text, kNothingSelected);
        QCOMPARE(m_windows->boxes().calls().at(0).title, QString("Renamer"));
        QCOMPARE(m_windows->boxes().calls().at(0).buttons, MbExclamation);
    }
    // The check for an empty selection comes before the preview list is cleared.
    QCOMPARE(listed(c.List1), QStringList{"kept"});
    QCOMPARE(onDisk(m_dir->path()), kFive);
}

void TestFileRenamer::keyboardSelectionIsCountedOnlyAtTheNextRecount()
{
    makeFiles(kFive);
    FileRenamer* w = openOn(m_dir->path());
    const Controls c(w);
    w->Show();
    // Keyboard focus needs a window that is really on screen, so this test shows it while most
    // others work on the hidden one.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    c.File1->setFocus();
    QTest::keyClick(c.File1, Qt::Key_Home);
    // Home leaves row 0 current; two Shift+Down steps extend the selection to rows 0 to 2.
    QTest::keyClick(c.File1, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(c.File1, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(c.File1->SelectedCount(), 3);
    QCOMPARE(c.Label1->text(), QString("Selected : 0   "));
    // The window keeps a count of its own and does not ask the list each time, so it still says 0
    // while the list says 3.
    QCOMPARE(w->SelectedCount(), 0);

    // A mouse release over the list recounts (the control-click adds a fourth).
    const QRect last = c.File1->visualRect(c.File1->model()->index(4, 0));
    QTest::mouseClick(c.File1->viewport(), Qt::LeftButton, Qt::ControlModifier, last.center());
    QCOMPARE(c.Label1->text(), QString("Selected : 4   "));
    // The mouse release also moves the focus to the name field, ready for typing.
    QCOMPARE(QApplication::focusWidget(), c.Text2);

    // So does a command, before it tests for an empty selection.
    c.File1->selectNoEntries();
    // Changing the selection from code does not recount, so the label keeps its old 4 until the
    // command below.
    c.File1->setSelected(2, true);
    QCOMPARE(c.Label1->text(), QString("Selected : 4   "));
    QTest::mouseClick(c.Command3, Qt::LeftButton);
    QCOMPARE(c.Label1->text(), QString("Selected : 1   "));
    // The name is empty, the mode is 0 and the counter starts at 1, so c.png in row 2 is left with
    // just the number and its extension.
    QCOMPARE(listed(c.List1), QStringList{"001.png"});
}

void TestFileRenamer::selectAllAndNoneCountBeyondSixteenBits()
{
    // More files than a 16-bit count holds.
    constexpr int n = 33000;
    for (int i = 0; i < n; ++i) {
        QFile f(m_dir->filePath(QString("f%1.txt").arg(i)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    FileRenamer* w = openOn(m_dir->path());
    const Controls c(w);
    QTest::mouseClick(c.Command1, Qt::LeftButton);
    QCOMPARE(w->SelectedCount(), n);
    QCOMPARE(c.Label1->text(), QString("Selected : 33000   "));
    QCOMPARE(c.Label8->text(), QString("Total files : 33000   "));
    QCOMPARE(c.File1->ListIndex(), 0);

    setInputs(w, 0, "r", "1", 1);
    QTest::mouseClick(c.Command3, Qt::LeftButton);
    const QStringList lines = listed(c.List1);
    QCOMPARE(lines.size(), n);
    // Begin 1 and step 1 give the last file the number 33000; three digits are the least width,
    // not a limit.
    QCOMPARE(lines.last(), QString("r33000.txt"));
    QVERIFY(m_windows->boxes().calls().isEmpty());

    QTest::mouseClick(c.Command4, Qt::LeftButton);
    QCOMPARE(m_windows->boxes().texts(), QStringList{kConfirm});
    QCOMPARE(c.File1->ListCount(), n);
    // Compared character by character, r9999.txt would come last; the list is expected to end with
    // the highest number instead.
    QCOMPARE(c.File1->List(n - 1), QString("r33000.txt"));
    // The value after 33000, written back because Check1 is ticked from the start.
    QCOMPARE(c.Text3->text(), QString(" 33001"));

    QTest::mouseClick(c.Command1, Qt::LeftButton);
    QTest::mouseClick(c.Command2, Qt::LeftButton);
    QCOMPARE(c.Label1->text(), QString("Selected : 0   "));
    QCOMPARE(c.File1->SelectedCount(), 0);
}

void TestFileRenamer::typingThePatternRefiltersWithEveryKey()
{
    makeFiles(kFive);
    FileRenamer* w = openOn(m_dir->path());
    const Controls c(w);
    // An empty pattern still lists all five files.
    c.Text1->clear();
    QCOMPARE(c.Label8->text(), QString("Total files : 5   "));
    QStringList totals;
    // The pattern grows through "*", "*.", "*.j" and "*.jp", and the total is read after each key.
    // "*." matches nothing here, not even "d", the name without a dot.
    for (const QChar key : QString("*.jp")) {
        QTest::keyClick(c.Text1, key.toLatin1());
        totals.append(c.Label8->text().trimmed());
    }
    QCOMPARE(totals, (QStringList{"Total files : 5", "Total files : 0", "Total files : 0",
                                  "Total files : 0"}));
    // "*.jp*" is the first pattern since the bare "*" that matches again, with the two .jpg files.
    QTest::keyClick(c.Text1, '*');
    QCOMPARE(c.File1->names(), (QStringList{"a.jpg", "b.jpg"}));
    QCOMPARE(c.Label8->text(), QString("Total files : 2   "));
}

void TestFileRenamer::stepScrollBarShowsItsValue()
{
    auto* w = Windows::get<FileRenamer>();
    const Controls c(w);
    QCOMPARE(c.HScroll1->minimum(), 1);
    QCOMPARE(c.HScroll1->maximum(), 100);
    c.HScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(c.Label5->text(), QString("2"));
    c.HScroll1->setValue(100);
    QCOMPARE(c.Label5->text(), QString("100"));
}

void TestFileRenamer::driveNotReadyKeepsTheFolder()
{
    // The path is never created, so the drive is offered in the list but has no folder behind it.
    const QString absent = m_dir->filePath("no-medium");
    // Captures the path by value, because the function stays installed and may be called again
    // later.
    oc::services().volumes = [absent] { return QList<Volume>{{"/", QString()}, {absent, "CD"}}; };
    makeFiles(kFive);
    FileRenamer* w = openOn(m_dir->path());
    const Controls c(w);
    // The drive list has to read the replaced volumes before the new entry can be chosen.
    c.Drive1->Refresh();
    c.Drive1->setDrive(absent + " [CD]");
    QCOMPARE(m_windows->boxes().calls().size(), 1);
    QCOMPARE(m_windows->boxes().calls().at(0).text, QString("The selected device is not ready!"));
    QCOMPARE(m_windows->boxes().calls().at(0).title, QString("File-Renamer"));
    QCOMPARE(m_windows->boxes().calls().at(0).buttons, MbCritical);
    // The drive list stays on the refused entry while both lists keep their old folder.
    QCOMPARE(c.Drive1->Drive(), absent + " [CD]");
    QCOMPARE(c.Dir1->Path(), m_dir->path());
    QCOMPARE(c.File1->Path(), m_dir->path());

    // A ready drive moves both lists to its root.
    c.Drive1->setDrive("/");
    QCOMPARE(c.Dir1->Path(), QString("/"));
    QCOMPARE(c.File1->Path(), QString("/"));
    QCOMPARE(m_windows->boxes().calls().size(), 1);
}

// The window is closed either by its close box while shown or by an unload from code while hidden,
// with each of the two answers.
void TestFileRenamer::closeIsRefusedAndAsks_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("byOtherWindow");
    QTest::addColumn<int>("answer");
    QTest::newRow("close box, Cancel") << true << false << IdCancel;
    QTest::newRow("close box, OK") << true << false << IdOk;
    QTest::newRow("hidden, unloaded by code, Cancel") << false << true << IdCancel;
    QTest::newRow("hidden, unloaded by code, OK") << false << true << IdOk;
}

void TestFileRenamer::closeIsRefusedAndAsks()
{
    QFETCH(bool, shown);
    QFETCH(bool, byOtherWindow);
    QFETCH(int, answer);
    auto* w = Windows::get<FileRenamer>();
    const Controls c(w);
    if (shown) w->Show();
    c.Text2->setText("kept");
    m_windows->boxes().answer({answer});

    // Both ways report by their result whether the window went away.
    const bool unloaded = byOtherWindow ? Windows::unload(w, UnloadReason::Code) : w->close();

    QVERIFY(!unloaded);
    QCOMPARE(m_windows->boxes().calls().size(), 1);
    QCOMPARE(m_windows->boxes().calls().at(0).text, QString("Do you want to quit ?"));
    QCOMPARE(m_windows->boxes().calls().at(0).title, QString("Tessarel"));
    QCOMPARE(m_windows->boxes().calls().at(0).buttons, MbOkCancel | MbQuestion);
    // OK asks for the whole program to end, which the fixture counts instead of carrying out;
    // Cancel does nothing. In both cases the close itself is refused and the window stays loaded
    // with its text.
    QCOMPARE(m_windows->end().count(), answer == IdOk ? 1 : 0);
    QCOMPARE(Windows::find<FileRenamer>(), w);
    QCOMPARE(w->isVisible(), shown);
    QCOMPARE(c.Text2->text(), QString("kept"));
}

void TestFileRenamer::movesToAndFromTheViewer()
{
    Main* m = Windows::startUp<Main>();
    // find() is used rather than get(), so that the check does not load the window itself.
    auto* w = Windows::find<FileRenamer>();
    QVERIFY(w); // loaded hidden by the main window's load step
    const Controls c(w);
    auto* mnuTessarel = octest::control<QAction>(m, "mnuTessarel");
    QVERIFY(!w->isVisible());
    QCOMPARE(c.Dir1->Path(), QString("/"));
    QCOMPARE(mnuTessarel->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));

    mnuTessarel->trigger();
    QVERIFY(!m->isVisible());
    QVERIFY(w->isVisible());

    c.Text2->setText("still here");
    c.mnuViewer->trigger();
    QVERIFY(!w->isVisible());
    QVERIFY(m->isVisible());
    mnuTessarel->trigger();
    // Changing over only hides the renamer; unloading it would have lost the text.
    QCOMPARE(c.Text2->text(), QString("still here"));
    QVERIFY(m_windows->boxes().calls().isEmpty());
}

QTEST_MAIN(TestFileRenamer)
#include "tst_filerenamer.moc"
