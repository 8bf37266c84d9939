/*
 * Checks how oc::Windows loads, shows, refuses to close and unloads windows. The small window
 * classes append lines to the shared g_log in their steps, and the tests compare that list to see
 * which steps ran and in which order. Before each test, init empties the log and sets a hook that
 * counts in m_lastGone how often the last window went.
 */
#include "program.h"
#include "testsupport.h"
#include "window.h"
#include <QCloseEvent>
#include <QtTest>

namespace {
QStringList g_log;

class WinB;
class WinA : public oc::Window {
public:
    void LoadStep() override
    {
        g_log << "A load";
        loadB();
    }
    // Defined after WinB, because get<WinB> needs the complete class.
    void loadB();
};
class WinB : public oc::Window {
public:
    void LoadStep() override { g_log << "B load"; }
    void UnloadStep() override { g_log << "B unload"; }
};
void WinA::loadB() { oc::Windows::get<WinB>(); } // referenced during the load: loads hidden

class Refuser : public oc::Window {
public:
    bool refuse = true;
    // Returning false keeps the window loaded; the reason tells close() apart from an unload by
    // code.
    bool QueryUnload(oc::UnloadReason r) override
    {
        g_log << (r == oc::UnloadReason::User ? "refuser asked by user" : "refuser asked by code");
        return !refuse;
    }
};
class HidesItself : public oc::Window {
public:
    void LoadStep() override { Hide(); }
};
} // namespace

class tst_windows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        g_log.clear();
        // Leftover windows go before the count is reset and the new hook is set, so their end
        // isn't counted.
        oc::Windows::destroyAll();
        m_lastGone = 0;
        oc::Windows::setLastWindowGoneHook([this] { ++m_lastGone; });
    }
    void cleanup() { oc::Windows::destroyAll(); }
    void loadedHiddenOnFirstReferenceInLoadOrder();
    void closeRequestCanBeRefused();
    void lastUnloadEndsProgram();
    void startUpWindowHiddenByItsLoadStep();
    void endProgramHookRecords();

private:
    int m_lastGone = 0;
};

void tst_windows::loadedHiddenOnFirstReferenceInLoadOrder()
{
    WinA* a = oc::Windows::get<WinA>();
    QCOMPARE(g_log, QStringList({"A load", "B load"}));
    QCOMPARE(oc::Windows::loaded().size(), 2);
    // A comes first although B's load step runs inside A's.
    QCOMPARE(oc::Windows::loaded().at(0), a);
    QVERIFY(!a->isVisible());
    QVERIFY(!oc::Windows::find<WinB>()->isVisible());
    QCOMPARE(oc::Windows::get<WinA>(), a); // no second load step
    QCOMPARE(g_log.size(), 2);
}

void tst_windows::closeRequestCanBeRefused()
{
    Refuser* r = oc::Windows::get<Refuser>();
    r->Show();
    QVERIFY(!r->close());
    QVERIFY(oc::Windows::isLoaded<Refuser>());
    QVERIFY(r->isVisible());
    QVERIFY(!oc::Windows::unload(r));
    QCOMPARE(g_log, QStringList({"refuser asked by user", "refuser asked by code"}));
    r->refuse = false;
    QVERIFY(oc::Windows::unload(r));
    QVERIFY(!oc::Windows::isLoaded<Refuser>());
}

void tst_windows::lastUnloadEndsProgram()
{
    oc::Windows::get<WinB>();
    Refuser* r = oc::Windows::get<Refuser>();
    r->refuse = false;
    // The Refuser is still loaded, so the hook stays silent here and runs once the second window
    // goes.
    QVERIFY(oc::Windows::unload(oc::Windows::find<WinB>()));
    QCOMPARE(g_log.last(), QString("B unload"));
    QCOMPARE(m_lastGone, 0);
    QVERIFY(oc::Windows::unload(r));
    QCOMPARE(m_lastGone, 1);
    // A window referenced again after its unload is a fresh load.
    oc::Windows::get<WinB>();
    QCOMPARE(g_log.count("B load"), 2);
}

void tst_windows::startUpWindowHiddenByItsLoadStep()
{
    // startUp shows the window it loads, as WinB proves below, but a Hide() during LoadStep wins.
    HidesItself* h = oc::Windows::startUp<HidesItself>();
    QVERIFY(!h->isVisible());
    WinB* b = oc::Windows::startUp<WinB>();
    QVERIFY(b->isVisible());
}

void tst_windows::endProgramHookRecords()
{
    octest::EndProgramRecorder end;
    QVERIFY(!end.ended());
    // The recorder stands in for the real ending, so EndProgram returns and the checks below can
    // run.
    oc::EndProgram(0);
    QVERIFY(end.ended());
    QCOMPARE(end.count(), 1);
}

QTEST_MAIN(tst_windows)
#include "tst_windows.moc"
