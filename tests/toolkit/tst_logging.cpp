// SPDX-License-Identifier: GPL-3.0-or-later
// The failure reasons a user can switch on and send along with a report:
// each names the file and says why, in its own category, and nothing is
// printed unless asked for.
#include "picture.h"
#include "renamefile.h"
#include "settings.h"
#include "settingslocation.h"
#include "testcase.h"
#include "testsupport.h"
#include "thumbcache.h"
#include "toolkitlog.h"
#include "trash.h"
#include <QDir>
#include <QImage>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

struct Logged {
    QString category;
    QString text;
};
// Global because a Qt message handler is a plain function and cannot carry an object of its own.
// Capture empties it on construction, and it keeps its content after a Capture has ended.
QList<Logged> g_logged;

// Keeps the category and the text and drops the severity, so the tests cannot tell a warning from
// a debug message.
void record(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    g_logged.append({QString::fromLatin1(context.category), text});
}

/// Everything the program logs while it runs, instead of printing it.
class Capture {
  public:
    // All captures share g_logged, so only one may live at a time: a second one would wipe what
    // the first has gathered.
    Capture() : m_previous(qInstallMessageHandler(record)) { g_logged.clear(); }
    // Puts the earlier handler back, so that messages are reported as usual again once the capture
    // goes out of scope.
    ~Capture() { qInstallMessageHandler(m_previous); }
    // The texts logged under exactly this category, in the order they came; empty if there were
    // none.
    QStringList texts(const QString& category) const
    {
        QStringList found;
        for (const Logged& l : g_logged)
            if (l.category == category) found.append(l.text);
        return found;
    }

  private:
    QtMessageHandler m_previous;
};

using Failure = std::function<void(const QString& dir)>;

} // namespace

// Lets a Failure be stored as a column of test data. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Failure)

class TestLogging : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void reasonIsLoggedWhenSwitchedOn_data();
    void reasonIsLoggedWhenSwitchedOn();
    void silentByDefault();
    void cleanup();
};

// Filter rules hold for the whole process. Without this the rules set by
// reasonIsLoggedWhenSwitchedOn() would still be in force when silentByDefault() runs.
void TestLogging::cleanup()
{
    QLoggingCategory::setFilterRules(QString());
    octest::TestCase::cleanup();
}

