// SPDX-License-Identifier: GPL-3.0-or-later
// The browser control: a page read afresh on each navigation and shown from
// its top, local links followed inside it, and an unreadable page shown as
// the browser's own "cannot be displayed" page; a screen reader hears the
// view named by the page's title.
#include "testcase.h"
#include "testsupport.h"
#include "webbrowser.h"
#include <QAccessible>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Drives a browser control through Navigate or key presses and reads the outcome back from its
// text, address, scroll bar or accessible name. Tests that need pages write them to a temporary
// folder of their own, and each makes a new browser, so nothing carries over between them. The
// checks follow a navigation directly, without waiting for events, so they rely on the page being
// loaded by the time the call returns.
class TestWebBrowser : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void navigateReadsAfreshFromTheTop()
    {
        QTemporaryDir dir;
        const QString page = dir.filePath("Help.htm");
        // Kept without its closing tags so that the paragraphs can be added and the text used
        // again for the second version.
        QString body = "<html><body><h1>First</h1>";
        // 300 paragraphs are far more than a view 200 pixels high can show, so there is something
        // to scroll.
        for (int i = 0; i < 300; ++i)
            body += QString("<p>line %1</p>").arg(i);
        octest::writeFile(page, (body + "</body></html>").toUtf8());

        oc::WebBrowser b;
        b.resize(300, 200);
        b.show();
        b.Navigate(page);
        QVERIFY(b.toPlainText().startsWith("First"));
        QCOMPARE(b.source(), QUrl::fromLocalFile(page));
        // Scrolled to the end first, so that the 0 checked last can only come from the second
        // navigation.
        b.verticalScrollBar()->setValue(b.verticalScrollBar()->maximum());
        // If the page fitted the view, the value would be 0 here already and the last check would
        // prove nothing.
        QVERIFY(b.verticalScrollBar()->value() > 0);

        // Same path, new heading. The address does not change, so a browser that ignored a
        // repeated navigation or kept the old text would fail below.
        octest::writeFile(page, body.replace("First", "Second").toUtf8());
        b.Navigate(page);
        QVERIFY(b.toPlainText().startsWith("Second"));
        QCOMPARE(b.verticalScrollBar()->value(), 0);
    }

    void unreadablePagesShowTheBrowsersOwnPage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing file") << "Nothing.htm";
        // This path exists but cannot be read as a page, unlike the one in the row above.
        QTest::newRow("a folder") << "folder";
    }
    void unreadablePagesShowTheBrowsersOwnPage()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("folder");
        oc::WebBrowser b;
        b.Navigate(dir.filePath(name));
        QVERIFY2(b.toPlainText().contains("The page cannot be displayed"),
                 qPrintable(b.toPlainText()));
        // The browser's own page also gives the full path that could not be shown.
        QVERIFY(b.toPlainText().contains(dir.filePath(name)));
    }

    void linksAreFollowedInside()
    {
        QTemporaryDir dir;
        octest::writeFile(dir.filePath("a.htm"),
                          "<a href=\"b.htm\">to b</a> <a href=\"gone.htm\">gone</a>");
        octest::writeFile(dir.filePath("b.htm"), "<p>Page B</p>");
        oc::WebBrowser b;
        b.show();
        b.setFocus();
        b.Navigate(dir.filePath("a.htm"));
        // A user moves to a link with Tab and follows it with Enter.
        QTest::keyClick(&b, Qt::Key_Tab);
        // The first Tab selects the first link, to b.htm. Its relative address is resolved against
        // the folder of a.htm.
        QTest::keyClick(&b, Qt::Key_Return);
        QCOMPARE(b.toPlainText(), QString("Page B"));
        QCOMPARE(b.LocationURL(), QUrl::fromLocalFile(dir.filePath("b.htm")).toString());
        // Loading a.htm again starts the selection afresh, so two Tabs reach the second link, to
        // gone.htm.
        b.Navigate(dir.filePath("a.htm"));
        QTest::keyClick(&b, Qt::Key_Tab);
        QTest::keyClick(&b, Qt::Key_Tab);
        QTest::keyClick(&b, Qt::Key_Return);
        // A broken link that is followed ends on the same kind of page as a failed Navigate,
        // naming the missing file.
        QVERIFY2(b.toPlainText().contains(dir.filePath("gone.htm")), qPrintable(b.toPlainText()));
    }

    void theViewIsNamedByItsPage_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("name");
        // The title has two spaces and the name one: runs of white space are reduced to a single
        // space.
        QTest::newRow("a page with a title")
            << QByteArray("<html><head><title>Ocellan  Help</title></head><body>x</body></html>")
            << "Ocellan Help";
        // Without a title the view gets a fixed name; the text of the page is not used for it.
        QTest::newRow("a page without one") << QByteArray("<p>no title</p>") << "Page";
        // Empty bytes mean that no file is written, so the name comes from the browser's own page.
        QTest::newRow("a page that cannot be read") << QByteArray() << "Cannot find the page";
    }
    void theViewIsNamedByItsPage()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString file = dir.filePath("page.htm");
        if (!page.isEmpty()) octest::writeFile(file, page);
        oc::WebBrowser b;
        b.show();
        b.Navigate(file);
        // Qt makes the interface on request and keeps it, so it is not deleted here. It can be
        // null, hence the check before use.
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&b);
        QVERIFY(view);
        QCOMPARE(view->text(QAccessible::Name), name);
    }

    void aLinkFollowedRenamesTheView()
    {
        QTemporaryDir dir;
        octest::writeFile(dir.filePath("a.htm"),
                          "<html><head><title>Contents</title></head><a href=\"b.htm\">b</a>");
        octest::writeFile(dir.filePath("b.htm"),
                          "<html><head><title>File menu</title></head><p>B</p>");
        oc::WebBrowser b;
        b.show();
        b.setFocus();
        b.Navigate(dir.filePath("a.htm"));
        // Fetched once and asked again after each navigation, so the name must follow the page and
        // not be fixed when the interface is made.
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&b);
        QCOMPARE(view->text(QAccessible::Name), QString("Contents"));
        QTest::keyClick(&b, Qt::Key_Tab);
        QTest::keyClick(&b, Qt::Key_Return);
        QCOMPARE(b.toPlainText(), QString("B"));
        QCOMPARE(view->text(QAccessible::Name), QString("File menu"));
        // The same page read again after it changed on disk.
        octest::writeFile(dir.filePath("b.htm"),
                          "<html><head><title>Shortcut keys</title></head><p>B</p>");
        // The view is on b.htm already, so only reading the file again can bring the new title.
        b.Navigate(dir.filePath("b.htm"));
        QCOMPARE(view->text(QAccessible::Name), QString("Shortcut keys"));
    }

    void aPageInTheRootFolderIsAFileNotAHost()
    {
        // The program folder "/" joined with "/Help.htm" gives "//Help.htm".
        oc::WebBrowser b;
        // The process number makes it unlikely that the root folder holds a file of this name.
        b.Navigate("//Nothing-here-" + QString::number(QCoreApplication::applicationPid()) +
                   ".htm");
        // Read as a URL, text after two slashes is a host name. The address must be a local file
        // with an empty host instead.
        QVERIFY(b.source().isLocalFile());
        QCOMPARE(b.source().host(), QString());
        QVERIFY(b.toPlainText().contains("The page cannot be displayed"));
    }
};

QTEST_MAIN(TestWebBrowser)
#include "tst_webbrowser.moc"
