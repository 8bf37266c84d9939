// SPDX-License-Identifier: GPL-3.0-or-later
// A folder change reads the folder once for the directory list and the file
// list that follows it, and each list still shows what it always showed.
#include "dirlist.h"
#include "filelist.h"
#include "folderentries.h"
#include "testcase.h"
#include "testsupport.h"
#include "window.h"
#include <QDir>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList subfolders(const oc::DirList& dirs, const QString& folder)
{
    // The rows below the open folder's own row are its subfolders.
    QStringList out;
    bool below = false;
    for (int i = 0; i < dirs.count(); ++i) {
        const QString p = dirs.item(i)->data(Qt::UserRole).toString();
        if (below) out.append(dirs.item(i)->text().trimmed());
        if (p == folder) below = true;
    }
    return out;
}

void touchRaw(const QByteArray& path)
{
    // QFile cannot name bytes that are not UTF-8 here; the raw call can.
    const int fd = ::creat(path.constData(), 0644);
    if (fd >= 0) ::close(fd);
}

/// A window holding a directory list and a file list, both on the process's
/// current folder, the way Picturade's editor starts.
class ListsWindow : public oc::Window {
  public:
    ListsWindow()
    {
        dirs = new oc::DirList(client());
        files = new oc::FileList(client());
        files->move(0, 200);
    }
    oc::DirList* dirs;
    oc::FileList* files;
};

} // namespace

class TestFolderReads : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void oneReadPerFolderChange_data();
    void oneReadPerFolderChange();
    void laterLooksSeeTheFolderAnew();
    void windowShownReadsItsStartFolderOnce();
    void naturalSortKeepsTheNaturalOrder_data();
    void naturalSortKeepsTheNaturalOrder();

  private:
    QTemporaryDir m_root;
    QString m_folder;
};

// Every kind of name the lists tell apart.
void TestFolderReads::initTestCase()
{
    m_folder = m_root.filePath("shown");
    QDir d;
    QVERIFY(d.mkpath(m_folder));
    for (const char* n : {"a.jpg", "B.JPG", "IMG_10.jpg", "IMG_2.jpg", ".hidden.jpg", "notes.txt"})
        octest::writeFile(m_folder + '/' + n, "x");
    for (const char* n : {"Sub", "sub2", ".cache", "folder.jpg"})
        QVERIFY(d.mkpath(m_folder + '/' + n));
    const QByteArray raw = QFile::encodeName(m_folder);
    touchRaw(raw + "/bad\xff.jpg");
    QVERIFY(::mkdir((raw + "/bad\xfe").constData(), 0755) == 0);
    QVERIFY(QFile::link(m_folder + "/a.jpg", m_folder + "/link-to-file.jpg"));
    QVERIFY(QFile::link(m_folder + "/missing.jpg", m_folder + "/broken.jpg"));
    QVERIFY(QFile::link(m_folder + "/Sub", m_folder + "/linkdir"));
    QVERIFY(::mkfifo((raw + "/pipe.jpg").constData(), 0644) == 0);
}

// Qt cannot name what is not UTF-8, so it cannot remove it either.
void TestFolderReads::cleanupTestCase()
{
    const QByteArray raw = QFile::encodeName(m_folder);
    ::unlink((raw + "/bad\xff.jpg").constData());
    ::rmdir((raw + "/bad\xfe").constData());
}

void TestFolderReads::oneReadPerFolderChange_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("pictures") << "*.jpg" << false
                              << QStringList{"a.jpg", "B.JPG", "IMG_2.jpg", "IMG_10.jpg",
                                             "link-to-file.jpg"};
    QTest::newRow("every file, hidden too")
        << "*.*" << true
        << QStringList{".hidden.jpg",      "a.jpg",    "B.JPG", "IMG_2.jpg", "IMG_10.jpg",
                       "link-to-file.jpg", "notes.txt"};
    QTest::newRow("two patterns") << "*.TXT; b.*" << false << QStringList{"B.JPG", "notes.txt"};
    QTest::newRow("nothing matches") << "*.gif" << false << QStringList{};
}

void TestFolderReads::oneReadPerFolderChange()
{
    QFETCH(QString, pattern);
    QFETCH(bool, hidden);
    QFETCH(QStringList, names);
    oc::DirList dirs;
    oc::FileList files;
    files.setPattern(pattern);
    files.setShowHidden(hidden);
    // As every window wires them: the file list follows the directory list.
    connect(&dirs, &oc::DirList::Change, &files, [&] { files.setPath(dirs.Path()); });
    QCOMPARE(dirs.setPath(m_root.path()), 0);
    QSignalSpy dirChange(&dirs, &oc::DirList::Change);
    QSignalSpy pathChange(&files, &oc::FileList::PathChange);
    const auto before = oc::foldersRead();
    QCOMPARE(dirs.setPath(m_folder), 0);
    QCOMPARE(oc::foldersRead() - before, 1u);
    QCOMPARE(dirChange.count(), 1);
    QCOMPARE(pathChange.count(), 1);
    QCOMPARE(files.Path(), m_folder);
    QCOMPARE(files.names(), names);
    // Hidden folders and names that are not UTF-8 stay out; links to folders are folders.
    QCOMPARE(subfolders(dirs, m_folder), QStringList({"folder.jpg", "linkdir", "Sub", "sub2"}));
    // The same folder again is no change: no event, no read.
    QCOMPARE(dirs.setPath(m_folder), 0);
    QCOMPARE(files.setPath(m_folder), 0);
    QCOMPARE(dirChange.count(), 1);
    QCOMPARE(pathChange.count(), 1);
    QCOMPARE(oc::foldersRead() - before, 1u);
}

