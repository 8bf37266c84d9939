// SPDX-License-Identifier: GPL-3.0-or-later
#include "dirlist.h"
#include "filelist.h"
#include "testcase.h"
#include "testsupport.h"
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The lists follow the disk by themselves: what comes into the shown folder,
// goes or is renamed shows without a Refresh, the selection and the scroll
// position stay, and no event fires.
class TestListWatch : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void init();
    void cleanup();
    void fileListFollows_data();
    void fileListFollows();
    void fileListKeepsTheScrollPosition();
    void burstOfRenamesCostsAFewRefreshes();
    void goneFolderLeavesTheListAsItWas();
    void dirListFollowsSubfolders();

  private:
    // Absolute path of `name` inside the current test's folder. It reads m_dir, so it may only be
    // called between init() and cleanup().
    QString path(const QString& name) const { return m_dir->path() + "/" + name; }
    // Owned by hand because the folder has to be a new one for each test function and each data
    // row: init() makes it, cleanup() deletes it. Files left by one row would otherwise turn up in
    // the next row's list.
    QTemporaryDir* m_dir = nullptr;
};

void TestListWatch::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
}

void TestListWatch::cleanup()
{
    // Deleting the object also removes the folder and its files from the disk. The lists are
    // locals of the test functions, so they are already destroyed by now and none sees its folder
    // vanish here.
    delete m_dir;
    // QtTest calls only this cleanup(), which hides the one of the base class, so the base's work
    // has to be called for by hand.
    TestCase::cleanup();
}

void TestListWatch::fileListFollows_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<int>("current"); // ListIndex after: b.jpg's row, or -1
    // b.jpg starts at row 1. aa.jpg sorts in above it, so the current row must become 2: a list
    // that kept the row number instead of the name would end on aa.jpg.
    QTest::newRow("added") << "add" << QStringList{"a.jpg", "aa.jpg", "b.jpg", "c.jpg"} << 2;
    // The shown names stay the same here, yet the test still waits for changesFollowed() to rise,
    // so a change that the pattern hides has to be counted too.
    QTest::newRow("added, not matching the pattern")
        << "addText" << QStringList{"a.jpg", "b.jpg", "c.jpg"} << 1;
    QTest::newRow("removed") << "remove" << QStringList{"b.jpg", "c.jpg"} << 0;
    QTest::newRow("renamed") << "rename" << QStringList{"b.jpg", "c.jpg", "z.jpg"} << 0;
    // No neighbour takes over when the current file goes: the index becomes -1 and nothing is
    // selected.
    QTest::newRow("the current one removed")
        << "removeCurrent" << QStringList{"a.jpg", "c.jpg"} << -1;
}

void TestListWatch::fileListFollows()
{
    QFETCH(QString, change);
    for (const char* n : {"a.jpg", "b.jpg", "c.jpg"})
        octest::writeFile(path(n), "x");
    oc::FileList list;
    list.setPattern("*.jpg");
    QCOMPARE(list.setPath(m_dir->path()), 0);
    list.show();
    list.setListIndex(1);
    QCOMPARE(list.FileName(), QString("b.jpg"));
    // The spies start after setListIndex(), so whatever the setup fires is not counted and both
    // must still be empty at the end.
    QSignalSpy clicks(&list, &oc::FileList::Click);
    QSignalSpy paths(&list, &oc::FileList::PathChange);
    // Read before the disk is touched, so that a refresh caused by the change is sure to lift the
    // count above it.
    const int before = list.changesFollowed();
    if (change == "add") octest::writeFile(path("aa.jpg"), "x");
    if (change == "addText") octest::writeFile(path("notes.txt"), "x");
    if (change == "remove") QVERIFY(QFile::remove(path("a.jpg")));
    if (change == "rename") QVERIFY(QFile::rename(path("a.jpg"), path("z.jpg")));
    if (change == "removeCurrent") QVERIFY(QFile::remove(path("b.jpg")));
    // QTRY_VERIFY handles events while it polls, which gives the list its chance to notice the
    // change. Refresh() is not called, so the new names can only come from the list's own
    // watching.
    QTRY_VERIFY(list.changesFollowed() > before);
    QTEST(list.names(), "listed");
    QTEST(list.ListIndex(), "current");
    if (list.ListIndex() >= 0) {
        QCOMPARE(list.FileName(), QString("b.jpg"));
        QVERIFY(list.Selected(list.ListIndex()));
        QCOMPARE(list.SelectedCount(), 1);
    } else {
        QCOMPARE(list.SelectedCount(), 0);
    }
    QCOMPARE(clicks.size(), 0);
    QCOMPARE(paths.size(), 0);
}

