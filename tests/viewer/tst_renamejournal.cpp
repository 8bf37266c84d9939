// SPDX-License-Identifier: GPL-3.0-or-later
// Undo of the renamer's batches through its journal: Ctrl+Z in the window,
// after the program was closed or killed, with names taken since; a batch
// killed while files had temporary names, completed at the next start; a
// damaged journal that moves nothing; the journal's privacy and bound.
#include "dirlist.h"
#include "events.h"
#include "filelist.h"
#include "filerenamer.h"
#include "messagebox.h"
#include "program.h"
#include "renamejournal.h"
#include "services.h"
#include "testcase.h"
#include "testsupport.h"
#include "windowfixture.h"
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <sys/stat.h>

using namespace oc;

namespace {

constexpr const char* kChild = "OCTEST_RENAME_CHILD";

/// The child: what a user does in the renamer (the folder, every file
/// selected, Replace with a name text and a begin counter, "Tessarel !" and
/// OK), in a process of its own that the preloaded library may kill.
int runChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QString::fromLocal8Bit(qgetenv(kChild)).split(u'\n');
    services().messageBox = [](const MessageBoxCall&) { return IdOk; };
    auto* w = Windows::get<FileRenamer>();
    octest::control<DirList>(w, "Dir1")->setPath(args.value(0));
    octest::control<QLineEdit>(w, "Text2")->setText(args.value(1));
    octest::control<QLineEdit>(w, "Text3")->setText(args.value(2));
    octest::control<QPushButton>(w, "Command1")->click();
    octest::control<QPushButton>(w, "Command4")->click();
    Windows::destroyAll();
    return 0;
}

enum class ChildEnd { Exited, Killed, Failed };

/// Renames every file of `folder` in a child process that is killed after
/// `renames` renames (never, when it is negative).
ChildEnd renameInChild(const QString& folder, const QString& name, const QString& begin,
                       int renames)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChild, folder + "\n" + name + "\n" + begin);
    env.insert("OCTEST_KILL_AFTER_RENAMES", QString::number(renames));
    // After the sanitizer's runtime, which must stay first.
    const QString preload = env.value("LD_PRELOAD");
    env.insert("LD_PRELOAD", (preload.isEmpty() ? "" : preload + ":") + OC_KILL_AFTER_RENAMES_LIB);
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), QStringList());
    if (!p.waitForFinished(120000)) return ChildEnd::Failed;
    if (p.exitStatus() == QProcess::CrashExit) return ChildEnd::Killed;
    return p.exitCode() == 0 ? ChildEnd::Exited : ChildEnd::Failed;
}

QStringList folderState(const QString& folder)
{
    QStringList out;
    for (const QString& f : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        QFile file(folder + "/" + f);
        if (!file.open(QIODevice::ReadOnly)) return {"<unreadable " + f + ">"};
        out.append(f + "=" + QString::fromUtf8(file.readAll()));
    }
    return out;
}

QString checksumLine(const QByteArray& body)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex().left(16) + ' ' + body);
}

} // namespace

class TestRenameJournal : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void init();
    void cleanup();

    void undoGivesBackTheLastBatchThenTheOneBefore();
    void undoLeavesANameTakenSinceWithItsNewOwner_data();
    void undoLeavesANameTakenSinceWithItsNewOwner();
    void undoAfterTheProgramEnded_data();
    void undoAfterTheProgramEnded();
    void killBetweenTemporaryAndFinalNamesIsCompletedAtStart();
    void damagedJournalMovesNothing_data();
    void damagedJournalMovesNothing();
    void journalIsPrivate();
    void journalDropsTheOldestBatches();
    void relativeStateHomeIsIgnored();

  private:
    FileRenamer* openOn(const QString& folder);
    void rename(const QString& name, const QString& begin, const QList<int>& select = {});
    void pressUndo();
    QString journalPath() const { return m_state->path() + "/ocellan/renames.journal"; }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_state;
    std::optional<octest::WindowFixture> m_windows;
};

void TestRenameJournal::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_state = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid() && m_state->isValid());
    // Each test its own journal; the child processes inherit it.
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_state->path()));
    m_windows.emplace();
    setProgramTitle("Ocellan");
}

void TestRenameJournal::cleanup()
{
    m_windows.reset();
    SetMousePointer(PointerDefault);
    m_state.reset();
    m_dir.reset();
    TestCase::cleanup();
}

FileRenamer* TestRenameJournal::openOn(const QString& folder)
{
    auto* w = Windows::get<FileRenamer>();
    octest::control<DirList>(w, "Dir1")->setPath(folder);
    return w;
}

