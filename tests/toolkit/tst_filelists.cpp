// SPDX-License-Identifier: GPL-3.0-or-later
#include "dirlist.h"
#include "drivelist.h"
#include "filelist.h"
#include "services.h"
#include "testcase.h"
#include "testsupport.h"
#include "volumes.h"
#include <QDir>
#include <QSignalSpy>
#include <QtTest>
#include <fcntl.h>
#include <unistd.h>

// Runs the file, folder and drive lists against real folders and checks what they show, which
// error codes they return and when they signal a change. The tests share one temporary folder,
// which is emptied before each of them, so a test first creates the entries it needs and then
// points a list at them. Tests about drives replace the volumes service before they use a list
// that depends on it. Signal spies count notifications, so a repeated or failed call can be shown
// to stay silent.
class TestFileLists : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void init();
    void naturalCaseBlindOrder();
    void patterns_data();
    void patterns();
    void hiddenFilesAndFolders();
    void namesThatAreNotUtf8AreNeverListed();
    void changeEventsOnlyOnRealChange();
    void clickOnIndexChange();
    void selectAllAndNoneInOneStep();
    void selectedFlagsFollowTheSelection_data();
    void selectedFlagsFollowTheSelection();
    void dirListShowsChainAndSubfolders();
    void unreadyDriveLeavesListsAlone();
    void driveRemembersLastFolder();
    void systemDriveTexts();
    void freshListsShowTheCurrentFolder();

  private:
    QTemporaryDir m_dir;
    QString touch(const QString& name);
};

// The name is taken relative to the shared folder, and the full path is returned.
QString TestFileLists::touch(const QString& name)
{
    const QString p = m_dir.path() + "/" + name;
    octest::writeFile(p, "x");
    return p;
}

void TestFileLists::init()
{
    QVERIFY(m_dir.isValid());
    // Hidden entries have to be asked for, or .hidden.jpg and .cache would survive into the next
    // test. Leaving out the dot entries matters just as much: a recursive removal of ".." would
    // delete the parent folder.
    for (const QString& e :
         QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        QFileInfo(m_dir.path() + "/" + e).isDir()
            ? void(QDir(m_dir.path() + "/" + e).removeRecursively())
            : void(QFile::remove(m_dir.path() + "/" + e));
}

void TestFileLists::naturalCaseBlindOrder()
{
    for (const char* n : {"IMG_10.jpg", "img_2.jpg", "IMG_1.jpg", "b.jpg", "A.jpg", "IMG_010.jpg"})
        touch(n);
    oc::FileList list;
    QCOMPARE(list.setPath(m_dir.path()), 0);
    // Digit runs compare as numbers, so 2 comes before 10 whatever the case of the letters.
    // IMG_010 and IMG_10 have the same value, and the tie puts the one with the leading zero
    // first.
    QCOMPARE(list.names(), QStringList({"A.jpg", "b.jpg", "IMG_1.jpg", "img_2.jpg", "IMG_010.jpg",
                                        "IMG_10.jpg"}));
}

void TestFileLists::patterns_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("start-up") << "*.JPG;*.BMP;*.GIF;*.DIB"
                              << QStringList{"a.bmp", "b.GIF", "c.jpg", "d.JPG", "f.dib"};
    QTest::newRow("bmp any case") << "*.bmp" << QStringList{"a.bmp"};
    // A pattern has to match up to the end of the name, which leaves e.jpeg out.
    QTest::newRow("jpg not jpeg") << "*.jpg" << QStringList{"c.jpg", "d.JPG"};
    QTest::newRow("question mark") << "?.gif" << QStringList{"b.GIF"};
    // Blanks around each part are dropped; taken literally, they would match none of these names.
    QTest::newRow("blanks around parts") << " *.wav ; *.mid " << QStringList{"s.wav", "t.MID"};
    // This pattern also lists noext, although that name has no dot.
    QTest::newRow("everything") << "*.*"
                                << QStringList{"a.bmp", "b.GIF", "c.jpg", "d.JPG", "e.jpeg",
                                               "f.dib", "noext", "s.wav", "t.MID"};
}

