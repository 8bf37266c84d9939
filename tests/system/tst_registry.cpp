// SPDX-License-Identifier: GPL-3.0-or-later
// The registry layer's classic calls over an in-memory backend, and the
// answers this machine gives when no backend is installed.
#include "memoryregistry.h"
#include "registry.h"
#include "systemregistry.h"
#include "testcase.h"
#include "testsupport.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace oc;

namespace {
// Both paths lack the root key: each open passes HKeyLocalMachine separately, and the backend
// finds the path beneath it.
const QString kKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
const QString kMsInfo = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSInfo");

/// The text value of a key, read with the classic steps, or "<absent>".
QString systemValue(const QString& path, const QString& name)
{
    // No RegistryScope is made here, so a caller without one gets the machine's own answers. Three
    // different markers keep the failures apart: no such key, a key without the value, and a value
    // that cannot be read as text.
    RegKey key = 0;
    if (RegOpenKeyEx(HKeyLocalMachine, path, 0, KeyQueryValue, &key) != ErrorSuccess)
        return "<no key>";
    std::uint32_t type = 0, length = 0;
    QString out = "<absent>";
    // The null buffer makes this call report only type and length; the buffer below is then sized
    // to exactly that many bytes.
    if (RegQueryValueEx(key, name, &type, nullptr, &length) == ErrorSuccess) {
        QByteArray buf(length, ' ');
        // The length includes the closing NUL, so a well-formed text must end in one. "Tavrolin
        // Works" has 14 characters and so needs 15 bytes; the NUL is cut off before decoding.
        if (RegQueryValueEx(key, name, nullptr, buf.data(), &length) == ErrorSuccess &&
            type == RegSz && buf.endsWith('\0'))
            out = QString::fromLocal8Bit(buf.left(buf.size() - 1));
        else
            out = "<bad>";
    }
    RegCloseKey(key);
    return out;
}
} // namespace

