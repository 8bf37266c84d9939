// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"
#include "services.h"
#include "testcase.h"
#include "testsupport.h"
#include "twips.h"
#include "window.h"
#include "windowfixture.h"
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QtTest>
#include <optional>

namespace {
// Checks how the toolkit loads, shows, activates and unloads windows, and the borders and sizes
// they take. Small window types write to one shared log as their load, unload and query steps run,
// or count their own activations. The tests bring these windows up through the registry by type,
// act on them, and compare the log and counts with what the registry reports. The log is emptied
// and a new fixture made before each test, so expected entries and counts are those of a single
// test.
QStringList g_log;

class WinB;
class WinA : public oc::Window {
  public:
    void LoadStep() override
    {
        // Logged before WinB is referenced, so WinB's entry, written while this step is still
        // running, comes second.
        g_log << "A load";
        loadB();
    }
    void loadB();
};
class WinB : public oc::Window {
  public:
    void LoadStep() override { g_log << "B load"; }
    void UnloadStep() override { g_log << "B unload"; }
};
// Stands after WinB's definition, so that get sees the complete type.
void WinA::loadB()
{
    oc::Windows::get<WinB>();
} // referenced during the load: loads hidden

/// A window first shown maximised, with a client of the given twips and,
/// when asked, a menu bar.
class Sized : public oc::Window {
  public:
    void setUp(double w, double h, bool menu)
    {
        if (menu) menuBar()->addMenu("&File");
        // The window opens maximised, so the client size set next shows only once showNormal is
        // called.
        setFirstShowMaximized(true);
        setClientSizeTwips(w, h, false);
    }
};

class Refuser : public oc::Window {
  public:
    // While true, each request to unload is turned down; a test clears it to let the window go.
    bool refuse = true;
    // Logs who asked before answering, so a refused request leaves an entry too. Returning true
    // lets the unload go ahead.
    bool QueryUnload(oc::UnloadReason r) override
    {
        g_log << (r == oc::UnloadReason::User ? "refuser asked by user" : "refuser asked by code");
        return !refuse;
    }
};
class HidesItself : public oc::Window {
  public:
    // Hides the window while it is still loading; startUp must respect this and not show it
    // afterwards.
    void LoadStep() override { Hide(); }
};
class Counting : public oc::Window {
  public:
    // A running total that hiding does not reset, so the tests expect 1, then 2, then 3.
    int activations = 0;
    void ActivateStep() override { ++activations; }
};
// Two distinct types are needed because the registry holds windows by type: asking twice for one
// type gives the same window.
class First : public Counting {};
class Second : public Counting {};
} // namespace

class tst_windows : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void init()
    {
        m_windows.emplace();
        g_log.clear();
        oc::Windows::destroyAll();
    }
    void cleanup()
    {
        // The fixture goes first, then the base class's cleanup, which must be called by hand
        // because this slot hides it.
        m_windows.reset();
        TestCase::cleanup();
    }
    void loadedHiddenOnFirstReferenceInLoadOrder();
    void fixedBorderKeepsTheCloseButtonOnly_data();
    void fixedBorderKeepsTheCloseButtonOnly();
    void closeRequestCanBeRefused();
    void lastUnloadEndsProgram();
    void startUpWindowHiddenByItsLoadStep();
    void endProgramHookRecords();
    void activateRunsOnEachShowingAndOnSwitchingWindows();
    void focusComingBackToTheSameWindowRunsNothing();
    void normalStateAfterMaximisedStart_data();
    void normalStateAfterMaximisedStart();

  private:
    std::optional<octest::WindowFixture> m_windows;
};

void tst_windows::loadedHiddenOnFirstReferenceInLoadOrder()
{
    WinA* a = oc::Windows::get<WinA>();
    QCOMPARE(g_log, QStringList({"A load", "B load"}));
    QCOMPARE(oc::Windows::loaded().size(), 2);
    // WinA comes first although its load step had not finished when WinB loaded: the order follows
    // the start of a load, not its end.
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
    // close asks QueryUnload as the user and returns false on a refusal; the unload further down
    // asks the same window as code.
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
    QVERIFY(oc::Windows::unload(oc::Windows::find<WinB>()));
    QCOMPARE(g_log.last(), QString("B unload"));
    // The window left is loaded but was not shown, and that alone is enough to hold back the
    // last-window notice.
    QCOMPARE(m_windows->lastWindowGone(), 0);
    QVERIFY(oc::Windows::unload(r));
    QCOMPARE(m_windows->lastWindowGone(), 1);
    // A window referenced again after its unload is a fresh load.
    oc::Windows::get<WinB>();
    // One load from the start of the test and one from the line above.
    QCOMPARE(g_log.count("B load"), 2);
}

void tst_windows::startUpWindowHiddenByItsLoadStep()
{
    HidesItself* h = oc::Windows::startUp<HidesItself>();
    QVERIFY(!h->isVisible());
    // The counterpart: a window whose load step leaves it alone is shown by startUp, so the hidden
    // result above comes from Hide.
    WinB* b = oc::Windows::startUp<WinB>();
    QVERIFY(b->isVisible());
}

