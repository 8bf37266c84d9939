// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's commands that touch many keys of the playlist (its load, Add
// All, Clear List): a hand-edited count, when their writes reach the disk, and
// what a program stopped in the middle of one leaves on disk.
#include "controls.h"
#include "dirlist.h"
#include "dragdrop.h"
#include "editorcontrols.h"
#include "form1.h"
#include "program.h"
#include "showtestsupport.h"
#include "testcase.h"
#include "testsupport.h"
#include "windowfixture.h"
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

using showtest::AccessLog;
using showtest::items;
using showtest::readBack;
using showtest::stored;

namespace {

/// Ends the test program with a message when the step it guards has not ended
/// in time: a hang fails the test instead of stalling the run.
class Deadline {
  public:
    Deadline(int seconds, const char* what)
        : m_thread([this, seconds, what] {
              std::unique_lock lock(m_mutex);
              if (!m_cv.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_done; }))
                  qFatal("%s did not end within %d s", what, seconds);
          })
    {
    }
    ~Deadline()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

  private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_done = false;
    std::thread m_thread; // last: it starts once the others exist
};

/// Entry n + 1 holds entries[n]; a null text leaves that key out.
void storeEntries(const QString& howMany, const QStringList& entries)
{
    for (int i = 0; i < entries.size(); ++i)
        if (!entries[i].isNull()) stored("pictures", QString::number(i + 1), entries[i]);
    stored("pictures", "HowMany", howMany);
}