void TestRenameJournal::rename(const QString& name, const QString& begin, const QList<int>& select)
{
    FileRenamer* w = openOn(m_dir->path());
    auto* File1 = octest::control<FileList>(w, "File1");
    File1->Refresh();
    if (select.isEmpty()) octest::control<QPushButton>(w, "Command1")->click();
    for (int i : select)
        File1->setSelected(i, true);
    octest::control<QLineEdit>(w, "Text2")->setText(name);
    octest::control<QLineEdit>(w, "Text3")->setText(begin);
    octest::control<QPushButton>(w, "Command4")->click();
}

void TestRenameJournal::pressUndo()
{
    // As a user presses it: in the name box, where the focus always goes back.
    FileRenamer* w = openOn(m_dir->path());
    w->Show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto* Text2 = octest::control<QLineEdit>(w, "Text2");
    Text2->setFocus();
    // Typed text gives the box an undo of its own, which must not win.
    const QString typed = Text2->text();
    QTest::keyClicks(Text2, "q");
    QTest::keyClick(Text2, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Text2->text(), typed + "q");
}

void TestRenameJournal::undoGivesBackTheLastBatchThenTheOneBefore()
{
    for (const char* f : {"a.jpg", "b.jpg", "c.jpg"})
        octest::writeFile(m_dir->filePath(f), f);
    rename("x", "1", {0}); // a.jpg -> x001.jpg
    rename("p", "1");      // b, c, x001 -> p001, p002, p003
    rename("p", "2");      // renumbered: p002, p003, p004
    const QStringList renumbered = {"p002.jpg=b.jpg", "p003.jpg=c.jpg", "p004.jpg=a.jpg"};
    QCOMPARE(folderState(m_dir->path()), renumbered);
    QCOMPARE(m_windows->boxes().calls().size(), 3); // the confirmations only
    m_windows->boxes().clear();

    const QList<QStringList> steps = {
        {"p001.jpg=b.jpg", "p002.jpg=c.jpg", "p003.jpg=a.jpg"},
        {"b.jpg=b.jpg", "c.jpg=c.jpg", "x001.jpg=a.jpg"},
        {"a.jpg=a.jpg", "b.jpg=b.jpg", "c.jpg=c.jpg"},
    };
    auto* File1 = octest::control<FileList>(Windows::get<FileRenamer>(), "File1");
    for (const QStringList& expected : steps) {
        pressUndo();
        QCOMPARE(folderState(m_dir->path()), expected);
        QStringList names = expected;
        for (QString& n : names)
            n = n.section('=', 0, 0);
        QCOMPARE(File1->names(), names); // the list follows at once
    }
    // Nothing left to give back: nothing moves, and no box.
    pressUndo();
    QCOMPARE(folderState(m_dir->path()), steps.last());
    QVERIFY(m_windows->boxes().calls().isEmpty());
    QCOMPARE(MousePointer(), PointerArrow);
}

void TestRenameJournal::undoLeavesANameTakenSinceWithItsNewOwner_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("begin");
    QTest::addColumn<QStringList>("since"); ///< files made after the rename ("-name" removes)
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("box");

    const QString one = "1 file could not be given back its old name:\r"
                        "the name has been taken since, or the file has moved.";
    QTest::newRow("one old name taken")
        << QStringList{"a.jpg", "b.jpg", "c.jpg"} << "1" << QStringList{"b.jpg"}
        << QStringList{"a.jpg=a.jpg", "b.jpg=newcomer", "c.jpg=c.jpg", "p002.jpg=b.jpg"} << one;
    QTest::newRow("two old names taken")
        << QStringList{"a.jpg", "b.jpg", "c.jpg"} << "1" << QStringList{"a.jpg", "c.jpg"}
        << QStringList{"a.jpg=newcomer", "b.jpg=b.jpg", "c.jpg=newcomer", "p001.jpg=a.jpg",
                       "p003.jpg=c.jpg"}
        << "2 files could not be given back their old names:\r"
           "the names have been taken since, or the files have moved.";
    QTest::newRow("a file gone since")
        << QStringList{"a.jpg", "b.jpg"} << "1" << QStringList{"-p002.jpg"}
        << QStringList{"a.jpg=a.jpg"} << one;
    // Giving back a renumbering: p002 waits for p001, which a newcomer holds,
    // so p002 stays, and so p003 and p004 too. Nothing is replaced.
    QTest::newRow("renumbering, first old name taken")
        << QStringList{"p001.jpg", "p002.jpg", "p003.jpg"} << "2" << QStringList{"p001.jpg"}
        << QStringList{"p001.jpg=newcomer", "p002.jpg=p001.jpg", "p003.jpg=p002.jpg",
                       "p004.jpg=p003.jpg"}
        << "3 files could not be given back their old names:\r"
           "the names have been taken since, or the files have moved.";
}

