// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: its load step over an in-memory registry, the version text,
// the System Info button, and the ways it closes and opens afresh.
#include "frmabout.h"
#include "main.h"
#include "memoryregistry.h"
#include "program.h"
#include "services.h"
#include "testcase.h"
#include "testsupport.h"
#include "windowfixture.h"
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <optional>

using namespace oc;

namespace {
// Holds the registered owner and organisation that the box shows as user and company.
const QString kCurrentVersion = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
// Its PATH value names the system information program itself and is asked first.
const QString kMsInfo = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSInfo");
// Its MSINFO value names only a folder, to which the program's file name is added.
const QString kToolsLocation = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");

// A registry value as a data row describes it. With present false, put() writes nothing, so a row
// can tell a missing value from an empty one.
struct Value {
    bool present = false;
    std::uint32_t type = RegSz;
    QByteArray data;
};
// Without n the text is stored with its closing NUL. With n exactly that many bytes are stored,
// which allows a text without a terminator or one with a NUL in the middle.
Value text(const char* s, int n = -1)
{
    return {true, RegSz, n < 0 ? QByteArray(s).append('\0') : QByteArray(s, n)};
}
Value typed(std::uint32_t type, const QByteArray& data)
{
    return {true, type, data};
}
Value absent()
{
    return {};
}

// An absent value is skipped, so that reading it meets a name that does not exist.
void put(octest::MemoryRegistry& r, const QString& key, const QString& name, const Value& v)
{
    if (v.present) r.setValue(HKeyLocalMachine, key, name, v.type, v.data);
}

/// The About box's labels and buttons, found by their names (and indexes).
QLabel* label(const frmAbout* a, const char* name, int index = -1)
{
    return octest::control<QLabel>(a, name, index);
}
QPushButton* cmdAction(const frmAbout* a, int index)
{
    return octest::control<QPushButton>(a, "cmdAction", index);
}

} // namespace

// Lets QFETCH and addColumn carry a Value, which Qt Test passes through its meta-type system. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Value)

class TestFrmAbout : public octest::TestCase {
    Q_OBJECT
    QTemporaryDir m_dir;

  private Q_SLOTS:
    void init()
    {
        // The title, folder and version are set here, before a test loads the window, because the
        // load step builds its texts from them.
        m_windows.emplace();
        setProgramTitle("Ocellan");
        setProgramFolder(m_dir.path());
        VersionInfo v;
        v.major = 1;
        v.minor = 0;
        v.revision = 0;
        v.comments = "With this program you can work and edit graphics images.";
        v.copyright = "Copyright line";
        v.trademarks = "Trademark line";
        setProgramVersion(v);
    }
    void cleanup()
    {
        // The windows are unloaded before the base class does its own cleanup.
        m_windows.reset();
        TestCase::cleanup();
    }

    void loadStepTexts()
    {
        // Puts an empty in-memory registry in place for the length of the test. It has to come
        // before the window is loaded, since the load step does the reading.
        octest::RegistryScope scope;
        frmAbout* a = Windows::get<frmAbout>();
        QCOMPARE(a->windowTitle(), QString("About Ocellan"));
        QCOMPARE(label(a, "lblTitle", 0)->text(), QString("Ocellan"));
        QCOMPARE(label(a, "lblTitle", 1)->text(), QString("Ocellan"));
        // The echo lies one pixel (15 twips) right of and below the title.
        QCOMPARE(label(a, "lblTitle", 1)->pos() - label(a, "lblTitle", 0)->pos(), QPoint(1, 1));
        QCOMPARE(label(a, "lblVersion")->text(), QString("Version 1.0"));
        QCOMPARE(label(a, "lblDescription")->text(),
                 QString("With this program you can work and edit graphics images."));
        QCOMPARE(label(a, "lblCopyright")->text(), QString("Copyright line\nTrademark line"));
        QCOMPARE(label(a, "lblUserLabels")->text(), QString("User:\nCompany:"));
        QCOMPARE(label(a, "lblLicense")->text(), QString("License Information"));
        QCOMPARE(label(a, "lblWarning")->text(), QString());
        QCOMPARE(cmdAction(a, 0)->text(), QString("OK"));
        QCOMPARE(cmdAction(a, 1)->text(), QString("&System Info..."));
        QVERIFY(a->windowIcon().isNull());
        QVERIFY(!a->isVisible()); // loading does not show it
    }

