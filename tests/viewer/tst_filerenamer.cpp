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
#include <memory>

using namespace oc;

namespace {

const QStringList kFive = {"a.jpg", "b.jpg", "c.png", "d", "e.gif"};
const QString kNothingSelected = "First select 1 or more files !";
const QString kConfirm =
    "You're about to change the selected filenames...\r\r\rAre you sure about this ?";
const QString kFailed = "File exists !\rCheck your input...";

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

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

void setLines(QListView* list, const QStringList& lines)
{
    qobject_cast<QStringListModel*>(list->model())->setStringList(lines);
}

QList<int> selectedRows(const FileList* list)
{
    QList<int> rows;
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->Selected(i)) rows.append(i);
    return rows;
}

} // namespace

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

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<octest::MessageBoxRecorder> m_boxes;
    std::unique_ptr<octest::EndProgramRecorder> m_end;
};

void TestFileRenamer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_boxes = std::make_unique<octest::MessageBoxRecorder>();
    m_end = std::make_unique<octest::EndProgramRecorder>();
    setProgramTitle("Ocellan");
}

void TestFileRenamer::cleanup()
{
    Windows::destroyAll();
    SetMousePointer(PointerDefault);
    m_end.reset();
    m_boxes.reset();
    m_dir.reset();
    TestCase::cleanup();
}

FileRenamer* TestFileRenamer::openOn(const QString& folder)
{
    auto* w = Windows::get<FileRenamer>();
    w->Dir1->setPath(folder);
    return w;
}

void TestFileRenamer::makeFiles(const QStringList& names)
{
    for (const QString& n : names)
        octest::writeFile(m_dir->filePath(n), "content of " + n.toUtf8());
}

void TestFileRenamer::setInputs(FileRenamer* w, int mode, const QString& name, const QString& begin,
                                int step)
{
    w->Option1[mode]->setChecked(true);
    w->Text2->setText(name);
    w->Text3->setText(begin);
    w->HScroll1->setValue(step);
}

void TestFileRenamer::loadPointsTheListsAtTheSystemDrive()
{
    auto* w = Windows::get<FileRenamer>();
    QVERIFY(!w->isVisible());
    QCOMPARE(w->windowTitle(), QString("Tessarel"));
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QCOMPARE(w->Drive1->Drive(), QString("/"));
    QCOMPARE(w->Dir1->Path(), QString("/"));
    QCOMPARE(w->File1->Path(), QString("/"));
    QCOMPARE(w->Text1->text(), QString("*.*"));
    QCOMPARE(w->File1->Pattern(), QString("*.*"));
    const int rootFiles = int(FileList::listFolder("/", {"*"}, false).size());
    QCOMPARE(w->Label8->text(), QString("Total files : %1   ").arg(rootFiles));
    QCOMPARE(w->Label1->text(), QString("Selected : 0   "));
    QCOMPARE(listed(w->List1).size(), 0);
    QCOMPARE(w->Text2->text(), QString());
    QCOMPARE(w->Text3->text(), QString("1"));
    QCOMPARE(w->Label5->text(), QString("1"));
    QCOMPARE(w->Check1->Value(), 1);
    QVERIFY(w->Option1[0]->isChecked());
    QCOMPARE(w->Mode(), renamer::RenameMode::Replace);
    QCOMPARE(w->findChildren<QRadioButton*>("Option1").size(), 3);
    QVERIFY(m_boxes->calls().isEmpty());

    // The folder list brings the file list along and recounts.
    makeFiles(kFive);
    QCOMPARE(w->Dir1->setPath(m_dir->path()), 0);
    QCOMPARE(w->File1->Path(), m_dir->path());
    QCOMPARE(w->Label8->text(), QString("Total files : 5   "));
}

void TestFileRenamer::previewListsTheNewNamesOfTheSelectedFiles()
{
    makeFiles(kFive);
    FileRenamer* w = openOn(m_dir->path());
    for (int i : {1, 2, 4})
        w->File1->setSelected(i, true);
    setInputs(w, 2, "x", "10", 5);
    QCOMPARE(w->Label5->text(), QString("5"));

    setLines(w->List1, {"an old line"});
    QTest::mouseClick(w->Command3, Qt::LeftButton);

    QCOMPARE(listed(w->List1), (QStringList{"bx010.jpg", "cx015.png", "ex020.gif"}));
    QVERIFY(m_boxes->calls().isEmpty());
    QCOMPARE(w->Label1->text(), QString("Selected : 3   "));
    QCOMPARE(onDisk(m_dir->path()), kFive); // a preview touches no file
    QCOMPARE(selectedRows(w->File1), (QList<int>{1, 2, 4}));
    QCOMPARE(w->Text3->text(), QString("10"));
    QCOMPARE(MousePointer(), PointerArrow);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
}

