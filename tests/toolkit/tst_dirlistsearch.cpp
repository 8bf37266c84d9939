// SPDX-License-Identifier: GPL-3.0-or-later
#include "dirlist.h"
#include "testcase.h"
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Typing a folder's name in the directory list finds it, although the list
// indents the names to show the tree.
class TestDirListSearch : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void init();
    void cleanup()
    {
        QApplication::setKeyboardInputInterval(m_interval);
        TestCase::cleanup();
    }
    void typedTextFindsTheFolderByName_data();
    void typedTextFindsTheFolderByName();
    void enterOpensTheFolderFoundAndStartsANewSearch();

  private:
    QString current() const { return m_dirs->currentItem()->data(Qt::UserRole).toString(); }
    QTemporaryDir m_tmp;
    std::unique_ptr<oc::DirList> m_dirs;
    int m_interval = 0;
};

void TestDirListSearch::init()
{
    m_interval = QApplication::keyboardInputInterval();
    for (const char* d : {"alpha", "beta", "bravo", "Charlie/inner", "delta one"})
        QVERIFY(QDir(m_tmp.path()).mkpath(d));
    m_dirs = std::make_unique<oc::DirList>();
    QCOMPARE(m_dirs->setPath(m_tmp.path()), 0);
}

void TestDirListSearch::typedTextFindsTheFolderByName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("oneKeyAtATime"); ///< every key a search of its own
    QTest::addColumn<QString>("found");
    QTest::newRow("whole name") << "bravo" << false << "bravo";
    QTest::newRow("prefix, case-blind") << "CH" << false << "Charlie";
    QTest::newRow("name with a blank") << "delta o" << false << "delta one";
    QTest::newRow("one letter: first with it") << "b" << false << "beta";
    QTest::newRow("same letter again: the next") << "bb" << false << "bravo";
    QTest::newRow("letters typed slowly") << "ab" << true << "beta";
}

void TestDirListSearch::typedTextFindsTheFolderByName()
{
    QFETCH(QString, typed);
    QFETCH(bool, oneKeyAtATime);
    QFETCH(QString, found);
    if (oneKeyAtATime) QApplication::setKeyboardInputInterval(0);
    QTest::keyClicks(m_dirs.get(), typed);
    QCOMPARE(current(), QDir(m_tmp.path()).filePath(found));
    QCOMPARE(m_dirs->Path(), m_tmp.path()); // finding opens nothing
}

void TestDirListSearch::enterOpensTheFolderFoundAndStartsANewSearch()
{
    QTest::keyClicks(m_dirs.get(), "char");
    QTest::keyClick(m_dirs.get(), Qt::Key_Return);
    QCOMPARE(m_dirs->Path(), QDir(m_tmp.path()).filePath("Charlie"));
    // Typed at once after opening: a search of the new list, not more of the old one.
    QTest::keyClicks(m_dirs.get(), "in");
    QTest::keyClick(m_dirs.get(), Qt::Key_Return);
    QCOMPARE(m_dirs->Path(), QDir(m_tmp.path()).filePath("Charlie/inner"));
}

QTEST_MAIN(TestDirListSearch)
#include "tst_dirlistsearch.moc"