QByteArray onDisk()
{
    QFile f(showtest::storeFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString picturePath(const QString& folder, int i)
{
    return folder + QString("/IMG_%1.jpg").arg(i);
}

/// The child's part of the stopped-program test: Add All again and again.
[[noreturn]] void addAllForever(const QString& folder)
{
    oc::setProgramTitle("Picturade");
    Form1* f = oc::Windows::startUp<Form1>();
    octest::control<oc::DirList>(f, "Dir1")->setPath(folder);
    auto* addAll = octest::control<QPushButton>(f, "Command6");
    for (;;)
        addAll->click();
}

/// The child's part of the two-editor test: an editor that loads, waits for
/// a line on its input, presses Add All in folder, and ends.
int addAllOnCue(const QString& folder)
{
    oc::setProgramTitle("Picturade");
    Form1* f = oc::Windows::startUp<Form1>();
    octest::control<oc::DirList>(f, "Dir1")->setPath(folder);
    std::fputs("loaded\n", stdout);
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin)) return 1;
    octest::control<QPushButton>(f, "Command6")->click();
    std::fputs("added\n", stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace

class TestPlaylistCommands : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { oc::setProgramTitle("Picturade"); }
    void init()
    {
        m_windows.emplace();
        showtest::emptyStore();
    }
    void cleanup()
    {
        m_windows.reset();
        TestCase::cleanup();
    }

    // The editor never writes a count above what its list holds; a hand edit
    // may. Past the highest numbered entry nothing is stored, so the load
    // lists up to it; a missing entry below it is still "Empty".
    void loadOfAHandEditedCount_data()
    {
        QTest::addColumn<QString>("howMany");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("listed");
        const QStringList held{"/p/a.jpg", QString(), "/p/c.jpg"};
        const QStringList shown{"/p/a.jpg", "Empty", "/p/c.jpg"};
        QTest::newRow("sane") << "3" << held << shown;
        QTest::newRow("sane, last entries missing")
            << "5" << held << QStringList{"/p/a.jpg", "Empty", "/p/c.jpg", "Empty", "Empty"};
        QTest::newRow("far above the highest key") << "100000" << held << shown;
        QTest::newRow("2147483647") << "2147483647" << held << shown;
        QTest::newRow("2147483647, no entry at all")
            << "2147483647" << QStringList{} << QStringList{};
    }
    void loadOfAHandEditedCount()
    {
        QFETCH(QString, howMany);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, listed);
        storeEntries(howMany, entries);
        AccessLog log;
        Form1* f = nullptr;
        {
            const Deadline deadline(20, "the editor's load");
            f = oc::Windows::startUp<Form1>();
        }
        QCOMPARE(items(octest::control<QListWidget>(f, "List1")), listed);
        QStringList reads{"read pictures/HowMany"};
        for (int i = 1; i <= listed.size(); ++i)
            reads.append("read pictures/" + QString::number(i));
        // "showfile" reads 1 by default, and ticking its box writes it again.
        reads << "read settings/delay"
              << "read settings/autostart"
              << "read settings/showfile"
              << "write settings/showfile=1";
        QCOMPARE(log.lines(), reads);
    }

    // Clear List blanks the entries the store holds, and no more than the
    // editor could have listed.
    void clearOfAHandEditedCount_data()
    {
        QTest::addColumn<QString>("howMany");
        QTest::addColumn<QStringList>("blanked");
        QTest::newRow("sane") << "3" << QStringList{"1", "2", "3"};
        QTest::newRow("far above the highest key") << "100000" << QStringList{"1", "2", "3"};
        QTest::newRow("2147483647") << "2147483647" << QStringList{"1", "2", "3"};
    }
    void clearOfAHandEditedCount()
    {
        QFETCH(QString, howMany);
        QFETCH(QStringList, blanked);
        storeEntries(howMany, {"/p/a.jpg", QString(), "/p/c.jpg"});
        Form1* f = oc::Windows::startUp<Form1>();
        AccessLog log;
        {
            const Deadline deadline(20, "Clear List");
            octest::control<QPushButton>(f, "Command4")->click();
        }
        QStringList writes{"read pictures/HowMany"};
        for (const QString& key : blanked)
            writes.append("write pictures/" + key + "=");
        writes.append("write pictures/HowMany=0");
        QCOMPARE(log.lines(), writes);
        QCOMPARE(octest::control<QListWidget>(f, "List1")->count(), 0);
        QCOMPARE(readBack("pictures", "HowMany"), QString("0"));
        QCOMPARE(readBack("pictures", "3"), QString(""));
    }

    // A command that writes many keys leaves the file on disk as it was until
    // its end, then writes it once; a single write reaches the disk at once.
    void whenWritesReachTheDisk_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("manyKeys");
        QTest::newRow("Add All") << "Command6" << true;
        QTest::newRow("pictures dropped on the playlist") << "drop" << true;
        QTest::newRow("Clear List") << "Command4" << true;
        QTest::newRow("Set Timer") << "Command3" << false;
        QTest::newRow("show-file box") << "Check1" << false;
    }
    void whenWritesReachTheDisk()
    {
        QFETCH(QString, command);
        QFETCH(bool, manyKeys);
        QTemporaryDir folder;
        for (int i = 1; i <= 20; ++i)
            octest::writeFile(picturePath(folder.path(), i), "x");
        storeEntries("2", {"/p/a.jpg", "/p/b.jpg"});
        stored("settings", "delay", "5");
        Form1* f = oc::Windows::startUp<Form1>();
        octest::control<oc::DirList>(f, "Dir1")->setPath(folder.path());
        octest::control<QLineEdit>(f, "Text1")->setText("7");
        QList<bool> changedAtWrite;
        QByteArray before = onDisk();
        ShowStore::setAccessObserver([&](const ShowStore::Access& a) {
            if (a.kind != ShowStore::Access::Write) return;
            const QByteArray now = onDisk();
            changedAtWrite.append(now != before);
            before = now;
        });
        const QByteArray atStart = before;
        Qt::DropAction dropTaken = Qt::IgnoreAction;
        if (command == "drop") {
            QStringList dropped;
            for (int i = 20; i >= 1; --i)
                dropped.append(picturePath(folder.path(), i));
            dropTaken = octest::dropOn(f, octest::control<QListWidget>(f, "List1"),
                                       *octest::filesData(dropped));
        } else {
            octest::control<QAbstractButton>(f, qPrintable(command))->click();
        }
        ShowStore::setAccessObserver({});
        QCOMPARE(dropTaken, command == "drop" ? Qt::CopyAction : Qt::IgnoreAction);
        QVERIFY(!changedAtWrite.isEmpty());
        if (manyKeys) {
            QVERIFY(changedAtWrite.size() > 2);
            QVERIFY(!changedAtWrite.contains(true));
            QVERIFY(onDisk() != atStart);
        } else {
            QCOMPARE(changedAtWrite, QList<bool>{true});
        }
        // What reached the disk is the whole command.
        QSettings file(showtest::storeFile(), QSettings::IniFormat);
        const int n = file.value("pictures/HowMany").toInt();
        QCOMPARE(n, octest::control<QListWidget>(f, "List1")->count());
    }

    // Two editors on one store, each loaded before the other adds: whichever
    // adds second numbers after what the first has stored, and lists it.
    void twoEditorsKeepEachOthersEntries_data()
    {
        QTest::addColumn<bool>("otherFirst");
        QTest::addColumn<QString>("before");
        QTest::newRow("the other editor adds first") << true << QString();
        QTest::newRow("this editor adds first") << false << QString();
        QTest::newRow("the other adds first, on a stored list") << true << QString("/p/a.jpg");
    }
    void twoEditorsKeepEachOthersEntries()
    {
        QFETCH(bool, otherFirst);
        QFETCH(QString, before);
        if (!before.isEmpty()) storeEntries("1", {before});
        QTemporaryDir mine, theirs;
        const int pictures = 30;
        QStringList myPaths, theirPaths;
        for (int i = 1; i <= pictures; ++i) {
            myPaths << picturePath(mine.path(), i);
            theirPaths << picturePath(theirs.path(), i);
            octest::writeFile(myPaths.last(), "x");
            octest::writeFile(theirPaths.last(), "x");
        }
        QProcess other;
        other.start(QCoreApplication::applicationFilePath(), {"--add-all-on-cue", theirs.path()});
        QVERIFY(other.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(other.canReadLine(), 20000);
        QCOMPARE(other.readLine(), QByteArray("loaded\n"));
        Form1* f = oc::Windows::startUp<Form1>();
        octest::control<oc::DirList>(f, "Dir1")->setPath(mine.path());
        auto* addAll = octest::control<QPushButton>(f, "Command6");
        const auto otherAdds = [&] {
            other.write("go\n");
            QVERIFY(other.waitForFinished(20000));
            QCOMPARE(other.exitCode(), 0);
            QCOMPARE(other.readAll(), QByteArray("added\n"));
        };
        if (otherFirst) otherAdds();
        addAll->click();
        if (!otherFirst) otherAdds();

        QStringList want = before.isEmpty() ? QStringList() : QStringList{before};
        want += otherFirst ? theirPaths + myPaths : myPaths + theirPaths;
        QSettings file(showtest::storeFile(), QSettings::IniFormat);
        QCOMPARE(file.value("pictures/HowMany").toInt(), want.size());
        QStringList held;
        for (int k = 1; k <= want.size(); ++k)
            held << file.value("pictures/" + QString::number(k)).toString();
        QCOMPARE(held, want);
        // The editor that added second lists everything the store holds.
        if (otherFirst) QCOMPARE(items(octest::control<QListWidget>(f, "List1")), want);
    }

    // Add All stopped at any moment (the process killed) leaves a whole file
    // that parses, holding the playlist as one of the finished commands left it.
    void addAllKilledLeavesAWholeFile()
    {
        QTemporaryDir folder;
        const int pictures = 300;
        for (int i = 1; i <= pictures; ++i)
            octest::writeFile(picturePath(folder.path(), i), "x");
        // Listed in natural order: IMG_1, IMG_2, ... IMG_300.
        QStringList order;
        for (int i = 1; i <= pictures; ++i)
            order.append(picturePath(folder.path(), i));
        auto* rng = QRandomGenerator::global();
        int lastCount = 0;
        for (int round = 0; round < 6; ++round) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {"--add-all-forever", folder.path()});
            QVERIFY(child.waitForStarted(10000));
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(showtest::storeFile()).size() > 0, 20000);
            QTest::qWait(int(rng->bounded(20, 400)));
            child.kill();
            QVERIFY(child.waitForFinished(10000));

            QSettings file(showtest::storeFile(), QSettings::IniFormat);
            (void)file.allKeys();
            QCOMPARE(file.status(), QSettings::NoError);
            const int n = file.value("pictures/HowMany").toInt();
            QVERIFY2(n % pictures == 0, qPrintable(QString::number(n)));
            QVERIFY(n >= lastCount);
            file.beginGroup("pictures");
            QCOMPARE(file.childKeys().size(), n + 1); // the count and its entries
            file.endGroup();
            for (int k = 1; k <= n; ++k)
                QCOMPARE(file.value("pictures/" + QString::number(k)).toString(),
                         order[(k - 1) % pictures]);
            lastCount = n;
        }
        QVERIFY(lastCount > 0);
    }

  private:
    std::optional<octest::WindowFixture> m_windows;
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--add-all-forever")
        addAllForever(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && QByteArray(argv[1]) == "--add-all-on-cue")
        return addAllOnCue(QString::fromLocal8Bit(argv[2]));
    TestPlaylistCommands t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_playlistcommands.moc"