void TestFileRenamer::previewWhoseCounterOverflowsKeepsTheLinesSoFar()
{
    makeFiles(kFive);
    FileRenamer* w = openOn(m_dir->path());
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    setInputs(w, 0, "n", "2147483546", 50);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCOMPARE(listed(w->List1),
             (QStringList{"n2147483546.jpg", "n2147483596.jpg", "n2147483646.png"}));
    QCOMPARE(m_boxes->calls().size(), 1);
    QVERIFY(m_boxes->calls().at(0).text.startsWith("The counter has left the range"));
    QCOMPARE(m_boxes->calls().at(0).buttons, MbExclamation);
    QCOMPARE(MousePointer(), PointerArrow);

    // A begin value out of range lists nothing and says so the same way.
    m_boxes->clear();
    w->Text3->setText("3000000000");
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCOMPARE(listed(w->List1).size(), 0);
    QCOMPARE(m_boxes->calls().size(), 1);
    QVERIFY(!m_end->ended());
}

void TestFileRenamer::renameRenamesTheSelectedFiles_data()
{
    QTest::addColumn<int>("check");
    QTest::addColumn<QString>("beginAfter");
    QTest::newRow("Check1 ticked") << 1 << " 25";
    QTest::newRow("Check1 clear") << 0 << "10";
}

void TestFileRenamer::renameRenamesTheSelectedFiles()
{
    QFETCH(int, check);
    QFETCH(QString, beginAfter);
    makeFiles(kFive);
    FileRenamer* w = openOn(m_dir->path());
    for (int i : {1, 2, 4})
        w->File1->setSelected(i, true);
    setInputs(w, 2, "x", "10", 5);
    w->Check1->setValue(check);
    setLines(w->List1, {"an old line"});

    QTest::mouseClick(w->Command4, Qt::LeftButton);

    QCOMPARE(m_boxes->calls().size(), 1);
    QCOMPARE(m_boxes->calls().at(0).text, kConfirm);
    QCOMPARE(m_boxes->calls().at(0).title, QString("File-Renamer"));
    QCOMPARE(m_boxes->calls().at(0).buttons, MbOkCancel | MbQuestion);

    const QStringList expected = {"a.jpg", "bx010.jpg", "cx015.png", "d", "ex020.gif"};
    QCOMPARE(onDisk(m_dir->path()), expected);
    QCOMPARE(contents(m_dir->filePath("bx010.jpg")), QByteArray("content of b.jpg"));
    QCOMPARE(contents(m_dir->filePath("cx015.png")), QByteArray("content of c.png"));
    QCOMPARE(contents(m_dir->filePath("ex020.gif")), QByteArray("content of e.gif"));
    QCOMPARE(w->File1->names(), expected);
    QVERIFY(selectedRows(w->File1).isEmpty());
    QCOMPARE(w->Label1->text(), QString("Selected : 0   "));
    QCOMPARE(listed(w->List1).size(), 0);
    QCOMPARE(w->Text3->text(), beginAfter);
    QCOMPARE(MousePointer(), PointerArrow);

    // The next rename goes on numbering where this one stopped (or starts again).
    w->File1->setSelected(0, true);
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    QVERIFY(QFileInfo::exists(m_dir->filePath(check ? "ax025.jpg" : "ax010.jpg")));
}

void TestFileRenamer::renameFailureStopsAtTheFailingFile_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QList<int>>("select");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("begin");
    QTest::addColumn<QString>("removeBefore"); ///< a listed file that goes before the rename
    QTest::addColumn<QStringList>("after");    ///< the folder afterwards, as "name=content of old"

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
    QTest::newRow("own name") << QStringList{"n001.jpg", "z.jpg"} << QList<int>{0, 1} << 0 << "n"
                              << "1"
                              << "" << QStringList{"n001.jpg=n001.jpg", "z.jpg=z.jpg"};
    QTest::newRow("name the file system refuses")
        << QStringList{"a.jpg", "b.jpg"} << QList<int>{0, 1} << 2 << QString(300, 'x') << "1"
        << "" << QStringList{"a.jpg=a.jpg", "b.jpg=b.jpg"};
    QTest::newRow("missing file") << QStringList{"a.jpg", "b.jpg", "c.jpg"} << QList<int>{0, 1, 2}
                                  << 1 << "p"
                                  << "1"
                                  << "b.jpg" << QStringList{"c.jpg=c.jpg", "pa001.jpg=a.jpg"};
    QTest::newRow("counter overflow after a file")
        << QStringList{"a.jpg", "b.jpg"} << QList<int>{0, 1} << 0 << ""
        << "2147483647"
        << "" << QStringList{"2147483647.jpg=a.jpg", "b.jpg=b.jpg"};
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
    QCOMPARE(w->File1->names(), files);
    for (int i : select)
        w->File1->setSelected(i, true);
    setInputs(w, mode, name, begin, 1);
    if (!removeBefore.isEmpty()) QVERIFY(QFile::remove(m_dir->filePath(removeBefore)));

    QTest::mouseClick(w->Command4, Qt::LeftButton);

    QCOMPARE(m_boxes->texts(), (QStringList{kConfirm, kFailed}));
    QCOMPARE(m_boxes->calls().at(1).buttons, MbOkOnly);
    QCOMPARE(m_boxes->calls().at(1).title, QString("Ocellan"));
    QStringList got;
    for (const QString& f : onDisk(m_dir->path()))
        got.append(f + "=" + QString::fromUtf8(contents(m_dir->filePath(f))).remove("content of "));
    QCOMPARE(got, after);
    QStringList shown = after;
    for (QString& s : shown)
        s = s.section('=', 0, 0);
    QCOMPARE(w->File1->names(), shown);
    QVERIFY(selectedRows(w->File1).isEmpty());
    QCOMPARE(w->Label1->text(), QString("Selected : 0   "));
    QCOMPARE(w->Text3->text(), begin); // not adapted, though Check1 is ticked
    QCOMPARE(w->Check1->Value(), 1);
    QCOMPARE(MousePointer(), PointerArrow);
    QVERIFY(!m_end->ended());
}