void TestRenameJournal::undoLeavesANameTakenSinceWithItsNewOwner()
{
    QFETCH(QStringList, files);
    QFETCH(QString, begin);
    QFETCH(QStringList, since);
    QFETCH(QStringList, after);
    QFETCH(QString, box);
    for (const QString& f : files)
        octest::writeFile(m_dir->filePath(f), f.toUtf8());
    rename("p", begin);
    for (const QString& f : since) {
        if (f.startsWith(u'-'))
            QVERIFY(QFile::remove(m_dir->filePath(f.mid(1))));
        else
            octest::writeFile(m_dir->filePath(f), "newcomer");
    }
    m_windows->boxes().clear();
    pressUndo();
    QCOMPARE(folderState(m_dir->path()), after);
    QCOMPARE(m_windows->boxes().texts(), QStringList{box});
    QCOMPARE(m_windows->boxes().calls().at(0).buttons, MbExclamation);

    // Given back as far as it could be: the next Ctrl+Z has nothing more.
    m_windows->boxes().clear();
    pressUndo();
    QCOMPARE(folderState(m_dir->path()), after);
    QVERIFY(m_windows->boxes().calls().isEmpty());
}

void TestRenameJournal::undoAfterTheProgramEnded_data()
{
    QTest::addColumn<int>("killAfter");
    QTest::addColumn<int>("end");
    QTest::newRow("closed") << -1 << int(ChildEnd::Exited);
    // The chain goes from its free end: p003 to p004 first.
    QTest::newRow("killed after its first rename") << 1 << int(ChildEnd::Killed);
    QTest::newRow("killed after its last rename") << 3 << int(ChildEnd::Killed);
}

void TestRenameJournal::undoAfterTheProgramEnded()
{
    QFETCH(int, killAfter);
    QFETCH(int, end);
    for (const char* f : {"p001.jpg", "p002.jpg", "p003.jpg"})
        octest::writeFile(m_dir->filePath(f), f);
    QCOMPARE(int(renameInChild(m_dir->path(), "p", "2", killAfter)), end);

    // The next start completes what the killed one left, then Ctrl+Z gives it back.
    Windows::get<FileRenamer>();
    QCOMPARE(folderState(m_dir->path()),
             (QStringList{"p002.jpg=p001.jpg", "p003.jpg=p002.jpg", "p004.jpg=p003.jpg"}));
    pressUndo();
    QCOMPARE(folderState(m_dir->path()),
             (QStringList{"p001.jpg=p001.jpg", "p002.jpg=p002.jpg", "p003.jpg=p003.jpg"}));
    QVERIFY(m_windows->boxes().calls().isEmpty());
}

void TestRenameJournal::killBetweenTemporaryAndFinalNamesIsCompletedAtStart()
{
    // n-001 ... n-10000 listed in that order and numbered from -10000: each
    // file swaps its name with another, 5,000 swaps, each through one
    // temporary name. The kill comes when every swap has its file aside and
    // 1,000 swaps are done.
    constexpr int n = 10000;
    const auto name = [](int k) { return QString("n-%1.jpg").arg(k, 3, 10, QChar(u'0')); };
    for (int k = 1; k <= n; ++k)
        octest::writeFile(m_dir->filePath(name(k)), QByteArray::number(k));
    QCOMPARE(renameInChild(m_dir->path(), "n", "-10000", n / 2 + 2000), ChildEnd::Killed);
    const QStringList aside =
        QDir(m_dir->path()).entryList({".tessarel-*"}, QDir::Files | QDir::Hidden);
    QCOMPARE(aside.size(), n / 2 - 1000);

    Windows::get<FileRenamer>(); // the next start
    const QStringList names = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(names.size(), n);
    QSet<QByteArray> seen;
    for (int k = 1; k <= n; ++k) {
        QFile f(m_dir->filePath(name(k)));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(name(k)));
        const QByteArray content = f.readAll();
        QCOMPARE(content, QByteArray::number(n + 1 - k));
        seen.insert(content);
    }
    QCOMPARE(seen.size(), n); // every content once
}

void TestRenameJournal::damagedJournalMovesNothing_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("setAside");
    QTest::addColumn<QStringList>("after");
    const QStringList renamed = {"b.jpg=b.jpg", "x001.jpg=a.jpg"};
    QTest::newRow("a changed byte") << "byte" << true << renamed;
    QTest::newRow("a line that is not a record") << "garbage" << true << renamed;
    QTest::newRow("a sound line naming a path") << "path" << true << renamed;
    // What a kill in mid-write leaves: the last line cut short is dropped.
    QTest::newRow("a last line cut short")
        << "torn" << false << QStringList{"a.jpg=a.jpg", "b.jpg=b.jpg"};
}

