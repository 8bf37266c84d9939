// SPDX-License-Identifier: GPL-3.0-or-later
// The help window as the main window's Contents command opens it: one
// window, navigated anew each time, loaded again after a close, a missing
// page shown as the browser shows it; its Exit and Print entries.
#include "frmbrowser.h"
#include "main.h"
#include "pdfprobe.h"
#include "printform.h"
#include "program.h"
#include "services.h"
#include "testcase.h"
#include "testsupport.h"
#include "webbrowser.h"
#include "windowfixture.h"
#include <QAction>
#include <QFile>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <optional>

using namespace oc;

namespace {
// Builds a help page whose heading is its first text, so the tests can tell which version is shown
// from how the plain text starts. The 200 paragraphs make it taller than the window and longer
// than one printed page; the scrolling and printing tests depend on both.
QByteArray page(const QString& heading)
{
    QString body = "<html><body><h1>" + heading + "</h1>";
    for (int i = 0; i < 200; ++i)
        body += QString("<p>Paragraph %1 of the help.</p>").arg(i);
    return (body + "</body></html>").toUtf8();
}

/// Sends every print job to a PDF file.
void printTo(const QString& pdf)
{
    // The path is captured by value because the factory stays in the services after this function
    // has returned. Each call makes a new printer and hands its ownership to the caller.
    oc::services().printer = [pdf] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return p;
    };
}

/// The help window's browser control, found by its name.
WebBrowser* browser(const frmBrowser* b)
{
    return octest::control<WebBrowser>(b, "WebBrowser1");
}

// Counts over the whole list of loaded windows, hidden ones included, since Windows::find gives
// back a single window and would not reveal a second one.
int loadedHelpWindows()
{
    int n = 0;
    for (Window* w : Windows::loaded())
        if (qobject_cast<frmBrowser*>(w)) ++n;
    return n;
}
} // namespace

class TestFrmBrowser : public octest::TestCase {
    Q_OBJECT
    std::optional<QTemporaryDir> m_dir;
    std::optional<octest::WindowFixture> m_windows;
    // Set afresh by init() for every test and not deleted here.
    Main* m_main = nullptr;

    QString helpPath() const { return m_dir->filePath("Help.htm"); }
    /// Main's "&Contents" entry.
    QAction* mnuCredits() const { return octest::control<QAction>(m_main, "mnuCredits"); }

  private Q_SLOTS:
    void init()
    {
        // The folder is made and named as the program's before the main window starts, because the
        // Contents command looks for Help.htm in the program folder.
        m_dir.emplace();
        setProgramFolder(m_dir->path());
        setProgramTitle("Ocellan");
        m_windows.emplace();
        m_main = Windows::startUp<Main>();
    }
    void cleanup()
    {
        // Undoes init() in reverse, so the windows go while the folder they read from still
        // exists.
        m_windows.reset();
        m_dir.reset();
        TestCase::cleanup();
    }

    void loadedHiddenAtStartWithNoPage()
    {
        frmBrowser* b = Windows::find<frmBrowser>();
        QVERIFY(b);
        QVERIFY(!b->isVisible());
        // Starting the program navigates nowhere; the page is first read when Contents is chosen.
        QVERIFY(browser(b)->source().isEmpty());
        QCOMPARE(b->windowTitle(), QString("Ocellan Help"));
    }

    void contentsTwiceShowsOneWindowNavigatedAnew()
    {
        octest::writeFile(helpPath(), page("Welcome"));
        mnuCredits()->trigger();
        frmBrowser* b = Windows::find<frmBrowser>();
        QVERIFY(b->isVisible());
        QVERIFY(m_main->isVisible()); // it stands beside the main window
        QCOMPARE(browser(b)->source(), QUrl::fromLocalFile(helpPath()));
        QVERIFY(browser(b)->toPlainText().startsWith("Welcome"));

        QScrollBar* bar = browser(b)->verticalScrollBar();
        // Scrolled to the end first, so that the later check for 0 proves that navigating goes
        // back to the top. Were the page too short to scroll, that check would hold for no reason,
        // hence the test for more than 0.
        bar->setValue(bar->maximum());
        QVERIFY(bar->value() > 0);
        // The address stays the same and only the contents change, so "Revised" can appear only if
        // the file is read again.
        octest::writeFile(helpPath(), page("Revised"));
        mnuCredits()->trigger();
        QCOMPARE(Windows::find<frmBrowser>(), b);
        QCOMPARE(loadedHelpWindows(), 1);
        QVERIFY(b->isVisible());
        QVERIFY(browser(b)->toPlainText().startsWith("Revised"));
        QCOMPARE(bar->value(), 0);
        QVERIFY(m_windows->boxes().calls().isEmpty());
    }

