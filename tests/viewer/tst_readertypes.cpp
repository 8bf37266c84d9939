// SPDX-License-Identifier: GPL-3.0-or-later
// The camera RAW types and JPEG XL are listed by Main's start pattern and
// taken by Add All only where their reader is installed. Each case runs this
// program again as a child whose plugin folder holds the programs' readers
// with or without one of them, as a system without libraw or libjxl would
// have them.
#include "filelist.h"
#include "main.h"
#include "program.h"
#include "showrules.h"
#include "testcase.h"
#include "testsupport.h"
#include "windowfixture.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QStringList kRawTypes = {"DNG", "CR2", "CR3", "NEF", "ARW", "ORF", "RW2", "RAF", "PEF"};
const QStringList kJxlTypes = {"JXL"};
constexpr const char* kChildVariable = "OC_READERTYPES_CHILD";

// The child's answer: the start pattern on the first line, then each name
// Add All is asked about with 1 or 0.
int childMain()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("images");
    octest::writePicture(dir.path() + "/images/Lab.jpg", 16, 16);
    oc::setProgramFolder(dir.path());
    QTextStream out(stdout);
    {
        const octest::WindowFixture windows;
        Main* m = oc::Windows::startUp<Main>();
        out << octest::control<oc::FileList>(m, "File1")->Pattern() << '\n';
    }
    const QStringList names = qEnvironmentVariable(kChildVariable).split(',');
    for (const QString& name : names)
        out << name << ' ' << (showrules::isPlaylistPicture(name) ? 1 : 0) << '\n';
    return 0;
}

} // namespace

class TestReaderTypes : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void listedOnlyWithTheirReader_data();
    void listedOnlyWithTheirReader();
};

void TestReaderTypes::listedOnlyWithTheirReader_data()
{
    QTest::addColumn<bool>("withRaw");
    QTest::addColumn<bool>("withJxl");
    QTest::newRow("with every reader") << true << true;
    QTest::newRow("without the RAW reader") << false << true;
    QTest::newRow("without the JPEG XL reader") << true << false;
}

void TestReaderTypes::listedOnlyWithTheirReader()
{
    QFETCH(bool, withRaw);
    QFETCH(bool, withJxl);
    // The programs' own readers as the build made them, less the one that
    // is to be missing.
    QTemporaryDir plugins;
    QVERIFY(QDir(plugins.path()).mkpath("imageformats"));
    const QDir built(QStringLiteral(OC_PLUGIN_DIR));
    const QStringList readers = built.entryList({"*.so"}, QDir::Files);
    QVERIFY(readers.contains("libocraw.so"));
    QVERIFY(readers.contains("libocheif.so"));
    QVERIFY(readers.contains("libocjxl.so"));
    for (const QString& reader : readers) {
        if (!withRaw && reader == "libocraw.so") continue;
        if (!withJxl && reader == "libocjxl.so") continue;
        QVERIFY(QFile::link(built.filePath(reader), plugins.path() + "/imageformats/" + reader));
    }

    QStringList names = {"a.jpg", "b.heic", "c.Dng"};
    for (const QString& type : kRawTypes + kJxlTypes)
        names << "p." + type.toLower() << "P." + type;
    names << "q.Jxl";
    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_PLUGIN_PATH", plugins.path());
    env.insert("XDG_CONFIG_HOME", config.path());
    env.insert(kChildVariable, names.join(','));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    const QStringList lines =
        QString::fromLocal8Bit(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), names.size() + 1);

    // The pattern: the classic types and HEIC as ever, then JPEG XL and the
    // RAW types in their order, or none of those whose reader is missing.
    const QStringList globs = lines[0].split(';');
    QVERIFY2(globs.contains("*.JPG") && globs.contains("*.HEIC"), qPrintable(lines[0]));
    QStringList rawListed, jxlListed;
    for (const QString& glob : globs) {
        if (kRawTypes.contains(glob.mid(2))) rawListed << glob.mid(2);
        if (kJxlTypes.contains(glob.mid(2))) jxlListed << glob.mid(2);
    }
    QCOMPARE(rawListed, withRaw ? kRawTypes : QStringList());
    QCOMPARE(jxlListed, withJxl ? kJxlTypes : QStringList());
    QVERIFY2(globs.indexOf("*.JXL") < 0 || globs.indexOf("*.JXL") == globs.indexOf("*.AVIF") + 1,
             qPrintable(lines[0]));

    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        const QString suffix = name.mid(2);
        const bool raw = kRawTypes.contains(suffix.toUpper());
        const bool jxl = kJxlTypes.contains(suffix.toUpper());
        const bool oneCase = suffix == suffix.toLower() || suffix == suffix.toUpper();
        const bool expected = oneCase && (!raw || withRaw) && (!jxl || withJxl);
        QCOMPARE(lines[i + 1], QString("%1 %2").arg(name).arg(expected ? 1 : 0));
    }
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kChildVariable)) return childMain();
    TestReaderTypes test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_readertypes.moc"
