// SPDX-License-Identifier: GPL-3.0-or-later
#include "testcase.h"
#include "testsupport.h"
#include "thumbnaillocation.h"
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// The names under which the desktop's programs look for a thumbnail: only an
// exact match of GLib's URI spelling lets them share the cache with us.
class TestThumbnailLocation : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void uriIsEscapedAsTheDesktopEscapesIt_data();
    void uriIsEscapedAsTheDesktopEscapesIt();
    void relativePathHasNoUri();
    void nameIsTheMd5OfTheUri();
    void folderFollowsTheCacheHome();
};

void TestThumbnailLocation::uriIsEscapedAsTheDesktopEscapesIt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("escaped");
    // Each row gives a file name and its spelling in the URI. Escapes are made for each UTF-8
    // byte, so "ü" becomes the two escapes %C3%BC, and a percent sign must itself become %25 or it
    // would read as the start of an escape.
    QTest::newRow("plain") << "photo.jpg"
                           << "photo.jpg";
    QTest::newRow("blank") << "a b.jpg"
                           << "a%20b.jpg";
    QTest::newRow("unicode") << QString::fromUtf8("ünï.jpg") << "%C3%BCn%C3%AF.jpg";
    QTest::newRow("hash") << "x#1.jpg"
                          << "x%231.jpg";
    QTest::newRow("percent") << "100%.jpg"
                             << "100%25.jpg";
    QTest::newRow("brackets") << "[a].jpg"
                              << "%5Ba%5D.jpg";
    QTest::newRow("semicolon") << "a;b.jpg"
                               << "a%3Bb.jpg";
    // These characters must stay bare: escaping even one would give another URI, hence another MD5
    // name and a thumbnail not shared.
    QTest::newRow("kept as they are") << "a+b=c&d@e,f!'()$*~:.jpg"
                                      << "a+b=c&d@e,f!'()$*~:.jpg";
}

void TestThumbnailLocation::uriIsEscapedAsTheDesktopEscapesIt()
{
    QFETCH(QString, name);
    QFETCH(QString, escaped);
    QTemporaryDir dir;
    const QString path = dir.path() + "/" + name;
    // The file has to exist, because gio is asked about it below.
    octest::writeFile(path, "x");
    const QString uri = oc::fileUri(path);
    // The temporary folder differs from run to run, so only the last part can be compared with a
    // fixed text.
    QVERIFY2(uri.endsWith("/" + escaped), qPrintable(uri));
    QVERIFY(uri.startsWith("file:///"));

    // What the desktop's own tool says of the same file.
    const QString gio = QStandardPaths::findExecutable("gio");
    // The checks above have already run by now; only the comparison with the desktop's tool is
    // skipped.
    if (gio.isEmpty()) QSKIP("gio is not installed");
    QProcess p;
    p.start(gio, {"info", "-a", "standard::name", path});
    QVERIFY(p.waitForFinished(10000));
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    QString reported;
    // The prefix "uri: " is 5 characters long, so mid(5) leaves the bare URI. Without such a line
    // reported stays empty and the comparison fails.
    for (const QString& line : lines)
        if (line.startsWith("uri: ")) reported = line.mid(5);
    QCOMPARE(uri, reported);
}

void TestThumbnailLocation::relativePathHasNoUri()
{
    // A relative path, like an empty one, gives an empty string; it is not completed from the
    // current folder.
    QCOMPARE(oc::fileUri("photos/me.png"), QString());
    QCOMPARE(oc::fileUri(""), QString());
}

void TestThumbnailLocation::nameIsTheMd5OfTheUri()
{
    // The example the shared cache's standard gives.
    QCOMPARE(oc::thumbnailName("file:///home/jens/photos/me.png"),
             QString("c6ee772d9e49320e97ec29a7eb5b1697.png"));
}

void TestThumbnailLocation::folderFollowsTheCacheHome()
{
    QTemporaryDir dir;
    const QByteArray before = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.path()));
    // The variable is read anew at each call: the same process gets one folder while it is set and
    // the default under the home folder once it is unset.
    QCOMPARE(oc::thumbnailFolder(), dir.path() + "/thumbnails");
    qunsetenv("XDG_CACHE_HOME");
    QCOMPARE(oc::thumbnailFolder(), QDir::homePath() + "/.cache/thumbnails");
    // A null value means the variable was not set before, and the qunsetenv above has already
    // restored that state.
    if (!before.isNull()) qputenv("XDG_CACHE_HOME", before);
}

QTEST_GUILESS_MAIN(TestThumbnailLocation)
#include "tst_thumbnaillocation.moc"