    void versionText_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("expected");
        QTest::newRow("revision 0 shows two numbers") << 1 << 0 << 0 << "Version 1.0";
        QTest::newRow("revision 7 shows three") << 1 << 0 << 7 << "Version 1.0.7";
        QTest::newRow("no leading zeros") << 2 << 10 << 3 << "Version 2.10.3";
    }
    void versionText()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, expected);
        // Starts from the version that init() set and changes only the three numbers, so the other
        // texts stay filled.
        VersionInfo v = programVersion();
        v.major = major;
        v.minor = minor;
        v.revision = revision;
        setProgramVersion(v);
        octest::RegistryScope scope;
        QCOMPARE(label(Windows::get<frmAbout>(), "lblVersion")->text(), expected);
    }

    // The label holds the owner and the organisation on two lines. A missing owner is replaced by
    // a fixed text, while a missing organisation leaves its line empty, so the line break is there
    // in each row.
    void userAndCompany_data()
    {
        QTest::addColumn<Value>("owner");
        QTest::addColumn<Value>("organisation");
        QTest::addColumn<QString>("expected");
        QTest::newRow("owner and organisation")
            << text("Ada Lovelace") << text("Analytical Engines")
            << "Ada Lovelace\nAnalytical Engines";
        QTest::newRow("neither") << absent() << absent() << "No user name available\n";
        QTest::newRow("organisation alone") << absent() << text("Analytical Engines")
                                            << "No user name available\nAnalytical Engines";
        // The 12 bytes are just the letters and the blank, with no NUL behind them; the last
        // letter must not be cut off.
        QTest::newRow("owner stored without a NUL is shown whole")
            << text("Grace Hopper", 12) << absent() << "Grace Hopper\n";
        // The 12 bytes take in the NUL after "Alan", the six letters of "Turing" and the closing
        // NUL.
        QTest::newRow("text ends at its first NUL")
            << text("Alan\0Turing", 12) << absent() << "Alan\n";
        // The stored data is a single NUL; an owner that is present but empty is treated like a
        // missing one.
        QTest::newRow("empty owner")
            << text("") << text("Works") << "No user name available\nWorks";
        // Readable text, but only the plain string type is accepted, so the result is the same as
        // for no value.
        QTest::newRow("expandable text is another type")
            << typed(RegExpandSz, QByteArray("%USER%\0", 7)) << absent()
            << "No user name available\n";
        QTest::newRow("a number is another type")
            << text("Ada") << typed(RegDword, QByteArray("\x07\0\0\0", 4)) << "Ada\n";
        // The stored bytes are UTF-8 and must be decoded as such.
        QTest::newRow("non-ASCII name") << text("Jos\xC3\xA9 M\xC3\xBCller") << absent()
                                        << QString::fromUtf8("Jos\xC3\xA9 M\xC3\xBCller\n");
    }
    void userAndCompany()
    {
        QFETCH(Value, owner);
        QFETCH(Value, organisation);
        QFETCH(QString, expected);
        octest::RegistryScope scope;
        // The key is there in each row, so "neither" tests missing values and not a missing key.
        scope.registry().addKey(HKeyLocalMachine, kCurrentVersion);
        put(scope.registry(), kCurrentVersion, "RegisteredOwner", owner);
        put(scope.registry(), kCurrentVersion, "RegisteredOrganization", organisation);
        QCOMPARE(label(Windows::get<frmAbout>(), "lblUserInfo")->text(), expected);
    }

    void readRegistryStringFailures()
    {
        octest::RegistryScope scope;
        // Nothing exists yet, not even the key; the result is an empty string.
        QCOMPARE(frmAbout::ReadRegistryString(HKeyLocalMachine, kCurrentVersion, "RegisteredOwner"),
                 QString());
        scope.registry().addKey(HKeyLocalMachine, kCurrentVersion);
        // Now the key exists but the value does not, with the same result.
        QCOMPARE(frmAbout::ReadRegistryString(HKeyLocalMachine, kCurrentVersion, "RegisteredOwner"),
                 QString());
        scope.registry().setText(HKeyLocalMachine, kCurrentVersion, "RegisteredOwner", "Ada");
        QCOMPARE(frmAbout::ReadRegistryString(HKeyLocalMachine, kCurrentVersion, "RegisteredOwner"),
                 QString("Ada"));
        // The value can be read by now, so the empty result comes from the different root key
        // alone.
        QCOMPARE(frmAbout::ReadRegistryString(RegKey(7), kCurrentVersion, "RegisteredOwner"),
                 QString());
    }

    // PATH wins whenever it is present, even if it leads nowhere: the path is then still reported,
    // but the button is disabled. MSINFO is used only without PATH, with "/MSINFO32.EXE" added to
    // the folder. The button is enabled only if the path leads to a program file; a folder does
    // not count.
    void systemInfoPath_data()
    {
        QTest::addColumn<QString>("path"); // "" absent; {dir} stands for a temporary folder
        QTest::addColumn<QString>("msinfo");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("PATH names a program") << "{dir}/tool"
                                              << ""
                                              << "{dir}/tool" << true;
        QTest::newRow("PATH names a missing file; MSINFO is not tried") << "{dir}/missing"
                                                                        << "{dir}"
                                                                        << "{dir}/missing" << false;
        QTest::newRow("PATH names a folder") << "{dir}/sub"
                                             << ""
                                             << "{dir}/sub" << false;
        QTest::newRow("MSINFO alone, the program is there") << ""
                                                            << "{dir}"
                                                            << "{dir}/MSINFO32.EXE" << true;
        QTest::newRow("MSINFO alone, no program there") << ""
                                                        << "{dir}/sub"
                                                        << "{dir}/sub/MSINFO32.EXE" << false;
        QTest::newRow("neither") << ""
                                 << ""
                                 << "" << false;
    }
    void systemInfoPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, msinfo);
        QFETCH(QString, expected);
        QFETCH(bool, enabled);
        QTemporaryDir dir;
        // An existing folder without a program in it, used as a PATH that is no file and as an
        // MSINFO folder that lacks the program.
        QDir(dir.path()).mkdir("sub");
        octest::writeProgram(dir.filePath("tool"));
        octest::writeProgram(dir.filePath("MSINFO32.EXE"));
        // The folder's name is known only once the test runs, so the data rows hold {dir} and it
        // is filled in here.
        auto fill = [&dir](QString s) { return s.replace("{dir}", dir.path()); };
        octest::RegistryScope scope;
        // An empty column leaves the value out of the registry instead of storing an empty text.
        if (!path.isEmpty())
            scope.registry().setText(HKeyLocalMachine, kMsInfo, "PATH", fill(path));
        if (!msinfo.isEmpty())
            scope.registry().setText(HKeyLocalMachine, kToolsLocation, "MSINFO", fill(msinfo));
        frmAbout* a = Windows::get<frmAbout>();
        QCOMPARE(a->SysInfoPath(), fill(expected));
        QCOMPARE(cmdAction(a, 1)->isEnabled(), enabled);
    }

    void systemInfoStartsTheProgram()
    {
        // A path with a blank and a quote: started as it stands, never through a shell.
        const octest::FakeProgram tool;
        octest::RegistryScope scope;
        scope.registry().setText(HKeyLocalMachine, kMsInfo, "PATH", tool.path());
        octest::MessageBoxRecorder boxes;
        frmAbout* a = Windows::get<frmAbout>();
        a->Show();
        QVERIFY(cmdAction(a, 1)->isEnabled());
        QTest::mouseClick(cmdAction(a, 1), Qt::LeftButton);
        // The program runs as a process of its own and the click returns without waiting for it,
        // so its start is polled for up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(tool.started(), 10000);
        QVERIFY(boxes.calls().isEmpty());
        // The About box stays open after starting the program.
        QCOMPARE(Windows::find<frmAbout>(), a);
    }

    void systemInfoThatCannotStartIsReported()
    {
        QTemporaryDir dir;
        const QString tool = dir.filePath("tool");
        // The file passes the check that enables the button but cannot be run, so the failure
        // shows only when the start is tried.
        octest::writeProgram(tool, "not a program", false);
        octest::RegistryScope scope;
        scope.registry().setText(HKeyLocalMachine, kMsInfo, "PATH", tool);
        octest::MessageBoxRecorder boxes;
        frmAbout* a = Windows::get<frmAbout>();
        QVERIFY(cmdAction(a, 1)->isEnabled());
        cmdAction(a, 1)->click();
        QCOMPARE(boxes.texts(),
                 QStringList{"The system information program could not be started."});
        QCOMPARE(Windows::find<frmAbout>(), a);
    }

    // Each way of closing has to unload the box and leave the main window loaded.
    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("OK") << "ok";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("close box") << "close";
    }
    void closing()
    {
        QFETCH(QString, how);
        octest::RegistryScope scope;
        scope.registry().setText(HKeyLocalMachine, kCurrentVersion, "RegisteredOwner", "Ada");
        Main* main = Windows::get<Main>();
        main->Show();
        octest::control<QAction>(main, "mnuAbout")->trigger();
        frmAbout* a = Windows::find<frmAbout>();
        QVERIFY(a && a->isVisible());
        QVERIFY(main->isVisible());
        // No organisation is stored, so the second line is empty.
        QCOMPARE(label(a, "lblUserInfo")->text(), QString("Ada\n"));
        // Return is sent to a label rather than to a button, so it has to close the box through
        // the window's own key handling or default button.
        if (how == "ok")
            QTest::mouseClick(cmdAction(a, 0), Qt::LeftButton);
        else if (how == "esc")
            QTest::keyClick(cmdAction(a, 0), Qt::Key_Escape);
        else if (how == "enter")
            QTest::keyClick(label(a, "lblUserInfo"), Qt::Key_Return);
        else
            a->close();
        // The box is unloaded, not just hidden; otherwise the next About would show the old name
        // again.
        QVERIFY(!Windows::isLoaded<frmAbout>());
        QVERIFY(Windows::isLoaded<Main>());

        // The next About loads it again, reading the registry afresh.
        scope.registry().setText(HKeyLocalMachine, kCurrentVersion, "RegisteredOwner", "Grace");
        octest::control<QAction>(main, "mnuAbout")->trigger();
        frmAbout* again = Windows::find<frmAbout>();
        QVERIFY(again && again->isVisible());
        QCOMPARE(label(again, "lblUserInfo")->text(), QString("Grace\n"));
    }

    void enterOnSystemInfoPressesIt()
    {
        const octest::FakeProgram tool;
        octest::RegistryScope scope;
        scope.registry().setText(HKeyLocalMachine, kMsInfo, "PATH", tool.path());
        frmAbout* a = Windows::get<frmAbout>();
        a->Show();
        // With the focus on this button, Return must press it and not OK, which would close the
        // box.
        cmdAction(a, 1)->setFocus();
        QTest::keyClick(cmdAction(a, 1), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(tool.started(), 10000);
        QVERIFY(Windows::isLoaded<frmAbout>());
    }

    void systemAnswersWithoutABackend()
    {
        QTemporaryDir dir;
        octest::writeProgram(dir.filePath("hardinfo"));
        // No RegistryScope here: the answers come from the environment. Both variables belong to
        // the whole process, so their old values are kept to be put back.
        const QByteArray savedPath = qgetenv("PATH"), savedOrg = qgetenv("ORGANIZATION");
        // The search path is replaced, not extended, so that a hardinfo installed on the machine
        // cannot be found in place of this one.
        qputenv("PATH", dir.path().toLocal8Bit());
        qputenv("ORGANIZATION", "Tavrolin Works");
        frmAbout* a = Windows::get<frmAbout>();
        // Put back before the first check, because a failing check leaves the function at once.
        // The window has already read both variables while loading.
        qputenv("PATH", savedPath);
        qputenv("ORGANIZATION", savedOrg);
        // Only the end is compared, as the user's name on the first line depends on the machine.
        QVERIFY(label(a, "lblUserInfo")->text().endsWith("\nTavrolin Works"));
        QCOMPARE(a->SysInfoPath(), dir.filePath("hardinfo"));
        QVERIFY(cmdAction(a, 1)->isEnabled());
    }

  private:
    // Optional so that init() can build it and cleanup() destroy it around each test function.
    std::optional<octest::WindowFixture> m_windows;
};

QTEST_MAIN(TestFrmAbout)
#include "tst_frmabout.moc"