void TestListWatch::fileListKeepsTheScrollPosition()
{
    // The numbers are padded to three digits, p000.jpg to p199.jpg, so each file's number is also
    // its row: p120.jpg stands at row 120.
    for (int i = 0; i < 200; ++i)
        octest::writeFile(path(QString("p%1.jpg").arg(i, 3, 10, QChar('0'))), "x");
    oc::FileList list;
    // Rows 120 and 150 are to be selected together, which needs a mode that allows more than one.
    list.setMultiSelect(oc::FileList::MultiSelectExtended);
    QCOMPARE(list.setPath(m_dir->path()), 0);
    list.resize(150, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setListIndex(120);
    list.setSelected(120, true);
    list.setSelected(150, true);
    // Set after the current row and the selection, since choosing a row may scroll the list by
    // itself. The value is read back because the scroll bar clamps it to its range, and it must be
    // above 0, or a list that jumped to the top would pass as well.
    list.verticalScrollBar()->setValue(100);
    const int scroll = list.verticalScrollBar()->value();
    QVERIFY(scroll > 0);
    QSignalSpy clicks(&list, &oc::FileList::Click);
    const int before = list.changesFollowed();
    octest::writeFile(path("p999.jpg"), "x"); // after every other name
    QTRY_VERIFY(list.changesFollowed() > before);
    // The new name went in at row 200, below everything the test looks at, so the scroll value and
    // the rows 120 and 150 must hold unchanged.
    QCOMPARE(list.ListCount(), 201);
    QCOMPARE(list.verticalScrollBar()->value(), scroll);
    QCOMPARE(list.FileName(), QString("p120.jpg"));
    QCOMPARE(list.SelectedCount(), 2);
    QVERIFY(list.Selected(120) && list.Selected(150));
    QCOMPARE(clicks.size(), 0);
}

// The names are renamed while the list cannot look (as a program renaming
// them would do it between two looks): they show in a few refreshes.
void TestListWatch::burstOfRenamesCostsAFewRefreshes()
{
    QDir().mkpath(path("many"));
    const QString many = path("many");
    QStringList renamed;
    for (int i = 0; i < 10000; ++i) {
        octest::writeFile(many + QString("/a%1.jpg").arg(i), "");
        renamed.append(QString("b%1.jpg").arg(i));
    }
    std::sort(renamed.begin(), renamed.end(), oc::naturalLess);
    oc::FileList list;
    QCOMPARE(list.setPath(many), 0);
    QCOMPARE(list.ListCount(), 10000);
    // The rest of the test counts on row 5 being a5.jpg, which needs numbers compared by value.
    // Plain text order would run a0, a1, a10, a100, a1000, a1001 and put a1001.jpg there.
    list.setListIndex(5);
    const QString kept = list.FileName();
    // The current file leaves and comes back with no events handled in between, so at its next
    // look the list finds it in place and must keep it current.
    QVERIFY(QFile::rename(many + "/" + kept, many + "/zz.jpg"));
    QVERIFY(QFile::rename(many + "/zz.jpg", many + "/" + kept));
    QSignalSpy clicks(&list, &oc::FileList::Click);
    const int before = list.changesFollowed();
    for (int i = 0; i < 10000; ++i) {
        // a5.jpg, the current file, keeps its name, so 9999 files are renamed in all.
        if (i == 5) continue;
        QVERIFY(
            QFile::rename(many + QString("/a%1.jpg").arg(i), many + QString("/b%1.jpg").arg(i)));
    }
    // The expected names are all the b names but b5.jpg, plus a5.jpg. That one sorts before every
    // b name, so the current file moves from row 5 to row 0.
    renamed.removeOne("b5.jpg");
    renamed.insert(0, "a5.jpg");
    std::sort(renamed.begin(), renamed.end(), oc::naturalLess);
    // Waits for the final names and not for the first refresh, which could come while only part of
    // the changes is known.
    QTRY_COMPARE(list.names(), renamed);
    const int refreshes = list.changesFollowed() - before;
    // One refresh per rename would make thousands. On failure the message gives the number
    // counted.
    QVERIFY2(refreshes >= 1 && refreshes <= 5, qPrintable(QString::number(refreshes)));
    QCOMPARE(list.FileName(), kept);
    QCOMPARE(clicks.size(), 0);
}

void TestListWatch::goneFolderLeavesTheListAsItWas()
{
    QDir().mkpath(path("gone"));
    octest::writeFile(path("gone/a.jpg"), "x");
    oc::FileList files;
    oc::DirList dirs;
    QCOMPARE(files.setPath(path("gone")), 0);
    QCOMPARE(dirs.setPath(path("gone")), 0);
    QSignalSpy clicks(&files, &oc::FileList::Click);
    QSignalSpy changes(&dirs, &oc::DirList::Change);
    const int before = files.changesFollowed();
    QVERIFY(QDir(path("gone")).removeRecursively());
    // The count rises for a folder that has gone as well, which is what tells the test that the
    // list has dealt with the removal.
    QTRY_VERIFY(files.changesFollowed() > before);
    // As a Refresh of a folder that has gone: the list stays as it was.
    QCOMPARE(files.Path(), path("gone"));
    QCOMPARE(dirs.Path(), path("gone"));
    QCOMPARE(clicks.size(), 0);
    QCOMPARE(changes.size(), 0);
    // The list still answers, and a Refresh finds nothing new to read.
    files.Refresh();
    QCOMPARE(files.Path(), path("gone"));
}

void TestListWatch::dirListFollowsSubfolders()
{
    QDir().mkpath(path("top/b"));
    QDir().mkpath(path("top/c"));
    oc::DirList list;
    QCOMPARE(list.setPath(path("top")), 0);
    list.show();
    // The list also has rows for the folders above its subfolders, so only rows whose parent is
    // "top" are taken, in row order: ".../top/b" counts, the row of ".../top" itself does not.
    const auto subfolders = [&] {
        QStringList names;
        for (int i = 0; i < list.count(); ++i) {
            const QString p = list.item(i)->data(Qt::UserRole).toString();
            if (QFileInfo(p).path() == path("top")) names.append(QFileInfo(p).fileName());
        }
        return names;
    };
    QCOMPARE(subfolders(), (QStringList{"b", "c"}));
    list.setCurrentRow(list.count() - 1); // c
    QSignalSpy changes(&list, &oc::DirList::Change);
    int before = list.changesFollowed();
    QVERIFY(QDir().mkpath(path("top/a")));
    QTRY_VERIFY(list.changesFollowed() > before);
    QCOMPARE(subfolders(), (QStringList{"a", "b", "c"}));
    // "a" came in above and pushed "c" one row down, so the current item has to be found again by
    // its path. The rename of b to d below moves it back up by one.
    QCOMPARE(list.currentItem()->data(Qt::UserRole).toString(), path("top/c"));
    before = list.changesFollowed();
    QVERIFY(QDir().rename(path("top/b"), path("top/d")));
    QTRY_VERIFY(list.changesFollowed() > before);
    QCOMPARE(subfolders(), (QStringList{"a", "c", "d"}));
    QCOMPARE(list.currentItem()->data(Qt::UserRole).toString(), path("top/c"));
    // A file in the folder is no subfolder: nothing to fill again.
    before = list.changesFollowed();
    octest::writeFile(path("top/file.jpg"), "x");
    // The file alone would give the test nothing to wait for, so a folder is made after it. The
    // count must then rise by exactly one for both changes together.
    QVERIFY(QDir().mkpath(path("top/e")));
    QTRY_VERIFY(list.changesFollowed() > before);
    QCOMPARE(list.changesFollowed(), before + 1);
    QCOMPARE(subfolders(), (QStringList{"a", "c", "d", "e"}));
    QCOMPARE(changes.size(), 0);
    QCOMPARE(list.Path(), path("top"));
}

QTEST_MAIN(TestListWatch)
#include "tst_listwatch.moc"
