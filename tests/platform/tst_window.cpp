// When a window's activate step runs: on becoming the program's active
// window, not on focus coming back to the window that already was.
#include "messagebox.h"
#include "testsupport.h"
#include "window.h"
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {
class Counting : public oc::Window {
public:
    int activations = 0;
    void ActivateStep() override { ++activations; }
};
class First : public Counting {};
class Second : public Counting {};
} // namespace

class TestWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { oc::Windows::setLastWindowGoneHook([] {}); }
    void cleanup()
    {
        oc::Windows::destroyAll();
        oc::Windows::setLastWindowGoneHook({});
    }

    void activateRunsOnEachShowingAndOnSwitchingWindows()
    {
        auto* a = oc::Windows::get<First>();
        auto* b = oc::Windows::get<Second>();
        a->Show();
        QTRY_COMPARE(a->activations, 1);
        a->Hide();
        b->Show();
        QTRY_COMPARE(b->activations, 1);
        b->Hide();
        a->Show();
        QTRY_COMPARE(a->activations, 2);
        // Both shown: moving between them is a change of the active window.
        b->Show();
        QTRY_COMPARE(b->activations, 2);
        a->activateWindow();
        QTRY_COMPARE(a->activations, 3);
    }

    void focusComingBackToTheSameWindowRunsNothing()
    {
        auto* a = oc::Windows::get<First>();
        a->Show();
        QTRY_COMPARE(a->activations, 1);
        // A message box of the program's own takes the focus and gives it back.
        QMessageBox* box = new QMessageBox(QMessageBox::Information, "t", "x");
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
        box->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), box);
        box->close();
        a->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), a);
        QCOMPARE(a->activations, 1);
        // The program losing the focus to another program and getting it back.
        QApplication::setActiveWindow(nullptr);
        QVERIFY(!a->isActiveWindow());
        QApplication::setActiveWindow(a);
        QVERIFY(a->isActiveWindow());
        QCOMPARE(a->activations, 1);
    }
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