void TestLogging::reasonIsLoggedWhenSwitchedOn_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("said"); // "DIR" stands for the test's folder

    // The functions in this table are only stored here. Each runs later, in
    // reasonIsLoggedWhenSwitchedOn(), with a new and empty folder as `dir`.
    QTest::newRow("missing picture")
        << Failure([](const QString& dir) { oc::LoadPicture(dir + "/gone.jpg"); })
        << "ocellan.picture" << QStringList{"DIR/gone.jpg", "No such file or directory"};
    QTest::newRow("damaged picture") << Failure([](const QString& dir) {
        QImage img(64, 64, QImage::Format_RGB32);
        img.fill(Qt::red);
        // The first 40 bytes of a JPEG end before its pixel data, so the file opens and reads well
        // and only the decoding can fail.
        octest::writeFile(dir + "/cut.jpg", octest::jpegBytes(img).left(40));
        oc::LoadPicture(dir + "/cut.jpg");
    }) << "ocellan.picture" << QStringList{"DIR/cut.jpg", "cannot decode"};
    QTest::newRow("folder named as a picture") << Failure([](const QString& dir) {
        QDir(dir).mkdir("folder.png");
        oc::LoadPicture(dir + "/folder.png");
    }) << "ocellan.picture" << QStringList{"DIR/folder.png", "not a regular file"};
    QTest::newRow("thumbnail folder blocked") << Failure([](const QString& dir) {
        octest::writePicture(dir + "/a.png", 8, 8);
        // A plain file with the folder's name keeps DIR/cache/normal from being made, whatever
        // rights the user running the test has.
        octest::writeFile(dir + "/cache", "a file where the cache's folder should be");
        oc::ThumbCache(dir + "/cache", "ocellan-1.0.0").thumbnail(dir + "/a.png", 80);
    }) << "ocellan.thumbs" << QStringList{"thumbnail cache not used", "DIR/cache/normal"};
    QTest::newRow("no picture for a thumbnail") << Failure([](const QString& dir) {
        octest::writeFile(dir + "/text.png", "no picture");
        // Nothing blocks the cache folder in this row, so the reason logged has to be about the
        // picture itself.
        oc::ThumbCache(dir + "/cache", "ocellan-1.0.0").thumbnail(dir + "/text.png", 80);
    }) << "ocellan.thumbs" << QStringList{"DIR/text.png", "not a picture"};
    QTest::newRow("settings folder blocked")
        << Failure([](const QString&) {
               QDir().mkpath(oc::settingsFolder());
               // This row works in the settings folder and not in the test's own, so it must take
               // its blocking file away again, or later writes for "logtest" would meet it.
               octest::writeFile(oc::settingsFolder() + "/logtest", "a file, not a folder");
               oc::WriteSetting("logtest", "Section", "Key", "value");
               QFile::remove(oc::settingsFolder() + "/logtest");
           })
        << "ocellan.settings"
        << QStringList{"cannot write settings file", oc::settingsFilePath("logtest")};
    QTest::newRow("rename onto a name in use") << Failure([](const QString& dir) {
        octest::writeFile(dir + "/a.txt", "a");
        octest::writeFile(dir + "/b.txt", "b");
        oc::RenameFileNoReplace(dir + "/a.txt", dir + "/b.txt");
    }) << "ocellan.rename" << QStringList{"DIR/a.txt", "DIR/b.txt", "File exists"};
    QTest::newRow("trash a missing file")
        << Failure([](const QString& dir) { oc::trashFile(dir + "/gone.txt", nullptr); })
        << "ocellan.rename" << QStringList{"DIR/gone.txt", "trash"};
}

// Runs one failure with all the program's categories switched on, then looks for each expected
// part in what its category logged. The right text under another category does not count.
void TestLogging::reasonIsLoggedWhenSwitchedOn()
{
    QFETCH(Failure, failure);
    QFETCH(QString, category);
    QFETCH(QStringList, said);
    QLoggingCategory::setFilterRules("ocellan.*=true");
    QTemporaryDir dir;
    QStringList lines;
    {
        // The block ends the capture before the checks start; the lines are copied out first.
        Capture capture;
        failure(dir.path());
        lines = capture.texts(category);
    }
    // Joined, so the expected parts may stand in any order and on different lines.
    const QString all = lines.join('\n');
    // `part` is a copy because replace() changes it in place. "DIR/gone.jpg" turns into the full
    // path, while a part without "DIR" stays as it is.
    for (QString part : said)
        QVERIFY2(all.contains(part.replace("DIR", dir.path())),
                 qPrintable(QString("'%1' not in: %2").arg(part, all)));
}

void TestLogging::silentByDefault()
{
    for (const QLoggingCategory* c : {&oc::lcPicture(), &oc::lcThumbs(), &oc::lcMedia(),
                                      &oc::lcSettings(), &oc::lcRename(), &oc::lcSystem()}) {
        // The prefix matters: a category without it would not be reached by the rule
        // "ocellan.*=true".
        QVERIFY2(QString::fromLatin1(c->categoryName()).startsWith("ocellan."), c->categoryName());
        QVERIFY(!c->isInfoEnabled());
        QVERIFY(!c->isDebugEnabled());
    }
    QTemporaryDir dir;
    Capture capture;
    oc::LoadPicture(dir.path() + "/gone.jpg");
    oc::RenameFileNoReplace(dir.path() + "/gone.txt", dir.path() + "/b.txt");
    // Looks at g_logged itself and not at one category, so a message from anywhere fails the test.
    QVERIFY(g_logged.isEmpty());
}

QTEST_MAIN(TestLogging)
#include "tst_logging.moc"