// The shared read lasts only for the change: whatever happens to the folder
// afterwards, the next look at it sees.
void TestFolderReads::laterLooksSeeTheFolderAnew()
{
    QTemporaryDir dir;
    octest::writeFile(dir.filePath("one.jpg"), "x");
    oc::DirList dirs;
    oc::FileList files;
    files.setPattern("*.jpg");
    connect(&dirs, &oc::DirList::Change, &files, [&] { files.setPath(dirs.Path()); });
    QCOMPARE(dirs.setPath(dir.path()), 0);
    QCOMPARE(files.names(), QStringList{"one.jpg"});
    octest::writeFile(dir.filePath("two.jpg"), "x");
    QDir(dir.path()).mkdir("three");
    files.setPattern("*.JPG");
    QCOMPARE(files.names(), QStringList({"one.jpg", "two.jpg"}));
    QFile::remove(dir.filePath("one.jpg"));
    files.Refresh();
    QCOMPARE(files.names(), QStringList{"two.jpg"});
    dirs.Refresh();
    QCOMPARE(subfolders(dirs, dir.path()), QStringList{"three"});
    oc::FileList other;
    QCOMPARE(other.setPath(dir.path()), 0);
    QCOMPARE(other.names(), QStringList{"two.jpg"});
}

// Lists standing on the start-up folder read it when their window is first
// shown: once for both.
void TestFolderReads::windowShownReadsItsStartFolderOnce()
{
    const QString old = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_folder));
    ListsWindow w;
    QVERIFY(QDir::setCurrent(old));
    const auto before = oc::foldersRead();
    w.Show();
    QCOMPARE(oc::foldersRead() - before, 1u);
    QCOMPARE(w.files->names(), QStringList({"a.jpg", "B.JPG", "IMG_2.jpg", "IMG_10.jpg",
                                            "link-to-file.jpg", "notes.txt"}));
    QCOMPARE(subfolders(*w.dirs, m_folder), QStringList({"folder.jpg", "linkdir", "Sub", "sub2"}));
}

// The lists sort through keys; the order must be naturalLess's, name for name.
void TestFolderReads::naturalSortKeepsTheNaturalOrder_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::newRow("numbers, zeros and case")
        << QStringList{"IMG_10.jpg", "img_2.jpg",  "IMG_1.jpg", "b.jpg", "A.jpg", "IMG_010.jpg",
                       "IMG_0.jpg",  "IMG_00.jpg", "IMG_.jpg",  "IMG",   "img",   "IMG_2.JPG"};
    QTest::newRow("digits beside other characters") << QStringList{"a 1",
                                                                   "a-1",
                                                                   "a.1",
                                                                   "a1",
                                                                   "a:1",
                                                                   "a_1",
                                                                   "a~1",
                                                                   "1",
                                                                   "01",
                                                                   "a",
                                                                   "",
                                                                   "9z",
                                                                   "10",
                                                                   "1.5",
                                                                   "1.10",
                                                                   "x99999999999999999999",
                                                                   "x100000000000000000000"};
    QTest::newRow("beyond ASCII") << QStringList{
        QString::fromUtf8("Äpfel"),   QString::fromUtf8("äpfel"),    "Apfel",
        QString::fromUtf8("été 2"),   QString::fromUtf8("été 10"),   QString::fromUtf8("写真 3"),
        QString::fromUtf8("1\u0663"), QString::fromUtf8("1\u0662x"), QString::fromUtf8("\u0663")};
    // Seeded, so that a failure comes back the same.
    QRandomGenerator rng(20261222);
    const QString alphabet = QString::fromUtf8("aAbB0019_-. zZéÉ\u0663");
    QStringList random;
    for (int i = 0; i < 3000; ++i) {
        QString name;
        const int len = int(rng.bounded(0, 9));
        for (int k = 0; k < len; ++k)
            name += alphabet[int(rng.bounded(alphabet.size()))];
        random.append(name);
    }
    QTest::newRow("random") << random;
}

void TestFolderReads::naturalSortKeepsTheNaturalOrder()
{
    QFETCH(QStringList, names);
    QStringList expected = names;
    std::stable_sort(expected.begin(), expected.end(), oc::naturalLess);
    QStringList sorted = names;
    oc::naturalSort(sorted);
    QCOMPARE(sorted, expected);
}

QTEST_MAIN(TestFolderReads)
#include "tst_folderreads.moc"
