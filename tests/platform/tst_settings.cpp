// The settings store: a file it cannot parse (edited by hand) is kept as it
// was beside it before the store writes over it, since the rewrite drops the
// lines it could not parse.
#include "settings.h"
#include "testsupport.h"
#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

const QString App = QStringLiteral("SettingsTest");

QString file()
{
    return oc::settingsFilePath(App);
}
QDir folder()
{
    return QFileInfo(file()).dir();
}

QStringList copies()
{
    return folder().entryList({"SettingsTest.ini.unreadable-*"}, QDir::Files, QDir::Name);
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void handEdit(const QByteArray& text)
{
    QDir().mkpath(folder().path());
    octest::writeFile(file(), text);
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init()
    {
        QDir d = folder();
        for (const QString& c : copies())
            d.remove(c);
        QFile::remove(file());
    }

    void valuesRoundTrip()
    {
        QCOMPARE(oc::ReadSetting(App, "s", "k", "dflt"), QString("dflt"));
        oc::WriteSetting(App, "s", "k", "a, b");
        oc::WriteSetting(App, "s", "empty", "");
        oc::WriteSetting(App, "s/with slash", "k/2", "v");
        QCOMPARE(oc::ReadSetting(App, "s", "k", "dflt"), QString("a, b"));
        QCOMPARE(oc::ReadSetting(App, "s", "empty", "dflt"), QString(""));
        QCOMPARE(oc::ReadSetting(App, "s/with slash", "k/2", "dflt"), QString("v"));
        QVERIFY(copies().isEmpty());
    }

    // Wherever the bad line stands, and whatever was read before, the first
    // write keeps the file; the lines that did parse are all still there.
    void unparsableFileIsKeptBeforeTheFirstWrite_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<bool>("readFirst");
        const QByteArray badInA = "[a]\nx=1\nnot a key at all\ny=2\n[b]\nz=3\n";
        const QByteArray badInB = "[a]\nx=1\ny=2\n[b]\nz=3\nno equals sign here\n";
        QTest::newRow("bad line in the section read, read first") << badInA << true;
        QTest::newRow("bad line in another section, read first") << badInB << true;
        QTest::newRow("bad line, nothing read first") << badInA << false;
    }
    void unparsableFileIsKeptBeforeTheFirstWrite()
    {
        QFETCH(QByteArray, original);
        QFETCH(bool, readFirst);
        handEdit(original);
        if (readFirst) QCOMPARE(oc::ReadSetting(App, "a", "x"), QString("1"));
        oc::WriteSetting(App, "c", "new", "4");
        QCOMPARE(copies().size(), 1);
        QCOMPARE(contents(folder().filePath(copies().first())), original);
        QCOMPARE(oc::ReadSetting(App, "a", "x"), QString("1"));
        QCOMPARE(oc::ReadSetting(App, "a", "y"), QString("2"));
        QCOMPARE(oc::ReadSetting(App, "b", "z"), QString("3"));
        QCOMPARE(oc::ReadSetting(App, "c", "new"), QString("4"));
        // Written over once, the file parses: later writes keep no more copies.
        oc::WriteSetting(App, "c", "new", "5");
        QCOMPARE(copies().size(), 1);
    }

    void cleanFileIsNotCopied()
    {
        handEdit("[a]\nx=1\n");
        oc::WriteSetting(App, "a", "y", "2");
        QVERIFY(copies().isEmpty());
        QCOMPARE(oc::ReadSetting(App, "a", "x"), QString("1"));
    }

    // A second hand edit while the program runs gets a copy of its own; the
    // first copy stays as it was.
    void eachUnparsableVersionGetsItsOwnCopy()
    {
        const QByteArray first = "[a]\nx=1\nfirst bad line\n";
        handEdit(first);
        oc::WriteSetting(App, "a", "y", "2");
        QCOMPARE(copies().size(), 1);
        const QByteArray second = "[a]\nx=10\ny=2\nsecond, longer bad line\n";
        handEdit(second);
        QCOMPARE(oc::ReadSetting(App, "a", "x"), QString("10"));
        oc::WriteSetting(App, "a", "z", "3");
        const QStringList all = copies();
        QCOMPARE(all.size(), 2);
        QList<QByteArray> kept;
        for (const QString& c : all)
            kept.append(contents(folder().filePath(c)));
        QVERIFY(kept.contains(first));
        QVERIFY(kept.contains(second));
        QCOMPARE(oc::ReadSetting(App, "a", "x"), QString("10"));
        QCOMPARE(oc::ReadSetting(App, "a", "z"), QString("3"));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
