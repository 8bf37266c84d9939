/*
 * Checks that text written with oc::WriteSetting comes back unchanged from oc::ReadSetting, also
 * when another process wrote it. For that the test program starts itself again with --write:
 * childWrite passes key and value as hex, and main decodes them, stores them and exits without
 * running a test. initTestCase first points the settings folder at a temporary one, which both
 * processes then use. The tests take program names of their own, so their files stay apart.
 */
#include "settings.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Values go through a second process: what one run writes, the next reads.
class tst_settings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A settings folder of this run alone; the child processes inherit it.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit()); }
    void roundTripAcrossProcesses_data();
    void roundTripAcrossProcesses();
    void missingKeyGivesDefault();
    void emptyValueIsStoredNotRemoved();
    void handEditedFileIsKeptBeforeWrite();
    void handWrittenCommaValueReadsAsText();

private:
    QTemporaryDir m_config;
    // Returns an empty string on success, otherwise the child's error output or the word timeout.
    QString childWrite(const QString& key, const QString& value);
};

// Hex keeps line breaks, quotes and non-ASCII text intact on the command line whatever the locale:
// a,b travels as 612c62.
static QString encode(const QString& s) { return QString::fromLatin1(s.toUtf8().toHex()); }
static QString decode(const QString& s) { return QString::fromUtf8(QByteArray::fromHex(s.toLatin1())); }

QString tst_settings::childWrite(const QString& key, const QString& value)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {"--write", encode(key), encode(value)});
    if (!p.waitForFinished(20000)) return "timeout";
    return p.exitCode() == 0 ? QString() : QString::fromLocal8Bit(p.readAllStandardError());
}

void tst_settings::roundTripAcrossProcesses_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("commas") << "a,b, c";
    // QSettings marks typed values in ini files with a leading @, so plain text that starts with
    // one needs escaping to come back as text.
    QTest::newRow("leading at") << "@String(x)";
    QTest::newRow("quotes") << "say \"hi\" 'there'";
    QTest::newRow("backslashes") << "C:\\Pictures\\a.jpg";
    QTest::newRow("new lines") << "one\ntwo\r\nthree";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Bäume – 写真 ✓");
    QTest::newRow("blanks around") << "  padded  ";
    QTest::newRow("empty") << "";
    QTest::newRow("ini syntax") << "[section]\nkey=value ; comment #x";
    QTest::newRow("path") << "/home/u/photos/IMG_0001.JPG";
}

void tst_settings::roundTripAcrossProcesses()
{
    QFETCH(QString, value);
    // The row name is the key, with blanks replaced: leading at becomes leading_at, so rows don't
    // overwrite one another.
    const QString key = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
    QCOMPARE(childWrite(key, value), QString());
    // No row's value equals the default given here, so a lost value can't pass for a stored one,
    // even in the empty row.
    QCOMPARE(oc::ReadSetting("OcTest", "Values", key, "<default>"), value);
}

void tst_settings::missingKeyGivesDefault()
{
    QCOMPARE(oc::ReadSetting("OcTestNone", "Settings", "nothing", "dflt"), QString("dflt"));
    oc::WriteSetting("OcTestSome", "Settings", "present", "1");
    QCOMPARE(oc::ReadSetting("OcTestSome", "Settings", "absent", "d2"), QString("d2"));
    QCOMPARE(oc::ReadSetting("OcTestSome", "Other", "present", "d3"), QString("d3"));
}

void tst_settings::emptyValueIsStoredNotRemoved()
{
    oc::WriteSetting("OcTestEmpty", "pictures", "1", "/a.jpg");
    oc::WriteSetting("OcTestEmpty", "pictures", "1", "");
    QCOMPARE(oc::ReadSetting("OcTestEmpty", "pictures", "1", "0"), QString(""));
    QFile f(oc::settingsFilePath("OcTestEmpty"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains("1="));
}

void tst_settings::handEditedFileIsKeptBeforeWrite()
{
    const QString path = oc::settingsFilePath("OcTestCorrupt");
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray text = "[pictures]\nHowMany=2\n1=/a.jpg\nthis line is not ini\n2=/b.jpg\n";
    {
        // The inner block closes the file, so the text is flushed before ReadSetting opens it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QCOMPARE(oc::ReadSetting("OcTestCorrupt", "pictures", "HowMany", "0"), QString("2"));
    oc::WriteSetting("OcTestCorrupt", "settings", "delay", "3");
    const QStringList copies =
        QDir(QFileInfo(path).absolutePath()).entryList({"OcTestCorrupt.ini.unreadable-*"});
    QCOMPARE(copies.size(), 1);
    QFile copy(QFileInfo(path).absolutePath() + "/" + copies.first());
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), text);
    // Entry 2 stood after the bad line and must survive the rewrite that storing delay causes.
    QCOMPARE(oc::ReadSetting("OcTestCorrupt", "pictures", "2", "0"), QString("/b.jpg"));
    QCOMPARE(oc::ReadSetting("OcTestCorrupt", "settings", "delay", "5"), QString("3"));
}

void tst_settings::handWrittenCommaValueReadsAsText()
{
    const QString path = oc::settingsFilePath("OcTestComma");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // QSettings reads an unquoted value with a comma as a list of strings, so ReadSetting has to
    // join a and b again into a,b.
    f.write("[s]\nk=a,b\n");
    f.close();
    QCOMPARE(oc::ReadSetting("OcTestComma", "s", "k", ""), QString("a,b"));
}

int main(int argc, char** argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--write") {
        QCoreApplication app(argc, argv);
        oc::WriteSetting("OcTest", "Values", decode(argv[2]), decode(argv[3]));
        return 0;
    }
    QCoreApplication app(argc, argv);
    tst_settings t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_settings.moc"