void tst_windows::endProgramHookRecords()
{
    // Notes the call to EndProgram, and the test runs on past that call to read the count.
    octest::EndProgramRecorder end;
    QVERIFY(!end.ended());
    oc::EndProgram(0);
    QVERIFY(end.ended());
    QCOMPARE(end.count(), 1);
}

void tst_windows::activateRunsOnEachShowingAndOnSwitchingWindows()
{
    auto* a = oc::Windows::get<First>();
    auto* b = oc::Windows::get<Second>();
    a->Show();
    // Activation arrives through the event loop, so the count is polled and not read once.
    QTRY_COMPARE(a->activations, 1);
    // Hidden before the other window shows, so that these counts come from showings and not from
    // switching.
    a->Hide();
    b->Show();
    QTRY_COMPARE(b->activations, 1);
    b->Hide();
    a->Show();
    QTRY_COMPARE(a->activations, 2);
    // Both shown: moving between them is a change of the active window.
    b->Show();
    QTRY_COMPARE(b->activations, 2);
    // Still visible from before, so its third activation can come only from the switch.
    a->activateWindow();
    QTRY_COMPARE(a->activations, 3);
}

void tst_windows::focusComingBackToTheSameWindowRunsNothing()
{
    auto* a = oc::Windows::get<First>();
    a->Show();
    QTRY_COMPARE(a->activations, 1);
    // A message box of the program's own takes the focus and gives it back.
    auto* box = new QMessageBox(QMessageBox::Information, "t", "x");
    // The box deletes itself once closed, so its pointer must not be used after close.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // show returns at once, where exec would hold the test in a loop of its own.
    box->show();
    box->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), box);
    box->close();
    a->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), a);
    QCOMPARE(a->activations, 1);
    // The program losing the focus to another program and getting it back.
    QApplication::setActiveWindow(nullptr);
    // setActiveWindow changes Qt's own record of the active window directly, so the result is
    // checked without waiting.
    QVERIFY(!a->isActiveWindow());
    QApplication::setActiveWindow(a);
    QVERIFY(a->isActiveWindow());
    QCOMPARE(a->activations, 1);
}

void tst_windows::normalStateAfterMaximisedStart_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("menu");
    // How many times the window returns to normal; before the second return it is maximised again.
    QTest::addColumn<int>("cycles");
    QTest::newRow("viewer's size, menu bar") << 11880.0 << 8310.0 << true << 1;
    QTest::newRow("small, no menu bar") << 3000.0 << 2000.0 << false << 1;
    QTest::newRow("maximised again and back") << 11880.0 << 8310.0 << true << 2;
}

void tst_windows::normalStateAfterMaximisedStart()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(bool, menu);
    QFETCH(int, cycles);
    auto* w = oc::Windows::get<Sized>();
    w->setUp(width, height, menu);
    w->Show();
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    // The start is as it always was: maximised over the whole screen.
    QTRY_VERIFY_WITH_TIMEOUT(w->windowState() & Qt::WindowMaximized, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(w->frameGeometry(), avail, 5000);
    // The client is measured without the menu bar, so a menu must add to the window's height and
    // not eat into this size.
    const QSize client = oc::twipsSize(width, height);
    for (int i = 0; i < cycles; ++i) {
        if (i > 0) {
            w->showMaximized();
            QTRY_COMPARE_WITH_TIMEOUT(w->frameGeometry(), avail, 5000);
        }
        w->showNormal();
        QTRY_COMPARE_WITH_TIMEOUT(w->client()->size(), client, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(w->frameGeometry().center(), avail.center(), 5000);
        QVERIFY(avail.contains(w->frameGeometry()));
        // Compared whole, not bit by bit, so that no maximised or other state may linger.
        QCOMPARE(w->windowState(), Qt::WindowNoState);
    }
}

void tst_windows::fixedBorderKeepsTheCloseButtonOnly_data()
{
    QTest::addColumn<oc::Window::FixedBorder>("border");
    QTest::addColumn<Qt::WindowType>("type");
    QTest::newRow("single") << oc::Window::FixedBorder::Single << Qt::Window;
    QTest::newRow("dialog") << oc::Window::FixedBorder::Dialog << Qt::Dialog;
}

void tst_windows::fixedBorderKeepsTheCloseButtonOnly()
{
    QFETCH(oc::Window::FixedBorder, border);
    QFETCH(Qt::WindowType, type);
    oc::Window w;
    w.setFixedBorder(border);
    w.setClientSizeTwips(3000, 1500, true);
    w.show();
    const Qt::WindowFlags f = w.windowFlags();
    // The window type is a value within the flags, not a single bit: Qt::Dialog includes the bit
    // of Qt::Window, so only the masked value tells them apart.
    QCOMPARE(f & Qt::WindowType_Mask, type);
    QVERIFY(f & Qt::WindowTitleHint);
    QVERIFY(f & Qt::WindowCloseButtonHint);
    QVERIFY(!(f & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(f & Qt::WindowMaximizeButtonHint));
    // Equal limits are what keep the window from being resized.
    QCOMPARE(w.minimumSize(), w.maximumSize());
}

QTEST_MAIN(tst_windows)
#include "tst_windows.moc"