void TestFileLists::patterns()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, listed);
    for (const char* n :
         {"a.bmp", "b.GIF", "c.jpg", "d.JPG", "e.jpeg", "f.dib", "noext", "s.wav", "t.MID"})
        touch(n);
    // A folder whose name fits the pattern must still stay out of a file list.
    QDir(m_dir.path()).mkdir("folder.jpg");
    oc::FileList list;
    list.setPath(m_dir.path());
    // Set after the path, so the pattern must also apply to a folder the list already has.
    list.setPattern(pattern);
    QCOMPARE(list.names(), listed);
}

void TestFileLists::hiddenFilesAndFolders()
{
    touch(".hidden.jpg");
    touch("shown.jpg");
    QDir(m_dir.path()).mkdir(".cache");
    QDir(m_dir.path()).mkdir("Sub");
    oc::FileList list;
    list.setPath(m_dir.path());
    QCOMPARE(list.names(), QStringList{"shown.jpg"});
    // Takes effect without setting the path again.
    list.setShowHidden(true);
    QCOMPARE(list.names(), QStringList({".hidden.jpg", "shown.jpg"}));

    oc::DirList dirs;
    QCOMPARE(dirs.setPath(m_dir.path()), 0);
    QStringList texts;
    for (int i = 0; i < dirs.count(); ++i)
        texts << dirs.item(i)->text().trimmed();
    // The list also holds the folders leading here, so the test looks for single names instead of
    // comparing the whole list.
    QVERIFY(texts.contains("Sub"));
    QVERIFY(!texts.contains(".cache"));
}

void TestFileLists::namesThatAreNotUtf8AreNeverListed()
{
    // The bytes ff and fe never occur in valid UTF-8. The name is built as raw bytes and opened
    // with the system call, because a QString could not carry it unchanged.
    const QByteArray bad = QFile::encodeName(m_dir.path()) + "/bad\xff\xfe.jpg";
    const int fd = ::open(bad.constData(), O_CREAT | O_WRONLY, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    // A valid name beyond ASCII shows that only broken encoding is filtered out.
    touch(QString::fromUtf8("gut-ä.jpg"));
    oc::FileList list;
    list.setPath(m_dir.path());
    QCOMPARE(list.names(), QStringList{QString::fromUtf8("gut-ä.jpg")});
}

void TestFileLists::changeEventsOnlyOnRealChange()
{
    QDir(m_dir.path()).mkdir("one");
    oc::DirList dirs;
    oc::FileList files;
    QSignalSpy dirChange(&dirs, &oc::DirList::Change);
    QSignalSpy pathChange(&files, &oc::FileList::PathChange);
    QSignalSpy patternChange(&files, &oc::FileList::PatternChange);
    QCOMPARE(dirs.setPath(m_dir.path()), 0);
    QCOMPARE(dirs.setPath(m_dir.path()), 0);
    // A trailing slash still means the same folder, so these three calls together give one Change.
    QCOMPARE(dirs.setPath(m_dir.path() + "/"), 0);
    QCOMPARE(dirChange.count(), 1);
    QCOMPARE(dirs.setPath(m_dir.path() + "/one"), 0);
    QCOMPARE(dirChange.count(), 2);
    // A failed call returns its error, keeps the old path and sends no Change.
    QCOMPARE(dirs.setPath(m_dir.path() + "/missing"), oc::ErrPathNotFound);
    QCOMPARE(dirs.Path(), m_dir.path() + "/one");
    QCOMPARE(dirChange.count(), 2);

    files.setPath(m_dir.path());
    files.setPath(m_dir.path());
    QCOMPARE(pathChange.count(), 1);
    files.setPattern("*.bmp");
    files.setPattern("*.bmp");
    QCOMPARE(patternChange.count(), 1);

    oc::DriveList drives;
    QSignalSpy driveChange(&drives, &oc::DriveList::Change);
    // Choosing the drive that is already selected counts as no change.
    drives.setDrive(drives.Drive());
    QCOMPARE(driveChange.count(), 0);
}

void TestFileLists::clickOnIndexChange()
{
    touch("a.jpg");
    touch("b.jpg");
    oc::FileList list;
    list.setPath(m_dir.path());
    QSignalSpy click(&list, &oc::FileList::Click);
    QCOMPARE(list.ListIndex(), -1);
    QCOMPARE(list.FileName(), QString());
    list.setListIndex(1);
    QCOMPARE(click.count(), 1);
    QCOMPARE(list.FileName(), QString("b.jpg"));
    // Reading the folder again drops the current row to -1 without a Click, so the count stays at
    // 1.
    list.Refresh();
    QCOMPARE(list.ListIndex(), -1);
    QCOMPARE(click.count(), 1);
    QCOMPARE(list.FileName(), QString());
}

void TestFileLists::selectAllAndNoneInOneStep()
{
    for (int i = 0; i < 50; ++i)
        touch(QString("f%1.txt").arg(i));
    oc::FileList list;
    list.setMultiSelect(oc::FileList::MultiSelectExtended);
    list.setPath(m_dir.path());
    QCOMPARE(list.ListCount(), 50);
    list.selectAllEntries();
    QCOMPARE(list.SelectedCount(), 50);
    list.setSelected(3, false);
    list.setSelected(10, false);
    // Two of the 50 rows were taken out again, one by one, which leaves 48.
    QCOMPARE(list.SelectedCount(), 48);
    QVERIFY(!list.Selected(3) && list.Selected(4));
    list.selectNoEntries();
    QCOMPARE(list.SelectedCount(), 0);
}

void TestFileLists::selectedFlagsFollowTheSelection_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("none") << QList<int>{};
    QTest::newRow("first and last") << QList<int>{0, 9};
    // No two rows touch, so the selection is made of five ranges; the next row has two, 2 to 5 and
    // 8 alone. Both the ends and the inside of a range must be flagged.
    QTest::newRow("every other: one range each") << QList<int>{1, 3, 5, 7, 9};
    QTest::newRow("a run and a single") << QList<int>{2, 3, 4, 5, 8};
    QTest::newRow("all") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
}