// The cases with a RegistryScope put their own keys and values into its registry first. Those
// whose names begin with "system" make no scope and go through systemValue, changing the
// environment to steer the answer.
class TestRegistry : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void openFailsForMissingKeyAndBadArguments()
    {
        octest::RegistryScope scope;
        scope.registry().addKey(HKeyLocalMachine, kKey);
        // Starts as a nonzero value, so the check for 0 below proves that a failed open clears the
        // handle.
        RegKey key = 12345;
        QCOMPARE(RegOpenKeyEx(HKeyLocalMachine, "SOFTWARE\\Nowhere", 0, KeyQueryValue, &key),
                 ErrorFileNotFound);
        QCOMPARE(key, RegKey(0));
        // The key exists, so only the third argument can cause this refusal: it must be 0.
        QCOMPARE(RegOpenKeyEx(HKeyLocalMachine, kKey, 1, KeyQueryValue, &key),
                 ErrorInvalidParameter);
        // No open has succeeded yet in this test, so 42 is neither a root nor a handle that was
        // given out.
        QCOMPARE(RegOpenKeyEx(RegKey(42), kKey, 0, KeyQueryValue, &key), ErrorInvalidHandle);
        // Key paths are found without regard to case.
        QCOMPARE(RegOpenKeyEx(HKeyLocalMachine, kKey.toLower(), 0, KeyQueryValue, &key),
                 ErrorSuccess);
        QVERIFY(key != 0);
        QCOMPARE(RegCloseKey(key), ErrorSuccess);
    }

    void queryLearnsTypeAndLengthThenReads()
    {
        octest::RegistryScope scope;
        // The explicit size 4 keeps the NUL in the stored bytes; without it the array would end at
        // the NUL and hold 3.
        scope.registry().setValue(HKeyLocalMachine, kKey, "RegisteredOwner", RegSz,
                                  QByteArray("Ada\0", 4));
        RegKey key = 0;
        QCOMPARE(RegOpenKeyEx(HKeyLocalMachine, kKey, 0, KeyQueryValue, &key), ErrorSuccess);

        std::uint32_t type = 99, length = 0;
        // Value names are matched without regard to case, as key paths are.
        QCOMPARE(RegQueryValueEx(key, "registeredowner", &type, nullptr, &length), ErrorSuccess);
        QCOMPARE(type, RegSz);
        QCOMPARE(length, 4u); // the closing NUL counts

        // A buffer that is too small gives ErrorMoreData, and length changes from the 2 bytes
        // offered to the 4 needed, so a caller can allocate and try again.
        char small[2] = {'x', 'x'};
        length = 2;
        QCOMPARE(RegQueryValueEx(key, "RegisteredOwner", nullptr, small, &length), ErrorMoreData);
        QCOMPARE(length, 4u);

        // With room to spare, length comes down from 6 to the 4 bytes used, and the two blanks
        // after them stay untouched.
        QByteArray buf(6, ' ');
        length = 6;
        QCOMPARE(RegQueryValueEx(key, "RegisteredOwner", nullptr, buf.data(), &length),
                 ErrorSuccess);
        QCOMPARE(length, 4u);
        QCOMPARE(buf, QByteArray("Ada\0  ", 6));

        type = 99;
        QCOMPARE(RegQueryValueEx(key, "Missing", &type, nullptr, &length), ErrorFileNotFound);
        QCOMPARE(type, 99u); // left as it was
        QCOMPARE(RegCloseKey(key), ErrorSuccess);
    }

    void handlesAndAccess()
    {
        octest::RegistryScope scope;
        scope.registry().setText(HKeyLocalMachine, kKey, "RegisteredOwner", "Ada");
        RegKey key = 0;
        // Opening with no rights asked for succeeds; the lack of KeyQueryValue shows only when a
        // value is queried.
        QCOMPARE(RegOpenKeyEx(HKeyLocalMachine, kKey, 0, 0, &key), ErrorSuccess);
        std::uint32_t type = 0, length = 0;
        QCOMPARE(RegQueryValueEx(key, "RegisteredOwner", &type, nullptr, &length),
                 ErrorAccessDenied);
        QCOMPARE(RegCloseKey(key), ErrorSuccess);
        // A closed handle is dead at once, for a second close as well as for a query.
        QCOMPARE(RegCloseKey(key), ErrorInvalidHandle);
        QCOMPARE(RegQueryValueEx(key, "RegisteredOwner", &type, nullptr, &length),
                 ErrorInvalidHandle);
        // A key opened under an open key.
        RegKey parent = 0, child = 0;
        // Added by name, so that opening the parent does not depend on setText creating the keys
        // above its own.
        scope.registry().addKey(HKeyLocalMachine, "SOFTWARE");
        QCOMPARE(RegOpenKeyEx(HKeyLocalMachine, "SOFTWARE", 0, KeyQueryValue, &parent),
                 ErrorSuccess);
        // The path is relative to the parent handle: "SOFTWARE" joined with it gives kKey, where
        // the value was stored.
        QCOMPARE(
            RegOpenKeyEx(parent, "Microsoft\\Windows\\CurrentVersion", 0, KeyQueryValue, &child),
            ErrorSuccess);
        QCOMPARE(RegQueryValueEx(child, "RegisteredOwner", &type, nullptr, &length), ErrorSuccess);
        QCOMPARE(RegCloseKey(child), ErrorSuccess);
        QCOMPARE(RegCloseKey(parent), ErrorSuccess);
    }

    void systemOrganisationFromEnvironment_data()
    {
        // A null array stands for an unset variable. The two blanks are a set variable, yet they
        // must count as no organisation.
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<QString>("expected");
        QTest::newRow("set") << QByteArray("Tavrolin Works") << "Tavrolin Works";
        QTest::newRow("blank") << QByteArray("  ") << "<absent>";
        QTest::newRow("unset") << QByteArray() << "<absent>";
    }
    void systemOrganisationFromEnvironment()
    {
        QFETCH(QByteArray, env);
        QFETCH(QString, expected);
        const QByteArray saved = qgetenv("ORGANIZATION");
        if (env.isNull())
            qunsetenv("ORGANIZATION");
        else
            qputenv("ORGANIZATION", env);
        QCOMPARE(systemValue(kKey, "RegisteredOrganization"), expected);
        qputenv("ORGANIZATION", saved);
    }

    void systemInfoProgramFromPath_data()
    {
        // Programs in present are written alternately to the first and second folder of PATH. In
        // the second row lshw-gtk lands in the first folder and kinfocenter in the second, yet
        // kinfocenter is expected: the order of preference outranks the order of PATH.
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("notExecutable");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QStringList() << QStringList() << "<absent>";
        QTest::newRow("the preferred of two")
            << QStringList{"lshw-gtk", "kinfocenter"} << QStringList() << "kinfocenter";
        QTest::newRow("the first listed")
            << QStringList{"hardinfo", "gnome-system-monitor"} << QStringList() << "hardinfo";
        QTest::newRow("a file that cannot run is no program")
            << QStringList{"lshw-gtk"} << QStringList{"hardinfo"} << "lshw-gtk";
    }
    void systemInfoProgramFromPath()
    {
        QFETCH(QStringList, present);
        QFETCH(QStringList, notExecutable);
        QFETCH(QString, expected);
        QTemporaryDir a, b;
        // The programs lie in two folders of PATH: the search covers both.
        for (int i = 0; i < present.size(); ++i)
            octest::writeProgram((i % 2 ? b : a).filePath(present[i]));
        for (const QString& n : notExecutable)
            octest::writeProgram(a.filePath(n), "#!/bin/sh\n", false);
        const QByteArray saved = qgetenv("PATH");
        // PATH holds nothing but the two folders, so programs installed on the machine cannot
        // affect the result.
        qputenv("PATH", (a.path() + ":" + b.path()).toLocal8Bit());
        const QString got = systemValue(kMsInfo, "PATH");
        // Put back before any comparison, since a failing QCOMPARE leaves the function at once.
        qputenv("PATH", saved);
        if (expected.startsWith('<')) {
            QCOMPARE(got, expected);
        } else {
            // The same odd and even rule as when writing tells the folder: kinfocenter has index
            // 1, so it is expected in b.
            const int i = present.indexOf(expected);
            QCOMPARE(got, (i % 2 ? b : a).filePath(expected));
        }
    }

    void systemHasNoToolsLocation()
    {
        // Here the key itself does not open; in the next check the key opens and only the value is
        // lacking.
        QCOMPARE(systemValue("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO"),
                 QString("<no key>"));
        QCOMPARE(systemValue(kKey, "ProductName"), QString("<absent>"));
    }
};

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