    void contentsAfterCloseLoadsItAgain_data()
    {
        QTest::addColumn<bool>("viaExit");
        QTest::newRow("close box") << false;
        QTest::newRow("Exit entry") << true;
    }
    void contentsAfterCloseLoadsItAgain()
    {
        QFETCH(bool, viaExit);
        octest::writeFile(helpPath(), page("Welcome"));
        mnuCredits()->trigger();
        frmBrowser* b = Windows::find<frmBrowser>();
        if (viaExit)
            octest::control<QAction>(b, "mnuExit")->trigger();
        else
            b->close();
        // Both ways unload the window instead of hiding it, so b must not be used after this
        // point; the next Contents has to make another.
        QVERIFY(!Windows::isLoaded<frmBrowser>());
        QVERIFY(Windows::isLoaded<Main>());
        QVERIFY(m_main->isVisible());

        mnuCredits()->trigger();
        frmBrowser* again = Windows::find<frmBrowser>();
        QVERIFY(again);
        QVERIFY(again->isVisible());
        QCOMPARE(loadedHelpWindows(), 1);
        QVERIFY(browser(again)->toPlainText().startsWith("Welcome"));
    }

    void missingHelpPageStillOpensTheWindow()
    {
        // No page has been written at this point, as init() leaves the folder empty.
        mnuCredits()->trigger();
        frmBrowser* b = Windows::find<frmBrowser>();
        QVERIFY(b->isVisible());
        const QString shown = browser(b)->toPlainText();
        QVERIFY2(shown.contains("The page cannot be displayed"), qPrintable(shown));
        QVERIFY(shown.contains(helpPath()));
        QVERIFY(m_windows->boxes().calls().isEmpty()); // only the browser reports it

        // Once the page is there, the next Contents shows it.
        octest::writeFile(helpPath(), page("Welcome"));
        mnuCredits()->trigger();
        QVERIFY(browser(b)->toPlainText().startsWith("Welcome"));
    }

    void printPrintsThePage()
    {
        octest::writeFile(helpPath(), page("Welcome"));
        mnuCredits()->trigger();
        frmBrowser* b = Windows::find<frmBrowser>();
        const QString pdf = m_dir->filePath("out.pdf");
        // Set after the window has opened, so the test passes only if Print asks the services for
        // a printer when it is triggered.
        printTo(pdf);
        octest::control<QAction>(b, "mnuPrint")->trigger();
        // Two hundred paragraphs fill more than the one page the window shows.
        QVERIFY(octest::pdfPageCount(pdf) >= 2);
        QVERIFY(m_windows->boxes().calls().isEmpty());
    }

    void printFailuresAreSilent()
    {
        octest::writeFile(helpPath(), page("Welcome"));
        mnuCredits()->trigger();
        frmBrowser* b = Windows::find<frmBrowser>();
        // The folder does not exist, so the PDF file cannot be created.
        printTo(m_dir->filePath("no/such/folder/out.pdf"));
        octest::control<QAction>(b, "mnuPrint")->trigger();
        QVERIFY(!QFile::exists(m_dir->filePath("no/such/folder/out.pdf")));
        // The second kind of failure: the factory gives back a null pointer. The check for message
        // boxes below covers both attempts.
        oc::services().printer = [] { return std::unique_ptr<QPrinter>(); }; // no printer at all
        octest::control<QAction>(b, "mnuPrint")->trigger();
        QVERIFY(m_windows->boxes().calls().isEmpty());
        QVERIFY(b->isVisible());
    }
};

// The moc output is included after this because the Q_OBJECT class is declared in a source file,
// not in a header.
QTEST_MAIN(TestFrmBrowser)
#include "tst_frmbrowser.moc"
