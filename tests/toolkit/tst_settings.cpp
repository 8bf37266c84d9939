// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings.h"
#include "testcase.h"
#include "testsupport.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

// Values go through a second process: what one run writes, the next reads.
class TestSettings : public octest::TestCase {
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
    void unparsableFileIsKeptBeforeTheFirstWrite_data();
    void unparsableFileIsKeptBeforeTheFirstWrite();
    void cleanFileIsNotCopied();
    void eachUnparsableVersionGetsItsOwnCopy();
    void handEditedFileIsKeptWhenARewriteWouldChangeIt_data();
    void handEditedFileIsKeptWhenARewriteWouldChangeIt();
    void commandLooksAtTheFileOnceAndWritesAtItsEnd();
    void highestNumberedKey_data();
    void highestNumberedKey();

  private:
    QTemporaryDir m_config;
    QString childWrite(const QString& key, const QString& value);
};

static QString encode(const QString& s)
{
    return QString::fromLatin1(s.toUtf8().toHex());
}
static QString decode(const QString& s)
{
    // A U+FEFF first is part of the value, not a byte-order mark.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return utf8(QByteArray::fromHex(s.toLatin1()));
}

QString TestSettings::childWrite(const QString& key, const QString& value)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {"--write", encode(key), encode(value)});
    if (!p.waitForFinished(20000)) return "timeout";
    return p.exitCode() == 0 ? QString() : QString::fromLocal8Bit(p.readAllStandardError());
}

void TestSettings::roundTripAcrossProcesses_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("commas") << "a,b, c";
    QTest::newRow("leading at") << "@String(x)";
    QTest::newRow("quotes") << "say \"hi\" 'there'";
    QTest::newRow("backslashes") << "C:\\Pictures\\a.jpg";
    QTest::newRow("new lines") << "one\ntwo\r\nthree";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Bäume – 写真 ✓");
    QTest::newRow("blanks around") << "  padded  ";
    QTest::newRow("empty") << "";
    QTest::newRow("ini syntax") << "[section]\nkey=value ; comment #x";
    QTest::newRow("path") << "/home/u/photos/IMG_0001.JPG";
    // U+FEFF where Qt's reader would take it for a byte-order mark.
    QTest::newRow("mark after a backslash") << QString("/p/a\\") + QChar(0xFEFF) + "b.jpg";
    QTest::newRow("mark after a tab") << QString("\t") + QChar(0xFEFF);
    QTest::newRow("mark first") << QChar(0xFEFF) + QString("x");
    QTest::newRow("mark inside") << QString("/p/a") + QChar(0xFEFF) + "b.jpg";
}

void TestSettings::roundTripAcrossProcesses()
{
    QFETCH(QString, value);
    const QString key = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
    QCOMPARE(childWrite(key, value), QString());
    QCOMPARE(oc::ReadSetting("OcTest", "Values", key, "<default>"), value);
    // Each child wrote over a file that earlier children wrote: none of them
    // took it for a hand edit.
    const QFileInfo file(oc::settingsFilePath("OcTest"));
    QCOMPARE(file.dir().entryList({"OcTest.ini.unreadable-*"}), QStringList());
}

void TestSettings::missingKeyGivesDefault()
{
    QCOMPARE(oc::ReadSetting("OcTestNone", "Settings", "nothing", "dflt"), QString("dflt"));
    oc::WriteSetting("OcTestSome", "Settings", "present", "1");
    QCOMPARE(oc::ReadSetting("OcTestSome", "Settings", "absent", "d2"), QString("d2"));
    QCOMPARE(oc::ReadSetting("OcTestSome", "Other", "present", "d3"), QString("d3"));
}

