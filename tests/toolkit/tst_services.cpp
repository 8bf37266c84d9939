// SPDX-License-Identifier: GPL-3.0-or-later
// What a test replaces lasts until its end: the next test function finds the
// real services again and no program end recorded.
#include "memoryregistry.h"
#include "messagebox.h"
#include "printform.h"
#include "program.h"
#include "registry.h"
#include "services.h"
#include "testcase.h"
#include "volumes.h"
#include "window.h"
#include <QPrinter>
#include <QtTest>

namespace {
// Counts calls into the replacements. It lives outside the test object's services, so the second
// test can reset it and prove that no replacement is reached any more.
int g_replacedCalls = 0;
class Plain : public oc::Window {};
} // namespace

class TestServices : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    // Qt Test runs these in this order.
    void aTestReplacesEveryPart();
    void theNextFindsTheRealOnes();
};

void TestServices::aTestReplacesEveryPart()
{
    oc::Services& s = oc::services();
    s.volumes = [] {
        ++g_replacedCalls;
        // The marked volume comes last because the check below reads the last entry.
        return QList<oc::Volume>{{"/", ""}, {"/replaced", "R"}};
    };
    s.printer = [] {
        ++g_replacedCalls;
        // A null printer stands for having none, which the caller must pass on as such.
        return std::unique_ptr<QPrinter>();
    };
    auto registry = std::make_shared<octest::MemoryRegistry>();
    // The registry is an object rather than a function, so it adds nothing to the call count;
    // finding this key is what shows it is in use.
    registry->setText(oc::HKeyLocalMachine, "SOFTWARE\\Replaced", "Value", "text");
    s.registry = registry;
    s.messageBox = [](const oc::MessageBoxCall&) {
        ++g_replacedCalls;
        return oc::IdCancel;
    };
    s.endProgram = [](int) { ++g_replacedCalls; };
    s.lastWindowGone = [] { ++g_replacedCalls; };

    QCOMPARE(oc::volumes().last().root, QString("/replaced"));
    QVERIFY(!oc::currentPrinter());
    oc::RegKey key = 0;
    QCOMPARE(
        oc::RegOpenKeyEx(oc::HKeyLocalMachine, "SOFTWARE\\Replaced", 0, oc::KeyQueryValue, &key),
        oc::ErrorSuccess);
    oc::RegCloseKey(key);
    QCOMPARE(oc::MsgBox("asked", oc::MbOkCancel), oc::IdCancel);
    // Unloading the only window loaded here is what triggers the last-window function.
    QVERIFY(oc::Windows::unload(oc::Windows::get<Plain>()));
    oc::EndProgram(0);
    QVERIFY(oc::programEnded());
    // One call each for volumes, printer, message box, last window and program end makes five.
    QCOMPARE(g_replacedCalls, 5);
}

void TestServices::theNextFindsTheRealOnes()
{
    const oc::Services& s = oc::services();
    QVERIFY(!s.volumes);
    QVERIFY(!s.printer);
    QVERIFY(!s.registry);
    QVERIFY(!s.messageBox);
    QVERIFY(!s.endProgram);
    QVERIFY(!s.lastWindowGone);
    QVERIFY(!oc::programEnded());
    g_replacedCalls = 0;
    for (const oc::Volume& v : oc::volumes())
        QVERIFY(v.root != "/replaced");
    oc::RegKey key = 0;
    // This key was set only in the in-memory registry, so finding it here would mean that registry
    // had outlived its test.
    QCOMPARE(
        oc::RegOpenKeyEx(oc::HKeyLocalMachine, "SOFTWARE\\Replaced", 0, oc::KeyQueryValue, &key),
        oc::ErrorFileNotFound);
    QCOMPARE(g_replacedCalls, 0);
}

QTEST_MAIN(TestServices)
#include "tst_services.moc"
