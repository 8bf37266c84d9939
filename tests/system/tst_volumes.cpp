// SPDX-License-Identifier: GPL-3.0-or-later
// The drives are what the desktop's file manager shows: volumes a user
// plugged in or mounted, not the system's own mounts nor a folder mounted a
// second time, and a volume plugged in while the program runs is there at the
// drive list's next look. Runs in a mount namespace of its own (see
// in_mount_namespace.sh), so that it can mount without touching the machine.
#include "drivelist.h"
#include "testcase.h"
#include "volumes.h"
#include <QDir>
#include <QProcess>
#include <QtTest>

class TestVolumes : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase();
    void listed_data();
    void listed();
    void pluggedInAtNextLook();

  private:
    static bool mount(const QStringList& arguments);
};

bool TestVolumes::mount(const QStringList& arguments)
{
    QProcess p;
    p.start("mount", arguments);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// /media and /mnt get empty file systems of their own first (tmpfs, which is
// the system's kind), then one mount of each sort beneath them.
void TestVolumes::initTestCase()
{
    // Never the machine's own /media.
    if (qEnvironmentVariable("OC_OWN_MOUNT_NAMESPACE") != "1")
        QFAIL("run through in_mount_namespace.sh");
    QVERIFY(mount({"-t", "tmpfs", "media", "/media"}));
    QVERIFY(mount({"-t", "tmpfs", "mnt", "/mnt"}));
    for (const char* folder :
         {"/media/STICK", "/media/bound", "/media/.hidden", "/media/scratch", "/mnt/data"})
        QVERIFY(QDir().mkpath(folder));
    QVERIFY(mount({"-t", "ramfs", "stick", "/media/STICK"}));
    // A folder of the disk the tests are on (a file system of the real kind)
    // mounted a second time.
    const QString folder = QCoreApplication::applicationDirPath() + "/volumes-bound";
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(mount({"--bind", folder, "/media/bound"}));
    QVERIFY(mount({"-t", "ramfs", "hidden", "/media/.hidden"}));
    QVERIFY(mount({"-t", "tmpfs", "scratch", "/media/scratch"}));
    QVERIFY(mount({"-t", "ramfs", "data", "/mnt/data"}));
}

void TestVolumes::listed_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("listed");
    QTest::newRow("the system drive") << "/" << true;
    QTest::newRow("a volume plugged in under /media") << "/media/STICK" << true;
    QTest::newRow("a folder of a disk mounted a second time (bind)") << "/media/bound" << false;
    QTest::newRow("a mount in a hidden folder") << "/media/.hidden" << false;
    QTest::newRow("a file system of the system's kind (tmpfs)") << "/media/scratch" << false;
    QTest::newRow("the folders it stands on") << "/media" << false;
    QTest::newRow("a mount outside the user's places") << "/mnt/data" << false;
}

void TestVolumes::listed()
{
    QFETCH(QString, root);
    QFETCH(bool, listed);
    QStringList roots;
    for (const oc::Volume& v : oc::systemVolumes())
        roots << v.root;
    QCOMPARE(roots.first(), QStringLiteral("/"));
    QVERIFY2(roots.contains(root) == listed, qPrintable(roots.join(", ")));
    QCOMPARE(roots.count(root), listed ? 1 : 0);
}

void TestVolumes::pluggedInAtNextLook()
{
    oc::DriveList drives;
    const auto shown = [&drives] {
        QStringList texts;
        for (int i = 0; i < drives.count(); ++i)
            texts << drives.itemText(i);
        return texts;
    };
    QVERIFY2(shown().contains("/media/STICK"), qPrintable(shown().join(", ")));
    QVERIFY(!shown().contains("/media/CARD"));
    QVERIFY(QDir().mkpath("/media/CARD"));
    QVERIFY(mount({"-t", "ramfs", "card", "/media/CARD"}));
    // The program waits for the user, who then opens the list: the card is
    // there, and the drive shown stays.
    QCoreApplication::processEvents();
    const QString current = drives.currentText();
    drives.showPopup();
    QVERIFY2(shown().contains("/media/CARD"), qPrintable(shown().join(", ")));
    QCOMPARE(drives.currentText(), current);
    drives.hidePopup();
    // Taken out again: gone at the next look.
    QCOMPARE(QProcess::execute("umount", {"/media/CARD"}), 0);
    QCoreApplication::processEvents();
    drives.showPopup();
    QVERIFY2(!shown().contains("/media/CARD"), qPrintable(shown().join(", ")));
    drives.hidePopup();
}

QTEST_MAIN(TestVolumes)
#include "tst_volumes.moc"