void TestFileRenamer::cancelOnTheConfirmationChangesNothing()
{
    makeFiles(kFive);
    FileRenamer* w = openOn(m_dir->path());
    for (int i : {0, 3})
        w->File1->setSelected(i, true);
    setLines(w->List1, {"one", "two"});
    m_boxes->answer({IdCancel});
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    QCOMPARE(m_boxes->texts(), QStringList{kConfirm});
    QCOMPARE(onDisk(m_dir->path()), kFive);
    QCOMPARE(selectedRows(w->File1), (QList<int>{0, 3}));
    QCOMPARE(listed(w->List1), (QStringList{"one", "two"}));
    QCOMPARE(w->Text3->text(), QString("1"));
}

void TestFileRenamer::commandsWithNothingSelectedSayWhatToDo()
{
    makeFiles(kFive);
    FileRenamer* w = openOn(m_dir->path());
    setLines(w->List1, {"kept"});
    for (QPushButton* b : {w->Command3, w->Command4}) {
        m_boxes->clear();
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(m_boxes->calls().size(), 1);
        QCOMPARE(m_boxes->calls().at(0).text, kNothingSelected);
        QCOMPARE(m_boxes->calls().at(0).title, QString("Renamer"));
        QCOMPARE(m_boxes->calls().at(0).buttons, MbExclamation);
    }
    QCOMPARE(listed(w->List1), QStringList{"kept"});
    QCOMPARE(onDisk(m_dir->path()), kFive);
}