void TestFileLists::selectedFlagsFollowTheSelection()
{
    QFETCH(QList<int>, rows);
    for (int i = 0; i < 10; ++i)
        touch(QString("f%1.txt").arg(i));
    oc::FileList list;
    list.setMultiSelect(oc::FileList::MultiSelectExtended);
    list.setPath(m_dir.path());
    for (int row : rows)
        list.setSelected(row, true);
    std::vector<bool> expected(10, false);
    for (int row : rows)
        expected[std::size_t(row)] = true;
    // The flags fetched in one go and the row-by-row answers below must tell the same story.
    QCOMPARE(list.selectedFlags(), expected);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(list.Selected(i), bool(expected[std::size_t(i)]));

    // A fresh read of the folder drops the old selection.
    list.Refresh();
    QCOMPARE(list.selectedFlags(), std::vector<bool>(10, false));
}

void TestFileLists::dirListShowsChainAndSubfolders()
{
    QDir(m_dir.path()).mkpath("x/IMG_10");
    QDir(m_dir.path()).mkpath("x/IMG_2");
    oc::DirList dirs;
    QCOMPARE(dirs.setPath(m_dir.path() + "/x"), 0);
    // The first row is the root, followed by the chain down to the open folder and then its
    // subfolders. With two subfolders here, they are the last two rows.
    QCOMPARE(dirs.item(0)->data(Qt::UserRole).toString(), QString("/"));
    QCOMPARE(dirs.item(dirs.count() - 2)->text().trimmed(), QString("IMG_2"));
    QCOMPARE(dirs.item(dirs.count() - 1)->text().trimmed(), QString("IMG_10"));
    // Opening a subfolder from the list, as a double click does.
    QSignalSpy change(&dirs, &oc::DirList::Change);
    // Emitting the view's signal directly needs neither a visible list nor a mouse position.
    Q_EMIT dirs.itemDoubleClicked(dirs.item(dirs.count() - 1));
    QCOMPARE(change.count(), 1);
    QCOMPARE(dirs.Path(), m_dir.path() + "/x/IMG_10");
}