void TestSettings::emptyValueIsStoredNotRemoved()
{
    oc::WriteSetting("OcTestEmpty", "pictures", "1", "/a.jpg");
    oc::WriteSetting("OcTestEmpty", "pictures", "1", "");
    QCOMPARE(oc::ReadSetting("OcTestEmpty", "pictures", "1", "0"), QString(""));
    QFile f(oc::settingsFilePath("OcTestEmpty"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains("1="));
}

void TestSettings::handEditedFileIsKeptBeforeWrite()
{
    const QString path = oc::settingsFilePath("OcTestCorrupt");
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray text = "[pictures]\nHowMany=2\n1=/a.jpg\nthis line is not ini\n2=/b.jpg\n";
    {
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
    QCOMPARE(oc::ReadSetting("OcTestCorrupt", "pictures", "2", "0"), QString("/b.jpg"));
    QCOMPARE(oc::ReadSetting("OcTestCorrupt", "settings", "delay", "5"), QString("3"));
}

void TestSettings::handWrittenCommaValueReadsAsText()
{
    const QString path = oc::settingsFilePath("OcTestComma");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[s]\nk=a,b\n");
    f.close();
    QCOMPARE(oc::ReadSetting("OcTestComma", "s", "k", ""), QString("a,b"));
}

// A file the store cannot parse, as a hand edit leaves it, in a folder of its own.
namespace {

const QString Unparsable = QStringLiteral("OcTestUnparsable");

QString unparsableFile()
{
    return oc::settingsFilePath(Unparsable);
}
QDir unparsableFolder()
{
    return QFileInfo(unparsableFile()).dir();
}

QStringList unparsableCopies()
{
    return unparsableFolder().entryList({"OcTestUnparsable.ini.unreadable-*"}, QDir::Files,
                                        QDir::Name);
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void handEdit(const QByteArray& text)
{
    QDir().mkpath(unparsableFolder().path());
    QDir d = unparsableFolder();
    for (const QString& c : unparsableCopies())
        d.remove(c);
    octest::writeFile(unparsableFile(), text);
}

} // namespace

// QSettings judges an INI file one section at a time, when a key of that
// section is first asked for: wherever the bad line stands, and whatever was
// read before, the first write keeps the file; every line that parsed stays.
void TestSettings::unparsableFileIsKeptBeforeTheFirstWrite_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<bool>("readFirst");
    const QByteArray badInA = "[a]\nx=1\nnot a key at all\ny=2\n[b]\nz=3\n";
    const QByteArray badInB = "[a]\nx=1\ny=2\n[b]\nz=3\nno equals sign here\n";
    QTest::newRow("bad line in the section read, read first") << badInA << true;
    QTest::newRow("bad line in another section, read first") << badInB << true;
    QTest::newRow("bad line, nothing read first") << badInA << false;
}

void TestSettings::unparsableFileIsKeptBeforeTheFirstWrite()
{
    QFETCH(QByteArray, original);
    QFETCH(bool, readFirst);
    handEdit(original);
    if (readFirst) QCOMPARE(oc::ReadSetting(Unparsable, "a", "x"), QString("1"));
    oc::WriteSetting(Unparsable, "c", "new", "4");
    QCOMPARE(unparsableCopies().size(), 1);
    QCOMPARE(contents(unparsableFolder().filePath(unparsableCopies().first())), original);
    QCOMPARE(oc::ReadSetting(Unparsable, "a", "x"), QString("1"));
    QCOMPARE(oc::ReadSetting(Unparsable, "a", "y"), QString("2"));
    QCOMPARE(oc::ReadSetting(Unparsable, "b", "z"), QString("3"));
    QCOMPARE(oc::ReadSetting(Unparsable, "c", "new"), QString("4"));
    // Written over once, the file parses: later writes keep no more copies.
    oc::WriteSetting(Unparsable, "c", "new", "5");
    QCOMPARE(unparsableCopies().size(), 1);
}

void TestSettings::cleanFileIsNotCopied()
{
    handEdit("[a]\nx=1\n");
    oc::WriteSetting(Unparsable, "a", "y", "2");
    QVERIFY(unparsableCopies().isEmpty());
    QCOMPARE(oc::ReadSetting(Unparsable, "a", "x"), QString("1"));
}

// A second hand edit while the program runs gets a copy of its own; the
// first copy stays as it was.
void TestSettings::eachUnparsableVersionGetsItsOwnCopy()
{
    const QByteArray first = "[a]\nx=1\nfirst bad line\n";
    handEdit(first);
    oc::WriteSetting(Unparsable, "a", "y", "2");
    QCOMPARE(unparsableCopies().size(), 1);
    const QByteArray second = "[a]\nx=10\ny=2\nsecond, longer bad line\n";
    octest::writeFile(unparsableFile(), second);
    QCOMPARE(oc::ReadSetting(Unparsable, "a", "x"), QString("10"));
    oc::WriteSetting(Unparsable, "a", "z", "3");
    QList<QByteArray> kept;
    for (const QString& c : unparsableCopies())
        kept.append(contents(unparsableFolder().filePath(c)));
    QCOMPARE(kept.size(), 2);
    QVERIFY(kept.contains(first));
    QVERIFY(kept.contains(second));
    QCOMPARE(oc::ReadSetting(Unparsable, "a", "x"), QString("10"));
    QCOMPARE(oc::ReadSetting(Unparsable, "a", "z"), QString("3"));
}

// Whatever a rewrite would not give back line for line (bytes that are not
// UTF-8, comments, lines QSettings cannot parse or spells differently) is kept
// in a copy before the first write; a file as the program writes it is not.
void TestSettings::handEditedFileIsKeptWhenARewriteWouldChangeIt_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<bool>("kept");
    QTest::newRow("Latin-1 path") << QByteArray("[pictures]\nHowMany=1\n1=/p/caf\xe9.jpg\n")
                                  << true;
    QTest::newRow("comment line ;") << QByteArray("[pictures]\n; holiday\nHowMany=0\n") << true;
    QTest::newRow("comment line #") << QByteArray("# notes\n[a]\nx=1\n") << true;
    QTest::newRow("line without =") << QByteArray("[a]\nx=1\nnot a key\ny=2\n") << true;
    QTest::newRow("blanks around =") << QByteArray("[a]\nx = 1\n") << true;
    QTest::newRow("only a comment") << QByteArray("; nothing yet\n") << true;
    QTest::newRow("plain") << QByteArray("[a]\nx=1\n") << false;
    QTest::newRow("blank lines and CR LF") << QByteArray("\r\n[a]\r\n\r\nx=1\r\n\r\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("sections in one order")
        << QByteArray("[pictures]\nHowMany=0\n[settings]\ndelay=3\n") << false;
    QTest::newRow("sections in the other order")
        << QByteArray("[settings]\ndelay=3\n[pictures]\nHowMany=0\n") << false;
    QTest::newRow("keys in another order") << QByteArray("[a]\ny=2\nx=1\n") << false;
    QTest::newRow("another order and a comment")
        << QByteArray("[pictures]\nHowMany=0\n[settings]\n; mine\ndelay=3\n") << true;
    QTest::newRow("another order and a bad line")
        << QByteArray("[pictures]\nHowMany=0\n[settings]\ndelay=3\nno equals\n") << true;
    QTest::newRow("a key given twice") << QByteArray("[a]\nx=1\nx=2\n") << true;
    // Keys with backslashes outside a section move at every rewrite, one
    // backslash at a time, until none is left.
    QTest::newRow("backslashes in a key without a section")
        << QByteArray("k=v\n\\\"q\\\"=v\n") << true;
    QTest::newRow("sectionless keys with backslashes, as found")
        << QByteArray("[]s\re=2\n1\\65=a\\nb\n48=a\nk=v\r\nze=2\n1\xae\\k\x1d\0`\xe0\0"
                      "0\xfb\xfb\xfb\xc7\xbc\n\n\\\"q\\\"=v\r\nze=2\n1\\65=a\\nb\n48=a\xde\xec"
                      "2\\k=b\n",
                      86)
        << true;
    // Written back, the key becomes one that a later read cannot parse.
    QTest::newRow("a key ending in a slash") << QByteArray("[s]\n3/=\"a,b\"\nk=v\n") << true;
    // Qt writes a key ending in a backslash in a form it cannot read back.
    QTest::newRow("a section name with a backslash, as found")
        << QByteArray("\nk=v\r\n[s\\k=a\n2]\nsize[s]\r\n=[s]\r\nk=v2\n1k=v\r\\k=a\n\r\n2\\k=b\n\n")
        << true;
    // A key of "[]" behind a run of backslashes, one fewer at each rewrite.
    QTest::newRow("a long run of backslashes in a key, as found")
        << QByteArray("[]s\r") + QByteArray(77, '\\') +
               QByteArray("\n\xff\xff\xff\xff\xff\xff)=v\xf9\0\0\x1c=\\02\n1\\k=a\"\n2\\k=b\n", 32)
        << true;
    // A file this store wrote, with the values a playlist holds.
    oc::WriteSetting("OcTestOwn", "pictures", "HowMany", "2");
    oc::WriteSetting("OcTestOwn", "pictures", "1", QString::fromUtf8("/p/café, 写真.jpg"));
    oc::WriteSetting("OcTestOwn", "pictures", "2", "");
    oc::WriteSetting("OcTestOwn", "settings", "delay", "5");
    QTest::newRow("as the program writes it")
        << contents(oc::settingsFilePath("OcTestOwn")) << false;
}

void TestSettings::handEditedFileIsKeptWhenARewriteWouldChangeIt()
{
    QFETCH(QByteArray, original);
    QFETCH(bool, kept);
    handEdit(original);
    oc::WriteSetting(Unparsable, "c", "new", "4");
    QCOMPARE(unparsableCopies().size(), kept ? 1 : 0);
    if (kept) QCOMPARE(contents(unparsableFolder().filePath(unparsableCopies().first())), original);
    QCOMPARE(oc::ReadSetting(Unparsable, "c", "new"), QString("4"));
    // The file is now as the program writes it: no further copy, in this
    // run nor in the next, which judges the file afresh.
    oc::WriteSetting(Unparsable, "c", "new", "5");
    QCOMPARE(unparsableCopies().size(), kept ? 1 : 0);
    QFile file(unparsableFile());
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                             QFileDevice::FileModificationTime));
    file.close();
    oc::WriteSetting(Unparsable, "c", "new", "6");
    QCOMPARE(unparsableCopies().size(), kept ? 1 : 0);
    QCOMPARE(oc::ReadSetting(Unparsable, "c", "new"), QString("6"));
}