void TestRenameJournal::damagedJournalMovesNothing()
{
    QFETCH(QString, damage);
    QFETCH(bool, setAside);
    QFETCH(QStringList, after);
    for (const char* f : {"a.jpg", "b.jpg"})
        octest::writeFile(m_dir->filePath(f), f);
    rename("x", "1", {0});
    QFile j(journalPath());
    QVERIFY(j.open(QIODevice::ReadOnly));
    QByteArray data = j.readAll();
    j.close();
    const qsizetype at = data.indexOf("x001.jpg");
    QVERIFY(at > 0);
    if (damage == "byte") {
        data[at] = 'y';
    } else if (damage == "garbage") {
        data.append("not a record\n");
    } else if (damage == "path") {
        // Checked out by its checksum, refused for what it says.
        const qsizetype nl = data.indexOf('\n');
        QByteArray body = data.mid(17, nl - 17);
        body.replace("\"x001.jpg\"", "\"../x001.jpg\"");
        data = checksumLine(body).toLatin1() + "\n" + data.mid(nl + 1);
    } else {
        data.append("0123456789abcdef {\"t\":\"ba");
    }
    octest::writeFile(journalPath(), data);

    m_windows->boxes().clear();
    pressUndo();
    QCOMPARE(folderState(m_dir->path()), after);
    QVERIFY(m_windows->boxes().calls().isEmpty());
    const QStringList damaged =
        QDir(m_state->path() + "/ocellan").entryList({"renames.journal.damaged-*"}, QDir::Files);
    QCOMPARE(damaged.size(), setAside ? 1 : 0);

    // A rename after it starts a new journal, which undoes as ever.
    rename("y", "1", {1});
    pressUndo();
    QCOMPARE(folderState(m_dir->path()), after);
}

void TestRenameJournal::journalIsPrivate()
{
    const QString folder = m_state->path() + "/ocellan";
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    const mode_t mask = ::umask(0);
    for (const char* f : {"a.jpg", "b.jpg"})
        octest::writeFile(m_dir->filePath(f), f);
    rename("x", "1");
    ::umask(mask);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0700);
    QCOMPARE(::stat(QFile::encodeName(journalPath()).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0600);

    // Below a state folder that did not exist, every folder made is private.
    const QString fresh = m_state->path() + "/new/state";
    renamer::RenameJournal journal(fresh + "/ocellan");
    renamer::JournalBatch b;
    b.folder = m_dir->path();
    b.entries.push_back({"x001.jpg", "a.jpg", {1, 2}});
    QVERIFY(journal.begin(b));
    QCOMPARE(::stat(QFile::encodeName(fresh).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0700);
}

void TestRenameJournal::journalDropsTheOldestBatches()
{
    renamer::RenameJournal journal(m_state->path() + "/ocellan");
    // Batches of about 1.3 MB each: the journal passes its bound at the fourth.
    const QString longName = QString(80, u'n');
    std::vector<QString> ids;
    for (int batch = 0; batch < 7; ++batch) {
        renamer::JournalBatch b;
        b.folder = m_dir->path();
        for (int i = 0; i < 10000; ++i)
            b.entries.push_back(
                {longName + QString::number(i), "m" + QString::number(i), {1, std::uint64_t(i)}});
        QVERIFY(journal.begin(b));
        journal.finish(b);
        ids.push_back(b.id);
        QVERIFY(QFileInfo(journal.path()).size() <= renamer::RenameJournal::MaxBytes + 1400000);
    }
    const std::vector<renamer::JournalBatch> kept = journal.read();
    QVERIFY(!kept.empty());
    QVERIFY(kept.size() < ids.size());
    QCOMPARE(kept.back().id, ids.back());
    QVERIFY(kept.back().finished);
    QCOMPARE(kept.front().id, ids[ids.size() - kept.size()]); // the newest, in order
}

void TestRenameJournal::relativeStateHomeIsIgnored()
{
    qputenv("XDG_STATE_HOME", "relative/state");
    QCOMPARE(renamer::RenameJournal::defaultFolder(), QDir::homePath() + "/.local/state/ocellan");
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_state->path()));
    QCOMPARE(renamer::RenameJournal::defaultFolder(), m_state->path() + "/ocellan");
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kChild)) return runChild(argc, argv);
    QApplication app(argc, argv);
    TestRenameJournal test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_renamejournal.moc"
