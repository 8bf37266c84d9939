// SPDX-License-Identifier: GPL-3.0-or-later
// The lists sort names by the user's collation, naturally and case-blind;
// the C locale keeps code-point order.
#include "collation.h"
#include "dirlist.h"
#include "filelist.h"
#include "testcase.h"
#include "window.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const char* const kVars[] = {"LC_ALL", "LC_COLLATE", "LANG"};

QStringList utf8(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* n : names)
        out.append(QString::fromUtf8(n));
    return out;
}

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

QStringList subfolders(const oc::DirList& dirs, const QString& folder)
{
    QStringList out;
    bool below = false;
    for (int i = 0; i < dirs.count(); ++i) {
        const QString p = dirs.item(i)->data(Qt::UserRole).toString();
        if (below) out.append(dirs.item(i)->text().trimmed());
        if (p == folder) below = true;
    }
    return out;
}

} // namespace

class TestCollation : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void listsFollowTheCollation_data();
    void listsFollowTheCollation();
    void collationVariablesTakeTheLibrarysPrecedence_data();
    void collationVariablesTakeTheLibrarysPrecedence();
    void sortAndLookUpAgree_data();
    void sortAndLookUpAgree();

  private:
    QByteArray m_saved[3];
    bool m_had[3] = {};
};

void TestCollation::initTestCase()
{
    for (int i = 0; i < 3; ++i) {
        m_had[i] = qEnvironmentVariableIsSet(kVars[i]);
        m_saved[i] = qgetenv(kVars[i]);
    }
}

void TestCollation::cleanup()
{
    oc::Windows::destroyAll();
    for (int i = 0; i < 3; ++i) {
        if (m_had[i])
            qputenv(kVars[i], m_saved[i]);
        else
            qunsetenv(kVars[i]);
    }
    oc::reloadCollation();
    octest::TestCase::cleanup();
}

void TestCollation::listsFollowTheCollation_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("collation");
    QTest::addColumn<QStringList>("order");
    // Ä and Ö are letters of their own after Z in Swedish, umlauts of A and O in German.
    QTest::newRow("C") << QByteArray("C") << "C"
                       << utf8(
                              {"apfel", "IMG_2", "IMG_10", "Ofen", "Zebra", "Ärger", "élan", "Öl"});
    QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8") << "C"
                             << utf8({"apfel", "IMG_2", "IMG_10", "Ofen", "Zebra", "Ärger", "élan",
                                      "Öl"});
    QTest::newRow("de_DE.UTF-8") << QByteArray("de_DE.UTF-8") << "de_DE"
                                 << utf8({"apfel", "Ärger", "élan", "IMG_2", "IMG_10", "Ofen", "Öl",
                                          "Zebra"});
    QTest::newRow("sv_SE.UTF-8") << QByteArray("sv_SE.UTF-8") << "sv_SE"
                                 << utf8({"apfel", "élan", "IMG_2", "IMG_10", "Ofen", "Zebra",
                                          "Ärger", "Öl"});
}