// Within a command the store looks at its file once and writes it once, at
// the end of the outermost command.
void TestSettings::commandLooksAtTheFileOnceAndWritesAtItsEnd()
{
    handEdit("[s]\nk=1\n");
    const QString file = unparsableFile();
    {
        const oc::SettingsCommand command;
        QCOMPARE(oc::ReadSetting(Unparsable, "s", "k"), QString("1"));
        octest::writeFile(file, "[s]\nk=22\n");
        QCOMPARE(oc::ReadSetting(Unparsable, "s", "k"), QString("1"));
    }
    QCOMPARE(oc::ReadSetting(Unparsable, "s", "k"), QString("22"));
    {
        const oc::SettingsCommand command;
        oc::WriteSetting(Unparsable, "s", "a", "x");
        {
            const oc::SettingsCommand inner;
            oc::WriteSetting(Unparsable, "s", "b", "y");
        }
        QCOMPARE(contents(file), QByteArray("[s]\nk=22\n"));
    }
    const QByteArray written = contents(file);
    QVERIFY(written.contains("a=x") && written.contains("b=y") && written.contains("k=22"));
    // Outside a command a write is on disk when the call returns.
    oc::WriteSetting(Unparsable, "s", "c", "z");
    QVERIFY(contents(file).contains("c=z"));
}

void TestSettings::highestNumberedKey_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("highest");
    QTest::newRow("none") << QByteArray("[pictures]\nHowMany=3\n") << qint64(0);
    QTest::newRow("gaps") << QByteArray("[pictures]\nHowMany=9\n1=a\n7=b\n3=c\n") << qint64(7);
    QTest::newRow("not entry keys")
        << QByteArray("[pictures]\n2=a\n010=b\n-5=c\n4x=d\n%20%39=e\n") << qint64(2);
    QTest::newRow("other section") << QByteArray("[pictures]\n2=a\n[settings]\n8=b\n") << qint64(2);
    QTest::newRow("large") << QByteArray("[pictures]\n2147483648=a\n") << qint64(2147483648);
}

void TestSettings::highestNumberedKey()
{
    QFETCH(QByteArray, file);
    QFETCH(qint64, highest);
    handEdit(file);
    QCOMPARE(oc::HighestNumberedKey(Unparsable, "pictures"), highest);
}

int main(int argc, char** argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--write") {
        QCoreApplication app(argc, argv);
        oc::WriteSetting("OcTest", "Values", decode(argv[2]), decode(argv[3]));
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestSettings t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_settings.moc"
