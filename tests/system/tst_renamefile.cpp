// SPDX-License-Identifier: GPL-3.0-or-later
#include "renamefile.h"
#include "testcase.h"
#include "testsupport.h"
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <cerrno>
#include <sys/stat.h>

namespace {
using RenameFn = int (*)(const QString&, const QString&);

// A file that cannot be opened gives a marker instead of an empty array, so it is not mistaken for
// an empty file.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

// Lets the function pointer travel through a test data column. It has to stand outside the unnamed
// namespace and before the first use in addColumn or QFETCH.
Q_DECLARE_METATYPE(RenameFn)

// Both ways of renaming, the direct one and the fallback for file systems that
// cannot rename without replacing, must keep every file's content.
class TestRenameFile : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    // Qt Test does not run slots ending in _data as tests. Each forwarding _data slot below calls
    // this one, so its test runs once for each way of renaming.
    void ways_data();
    void renamesAndKeepsTheContent_data() { ways_data(); }
    void renamesAndKeepsTheContent();
    void refusesAnExistingTarget_data() { ways_data(); }
    void refusesAnExistingTarget();
    void refusesItsOwnName_data() { ways_data(); }
    void refusesItsOwnName();
    void reportsAMissingSource_data() { ways_data(); }
    void reportsAMissingSource();
    void movesASymbolicLinkAsALink_data() { ways_data(); }
    void movesASymbolicLinkAsALink();
    // Has no data rows, as it calls both ways itself.
    void neverCopiesAcrossFileSystems();

  private:
    // One folder serves all tests and rows, so each test removes the files it made; otherwise the
    // second row would meet the leftovers of the first.
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }
};

void TestRenameFile::ways_data()
{
    QTest::addColumn<RenameFn>("rename");
    QTest::newRow("renameat2") << RenameFn(&oc::RenameFileNoReplace);
    QTest::newRow("link and unlink") << RenameFn(&oc::RenameByLinkNoReplace);
}

void TestRenameFile::renamesAndKeepsTheContent()
{
    QFETCH(RenameFn, rename);
    octest::writeFile(path("old.txt"), "one");
    QCOMPARE(rename(path("old.txt"), path("new.txt")), 0);
    QVERIFY(!QFileInfo::exists(path("old.txt")));
    QCOMPARE(contents(path("new.txt")), QByteArray("one"));
    // Linking and unlinking gives the file two names for a moment. A count of 1 shows that no
    // second name is left anywhere.
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(path("new.txt")).constData(), &st), 0);
    QCOMPARE(int(st.st_nlink), 1);
    QVERIFY(QFile::remove(path("new.txt")));
}

void TestRenameFile::refusesAnExistingTarget()
{
    QFETCH(RenameFn, rename);
    octest::writeFile(path("a"), "first");
    octest::writeFile(path("b"), "second");
    // The error number is the return value itself, with 0 for success; errno is not consulted.
    QCOMPARE(rename(path("a"), path("b")), EEXIST);
    QCOMPARE(contents(path("a")), QByteArray("first"));
    QCOMPARE(contents(path("b")), QByteArray("second"));
    QVERIFY(QFile::remove(path("a")) && QFile::remove(path("b")));
}

void TestRenameFile::refusesItsOwnName()
{
    QFETCH(RenameFn, rename);
    octest::writeFile(path("same"), "kept");
    // The target exists, being the source, so this is refused too. Unlinking the old name here
    // would remove the file's only name.
    QCOMPARE(rename(path("same"), path("same")), EEXIST);
    QCOMPARE(contents(path("same")), QByteArray("kept"));
    QVERIFY(QFile::remove(path("same")));
}

void TestRenameFile::reportsAMissingSource()
{
    QFETCH(RenameFn, rename);
    QCOMPARE(rename(path("absent"), path("other")), ENOENT);
    QVERIFY(!QFileInfo::exists(path("other")));
}

void TestRenameFile::movesASymbolicLinkAsALink()
{
    QFETCH(RenameFn, rename);
    octest::writeFile(path("target"), "data");
    QVERIFY(QFile::link(path("target"), path("link")));
    // The link itself must move, not the file it points to: the new name is still a link, and the
    // target keeps its data.
    QCOMPARE(rename(path("link"), path("moved")), 0);
    QVERIFY(QFileInfo(path("moved")).isSymLink());
    QCOMPARE(contents(path("target")), QByteArray("data"));
    QVERIFY(QFile::remove(path("moved")) && QFile::remove(path("target")));
}

void TestRenameFile::neverCopiesAcrossFileSystems()
{
    struct stat here, shm;
    // The test needs a writable /dev/shm on another device than the test folder; equal st_dev
    // values mean the same file system.
    if (::stat(QFile::encodeName(m_dir.path()).constData(), &here) != 0 ||
        ::stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev ||
        !QFileInfo("/dev/shm").isWritable())
        QSKIP("no second file system to rename across");
    QTemporaryDir other("/dev/shm/tst_renamefile-XXXXXX");
    QVERIFY(other.isValid());
    octest::writeFile(path("stays"), "here");
    // Hard links cannot cross file systems either, so the fallback must report EXDEV as well,
    // leaving the source whole and nothing at the target.
    QCOMPARE(oc::RenameFileNoReplace(path("stays"), other.filePath("stays")), EXDEV);
    QCOMPARE(oc::RenameByLinkNoReplace(path("stays"), other.filePath("stays")), EXDEV);
    QCOMPARE(contents(path("stays")), QByteArray("here"));
    QVERIFY(!QFileInfo::exists(other.filePath("stays")));
}

QTEST_GUILESS_MAIN(TestRenameFile)
#include "tst_renamefile.moc"