// The same names as files and as folders, listed the way every window lists them.
void TestCollation::listsFollowTheCollation()
{
    QFETCH(QByteArray, locale);
    QFETCH(QString, collation);
    QFETCH(QStringList, order);
    qunsetenv("LC_ALL");
    qunsetenv("LANG");
    qputenv("LC_COLLATE", locale);
    oc::reloadCollation();
    QCOMPARE(oc::collationName(), collation);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString files = root.filePath("files");
    const QString folders = root.filePath("folders");
    QVERIFY(QDir().mkpath(files));
    for (const QString& name : order) {
        QFile f(files + "/" + name + ".jpg");
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(QDir().mkpath(folders + "/" + name));
    }

    ListsWindow* w = oc::Windows::get<ListsWindow>();
    QCOMPARE(w->files->setPath(files), 0);
    QStringList expectedFiles;
    for (const QString& name : order)
        expectedFiles.append(name + ".jpg");
    QCOMPARE(w->files->names(), expectedFiles);
    // What Add All, LoadThumbs and the shows walk: List by index.
    for (int i = 0; i < w->files->ListCount(); ++i)
        QCOMPARE(w->files->List(i), expectedFiles.at(i));

    // Files coming and going find their places in the same order: the one
    // gone leaves, the one come in stands where a fresh listing puts it.
    w->files->setFollowDisk(true);
    const QString gone = QString::fromUtf8("\xc3\x84rger.jpg");
    const QString come = QString::fromUtf8("\xc3\xa4hre.jpg");
    QVERIFY(QFile::remove(files + "/" + gone));
    {
        QFile f(files + "/" + come);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    oc::FileList fresh;
    QCOMPARE(fresh.setPath(files), 0);
    QVERIFY(!fresh.names().contains(gone));
    QVERIFY(fresh.names().contains(come));
    QTRY_COMPARE(w->files->names(), fresh.names());

    QCOMPARE(w->dirs->setPath(folders), 0);
    QCOMPARE(subfolders(*w->dirs, QDir::cleanPath(folders)), order);

    // Case-blind and natural, in every locale: case alone and leading zeros
    // part names last, in a stable order.
    QStringList mixed = utf8({"img_10", "IMG_9", "Img_010", "img_9", "ÄRGER", "ärger"});
    oc::collateNames(mixed);
    QCOMPARE(mixed.indexOf("IMG_9") + 1, mixed.indexOf("img_9"));
    QVERIFY(mixed.indexOf("img_9") < mixed.indexOf("Img_010"));
    QCOMPARE(mixed.indexOf("Img_010") + 1, mixed.indexOf("img_10"));
    QCOMPARE(mixed.indexOf(QString::fromUtf8("ÄRGER")) + 1,
             mixed.indexOf(QString::fromUtf8("ärger")));
}

void TestCollation::collationVariablesTakeTheLibrarysPrecedence_data()
{
    QTest::addColumn<QByteArray>("all");
    QTest::addColumn<QByteArray>("collate");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("collation");
    QTest::newRow("LC_ALL over the rest")
        << QByteArray("sv_SE.UTF-8") << QByteArray("de_DE.UTF-8") << QByteArray("C") << "sv_SE";
    QTest::newRow("LC_COLLATE over LANG")
        << QByteArray() << QByteArray("de_DE.UTF-8@euro") << QByteArray("sv_SE.UTF-8") << "de_DE";
    QTest::newRow("LANG alone") << QByteArray() << QByteArray() << QByteArray("sv_SE.UTF-8")
                                << "sv_SE";
    QTest::newRow("POSIX") << QByteArray() << QByteArray("POSIX") << QByteArray("de_DE.UTF-8")
                           << "C";
    QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << "C";
}

void TestCollation::collationVariablesTakeTheLibrarysPrecedence()
{
    QFETCH(QByteArray, all);
    QFETCH(QByteArray, collate);
    QFETCH(QByteArray, lang);
    QFETCH(QString, collation);
    const QByteArray values[] = {all, collate, lang};
    for (int i = 0; i < 3; ++i) {
        if (values[i].isEmpty())
            qunsetenv(kVars[i]);
        else
            qputenv(kVars[i], values[i]);
    }
    oc::reloadCollation();
    QCOMPARE(oc::collationName(), collation);
}

void TestCollation::sortAndLookUpAgree_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::newRow("C") << QByteArray("C");
    QTest::newRow("de_DE") << QByteArray("de_DE.UTF-8");
    QTest::newRow("sv_SE") << QByteArray("sv_SE.UTF-8");
}

// A list sorted whole and a name looked up in it one comparison at a time go
// by two different paths; a list that disagrees with itself loses rows.
void TestCollation::sortAndLookUpAgree()
{
    QFETCH(QByteArray, locale);
    qunsetenv("LC_ALL");
    qunsetenv("LANG");
    qputenv("LC_COLLATE", locale);
    oc::reloadCollation();

    QRandomGenerator rng(20261226); // seeded: a failure comes back the same
    const QString alphabet =
        QString::fromUtf8("aAbBoO0019_-. zZ\u00e9\u00c9\u00e4\u00c4\u0308\u00df\u0663");
    QStringList names;
    for (int i = 0; i < 2000; ++i) {
        QString name;
        const int len = int(rng.bounded(0, 10));
        for (int k = 0; k < len; ++k)
            name += alphabet[int(rng.bounded(alphabet.size()))];
        names.append(name);
    }
    // Keys longer than any room set aside for them at first.
    names.append(QString(600, QChar(u'\u00e4')) + "1");
    names.append(QString(600, QChar(u'a')) + QString::fromUtf8("\u0308") + "2");
    names.append(QString::fromUtf8("A\u0308rger.jpg")); // decomposed, beside the composed one
    names.append(QString::fromUtf8("\u00c4rger.jpg"));

    QStringList sorted = names;
    oc::collateNames(sorted);
    QStringList expected = names;
    std::stable_sort(expected.begin(), expected.end(), oc::collatedLess);
    QCOMPARE(sorted, expected);
    for (const QString& name : names) {
        const auto at = std::lower_bound(sorted.cbegin(), sorted.cend(), name, oc::collatedLess);
        QVERIFY2(at != sorted.cend() && *at == name, qPrintable(name));
    }
}

QTEST_MAIN(TestCollation)
#include "tst_collation.moc"
