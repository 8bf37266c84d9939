// SPDX-License-Identifier: GPL-3.0-or-later
// Carrying out a batch whose new names are names its own files give up:
// chains, swaps and cycles in a real folder, and a run whose folder changes
// under it, which must leave every file under one of its own names.
#include "program.h"
#include "renamebatch.h"
#include "testcase.h"
#include "testsupport.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using renamer::Move;

namespace {

/// The folder as "name=content" lines, sorted by name.
QStringList folderState(const QString& folder)
{
    QStringList out;
    for (const QString& f : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        QFile file(folder + "/" + f);
        if (!file.open(QIODevice::ReadOnly)) return {"<unreadable " + f + ">"};
        out.append(f + "=" + QString::fromUtf8(file.readAll()));
    }
    return out;
}

/// "a>b" pairs, each with a temporary name of its own.
std::vector<Move> moves(const QStringList& pairs)
{
    std::vector<Move> out;
    for (const QString& p : pairs) {
        const QString from = p.section('>', 0, 0), to = p.section('>', 1, 1);
        out.push_back(Move{from, to, ".tmp-" + QString::number(out.size()), from});
    }
    return out;
}

} // namespace

class TestRenameBatch : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void movesReuseTheirOwnNames_data();
    void movesReuseTheirOwnNames();
    void aRunWhoseFolderChangesLeavesNoTemporaryName_data();
    void aRunWhoseFolderChangesLeavesNoTemporaryName();
};

void TestRenameBatch::movesReuseTheirOwnNames_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("pairs");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("temps"); ///< how many files had to step aside

    QTest::newRow("chain") << QStringList{"a", "b", "c"} << QStringList{"a>b", "b>c", "c>d"}
                           << QStringList{"b=a", "c=b", "d=c"} << 0;
    QTest::newRow("swap") << QStringList{"a", "b"} << QStringList{"a>b", "b>a"}
                          << QStringList{"a=b", "b=a"} << 1;
    QTest::newRow("three-name cycle")
        << QStringList{"a", "b", "c"} << QStringList{"a>b", "b>c", "c>a"}
        << QStringList{"a=c", "b=a", "c=b"} << 1;
    QTest::newRow("cycle listed backwards")
        << QStringList{"a", "b", "c"} << QStringList{"c>b", "b>a", "a>c"}
        << QStringList{"a=b", "b=c", "c=a"} << 1;
    QTest::newRow("two cycles, a chain, an own name")
        << QStringList{"a", "b", "c", "d", "e", "f", "g", "k"}
        << QStringList{"a>b", "b>a", "c>d", "d>e", "e>c", "f>g", "g>h", "k>k"}
        << QStringList{"a=b", "b=a", "c=e", "d=c", "e=d", "g=f", "h=g", "k=k"} << 2;
    QTest::newRow("chain listed from its start")
        << QStringList{"a", "b", "c"} << QStringList{"c>a", "a>b", "b>a2"}
        << QStringList{"a=c", "a2=b", "b=a"} << 0;
}

void TestRenameBatch::movesReuseTheirOwnNames()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, pairs);
    QFETCH(QStringList, after);
    QFETCH(int, temps);
    QTemporaryDir dir;
    for (const QString& f : files)
        octest::writeFile(dir.filePath(f), f.toUtf8());
    int tempsSeen = -1;
    const renamer::RunResult r = renamer::RunMoves(dir.path(), moves(pairs), [&] {
        tempsSeen = int(QDir(dir.path()).entryList({".tmp-*"}, QDir::Files | QDir::Hidden).size());
    });
    QVERIFY(r.ok);
    QVERIFY(!r.leftUnderTemp);
    QCOMPARE(folderState(dir.path()), after);
    QCOMPARE(tempsSeen, temps);
}

void TestRenameBatch::aRunWhoseFolderChangesLeavesNoTemporaryName_data()
{
    QTest::addColumn<QStringList>("pairs");
    QTest::addColumn<QString>("intruder"); ///< a file that appears before the run
    QTest::addColumn<QStringList>("after");

    // The cycle's file steps aside, then another chain meets a name taken
    // meanwhile: the file goes back to its old name.
    QTest::newRow("a taken name while a file stepped aside")
        << QStringList{"c>x", "a>b", "b>a"} << "x"
        << QStringList{"a=a", "b=b", "c=c", "x=intruder"};
    QTest::newRow("a taken name after the cycle") << QStringList{"a>b", "b>a", "c>x"} << "x"
                                                  << QStringList{"a=b", "b=a", "c=c", "x=intruder"};
    QTest::newRow("temporary name taken") << QStringList{"a>b", "b>a", "c>d"} << ".tmp-0"
                                          << QStringList{".tmp-0=intruder", "a=a", "b=b", "c=c"};
}

void TestRenameBatch::aRunWhoseFolderChangesLeavesNoTemporaryName()
{
    QFETCH(QStringList, pairs);
    QFETCH(QString, intruder);
    QFETCH(QStringList, after);
    QTemporaryDir dir;
    for (const char* f : {"a", "b", "c"})
        octest::writeFile(dir.filePath(f), f);
    octest::writeFile(dir.filePath(intruder), "intruder");
    const renamer::RunResult r = renamer::RunMoves(dir.path(), moves(pairs));
    QVERIFY(!r.ok);
    QVERIFY(!r.leftUnderTemp);
    QCOMPARE(folderState(dir.path()), after);
}

QTEST_GUILESS_MAIN(TestRenameBatch)
#include "tst_renamebatch.moc"