void TestFileRenamer::keyboardSelectionIsCountedOnlyAtTheNextRecount()
{
    makeFiles(kFive);
    FileRenamer* w = openOn(m_dir->path());
    w->Show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->File1->setFocus();
    QTest::keyClick(w->File1, Qt::Key_Home);
    QTest::keyClick(w->File1, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(w->File1, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(w->File1->SelectedCount(), 3);
    QCOMPARE(w->Label1->text(), QString("Selected : 0   "));
    QCOMPARE(w->SelectedCount, 0);

    // A mouse release over the list recounts (the control-click adds a fourth).
    const QRect last = w->File1->visualRect(w->File1->model()->index(4, 0));
    QTest::mouseClick(w->File1->viewport(), Qt::LeftButton, Qt::ControlModifier, last.center());
    QCOMPARE(w->Label1->text(), QString("Selected : 4   "));
    QCOMPARE(QApplication::focusWidget(), w->Text2);

    // So does a command, before it tests for an empty selection.
    w->File1->selectNoEntries();
    w->File1->setSelected(2, true);
    QCOMPARE(w->Label1->text(), QString("Selected : 4   "));
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCOMPARE(w->Label1->text(), QString("Selected : 1   "));
    QCOMPARE(listed(w->List1), QStringList{"001.png"});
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
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QCOMPARE(w->SelectedCount, n);
    QCOMPARE(w->Label1->text(), QString("Selected : 33000   "));
    QCOMPARE(w->Label8->text(), QString("Total files : 33000   "));
    QCOMPARE(w->File1->ListIndex(), 0);

    setInputs(w, 0, "r", "1", 1);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    const QStringList lines = listed(w->List1);
    QCOMPARE(lines.size(), n);
    QCOMPARE(lines.last(), QString("r33000.txt"));
    QVERIFY(m_boxes->calls().isEmpty());

    QTest::mouseClick(w->Command4, Qt::LeftButton);
    QCOMPARE(m_boxes->texts(), QStringList{kConfirm});
    QCOMPARE(w->File1->ListCount(), n);
    QCOMPARE(w->File1->List(n - 1), QString("r33000.txt"));
    QCOMPARE(w->Text3->text(), QString(" 33001"));

    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QCOMPARE(w->Label1->text(), QString("Selected : 0   "));
    QCOMPARE(w->File1->SelectedCount(), 0);
}

void TestFileRenamer::typingThePatternRefiltersWithEveryKey()
{
    makeFiles(kFive);
    FileRenamer* w = openOn(m_dir->path());
    w->Text1->clear();
    QCOMPARE(w->Label8->text(), QString("Total files : 5   "));
    QStringList totals;
    for (const QChar c : QString("*.jp")) {
        QTest::keyClick(w->Text1, c.toLatin1());
        totals.append(w->Label8->text().trimmed());
    }
    QCOMPARE(totals, (QStringList{"Total files : 5", "Total files : 0", "Total files : 0",
                                  "Total files : 0"}));
    QTest::keyClick(w->Text1, '*');
    QCOMPARE(w->File1->names(), (QStringList{"a.jpg", "b.jpg"}));
    QCOMPARE(w->Label8->text(), QString("Total files : 2   "));
}

void TestFileRenamer::stepScrollBarShowsItsValue()
{
    auto* w = Windows::get<FileRenamer>();
    QCOMPARE(w->HScroll1->minimum(), 1);
    QCOMPARE(w->HScroll1->maximum(), 100);
    w->HScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(w->Label5->text(), QString("2"));
    w->HScroll1->setValue(100);
    QCOMPARE(w->Label5->text(), QString("100"));
}

void TestFileRenamer::driveNotReadyKeepsTheFolder()
{
    const QString absent = m_dir->filePath("no-medium");
    oc::services().volumes = [absent] { return QList<Volume>{{"/", QString()}, {absent, "CD"}}; };
    makeFiles(kFive);
    FileRenamer* w = openOn(m_dir->path());
    w->Drive1->Refresh();
    w->Drive1->setDrive(absent + " [CD]");
    QCOMPARE(m_boxes->calls().size(), 1);
    QCOMPARE(m_boxes->calls().at(0).text, QString("The selected device is not ready!"));
    QCOMPARE(m_boxes->calls().at(0).title, QString("File-Renamer"));
    QCOMPARE(m_boxes->calls().at(0).buttons, MbCritical);
    QCOMPARE(w->Drive1->Drive(), absent + " [CD]");
    QCOMPARE(w->Dir1->Path(), m_dir->path());
    QCOMPARE(w->File1->Path(), m_dir->path());

    // A ready drive moves both lists to its root.
    w->Drive1->setDrive("/");
    QCOMPARE(w->Dir1->Path(), QString("/"));
    QCOMPARE(w->File1->Path(), QString("/"));
    QCOMPARE(m_boxes->calls().size(), 1);
}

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
    if (shown) w->Show();
    w->Text2->setText("kept");
    m_boxes->answer({answer});

    const bool unloaded = byOtherWindow ? Windows::unload(w, UnloadReason::Code) : w->close();

    QVERIFY(!unloaded);
    QCOMPARE(m_boxes->calls().size(), 1);
    QCOMPARE(m_boxes->calls().at(0).text, QString("Do you want to quit ?"));
    QCOMPARE(m_boxes->calls().at(0).title, QString("Tessarel"));
    QCOMPARE(m_boxes->calls().at(0).buttons, MbOkCancel | MbQuestion);
    QCOMPARE(m_end->count(), answer == IdOk ? 1 : 0);
    QCOMPARE(Windows::find<FileRenamer>(), w);
    QCOMPARE(w->isVisible(), shown);
    QCOMPARE(w->Text2->text(), QString("kept"));
}

void TestFileRenamer::movesToAndFromTheViewer()
{
    Main* m = Windows::startUp<Main>();
    auto* w = Windows::find<FileRenamer>();
    QVERIFY(w); // loaded hidden by the main window's load step
    QVERIFY(!w->isVisible());
    QCOMPARE(w->Dir1->Path(), QString("/"));
    QCOMPARE(m->mnuTessarel->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));

    m->mnuTessarel->trigger();
    QVERIFY(!m->isVisible());
    QVERIFY(w->isVisible());

    w->Text2->setText("still here");
    w->mnuViewer->trigger();
    QVERIFY(!w->isVisible());
    QVERIFY(m->isVisible());
    m->mnuTessarel->trigger();
    QCOMPARE(w->Text2->text(), QString("still here"));
    QVERIFY(m_boxes->calls().isEmpty());
}

QTEST_MAIN(TestFileRenamer)
#include "tst_filerenamer.moc"