void TestFileLists::unreadyDriveLeavesListsAlone()
{
    const QString gone = m_dir.path() + "/not-mounted";
    // The second volume points to a folder that is never created, which stands for a drive that is
    // not ready. The lambda holds its own copy of the path, so it does not depend on this local
    // variable.
    oc::services().volumes = [gone] { return QList<oc::Volume>{{"/", ""}, {gone, "USB"}}; };
    oc::DriveList drives;
    QCOMPARE(drives.count(), 2);
    QCOMPARE(drives.itemText(1), gone + " [USB]");
    oc::DirList dirs;
    dirs.setPath(m_dir.path());
    QSignalSpy change(&dirs, &oc::DirList::Change);
    // The text is passed just as the drive list shows it, with the label in brackets.
    QCOMPARE(dirs.setPathToDrive(gone + " [USB]"), oc::ErrDeviceUnavailable);
    QCOMPARE(dirs.Path(), m_dir.path());
    QCOMPARE(change.count(), 0);
}

void TestFileLists::driveRemembersLastFolder()
{
    QDir(m_dir.path()).mkdir("vol");
    QDir(m_dir.path()).mkpath("vol/deep/er");
    const QString vol = m_dir.path() + "/vol";
    // One volume lies inside the other, so a folder below vol must be remembered for vol and not
    // just for the root.
    oc::services().volumes = [vol] { return QList<oc::Volume>{{"/", ""}, {vol, ""}}; };
    oc::DirList dirs;
    // On a first visit there is nothing to remember, so the drive opens at its top folder.
    QCOMPARE(dirs.setPathToDrive(vol), 0);
    QCOMPARE(dirs.Path(), vol);
    dirs.setPath(vol + "/deep/er");
    dirs.setPath("/");
    // Going to the root in between must not overwrite what was remembered for vol.
    QCOMPARE(dirs.setPathToDrive(vol), 0);
    QCOMPARE(dirs.Path(), vol + "/deep/er");
}

void TestFileLists::systemDriveTexts()
{
    for (const char* t : {"c:", "C:", "c:\\", "C:\\"})
        QVERIFY(oc::isSystemDriveText(t));
    QVERIFY(!oc::isSystemDriveText("d:\\"));
    oc::DirList dirs;
    dirs.setPath(m_dir.path());
    // The system drive's text stands for the root folder here.
    QCOMPARE(dirs.setPath("c:\\"), 0);
    QCOMPARE(dirs.Path(), QString("/"));
}

void TestFileLists::freshListsShowTheCurrentFolder()
{
    touch("one.jpg");
    touch("two.jpg");
    QDir(m_dir.path()).mkdir("sub");
    // The current folder belongs to the whole process, so it is put back before the checks below,
    // any of which could end the test early.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    oc::FileList files;
    oc::DirList dirs;
    QDir::setCurrent(before);
    // Read when first needed, still the folder the list was made in.
    QCOMPARE(files.Path(), m_dir.path());
    QCOMPARE(files.ListCount(), 2);
    QCOMPARE(files.List(1), QString("two.jpg"));
    QCOMPARE(dirs.Path(), m_dir.path());
    dirs.show();
    QCOMPARE(dirs.item(dirs.count() - 1)->text().trimmed(), QString("sub"));
    // A pattern set before the first read applies to it.
    oc::FileList filtered;
    filtered.setPattern("two.*");
    // This list was made after the current folder was put back, so it starts there.
    QCOMPARE(filtered.Path(), before);
    QVERIFY(filtered.setPath(m_dir.path()) == 0);
    QCOMPARE(filtered.names(), QStringList{"two.jpg"});
}

QTEST_MAIN(TestFileLists)
#include "tst_filelists.moc"
