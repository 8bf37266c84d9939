// SPDX-License-Identifier: GPL-3.0-or-later
#include "dirlist.h"
#include "filelist.h"
#include "listkeys.h"
#include "testcase.h"
#include "testsupport.h"
#include <QDir>
#include <QListView>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QtTest>

// The keys of the one-column lists: Left and Right step as Up and Down do, a
// typed letter goes to the next name that starts with it, whatever its case.
class TestListKeys : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase();
    void fileList_data();
    void fileList();
    void dirList_data();
    void dirList();
    void plainList_data();
    void plainList();

  private:
    QTemporaryDir m_dir;
};

namespace {

// Keys as typed: "<" Left, ">" Right, "v" Down, "^" Up, any other character itself.
void type(QWidget* w, const QString& keys)
{
    for (const QChar k : keys) {
        if (k == '<')
            QTest::keyClick(w, Qt::Key_Left);
        else if (k == '>')
            QTest::keyClick(w, Qt::Key_Right);
        else if (k == 'v')
            QTest::keyClick(w, Qt::Key_Down);
        else if (k == '^')
            QTest::keyClick(w, Qt::Key_Up);
        else
            QTest::keyClicks(w, QString(k));
    }
}

void showFocused(QWidget* w)
{
    w->resize(200, 300);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->activateWindow();
    w->setFocus();
    QTRY_VERIFY(w->hasFocus());
}

// topIsFirst: the first name is the list's top row.
void keysTable(bool topIsFirst = true)
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("moves");
    // The names: apple, Banana, berry, cherry, date.
    QTest::newRow("Down, as before") << 1 << "v" << 2 << 1;
    QTest::newRow("Right steps down") << 1 << ">" << 2 << 1;
    QTest::newRow("Left steps up") << 2 << "<" << 1 << 1;
    QTest::newRow("Right twice") << 0 << ">>" << 2 << 2;
    QTest::newRow("Left and Right") << 3 << "<<>" << 2 << 3;
    QTest::newRow("Right at the end stays") << 4 << ">" << 4 << 0;
    if (topIsFirst) QTest::newRow("Left at the top stays") << 0 << "<" << 0 << 0;
    QTest::newRow("a letter") << 0 << "c" << 3 << 1;
    QTest::newRow("a capital finds a small name") << 0 << "C" << 3 << 1;
    QTest::newRow("a small letter finds a capital") << 0 << "b" << 1 << 1;
    QTest::newRow("the next one with the letter") << 1 << "b" << 2 << 1;
    QTest::newRow("the same letter again") << 0 << "bb" << 2 << 2;
    QTest::newRow("past the last, round to the first") << 2 << "b" << 1 << 1;
    QTest::newRow("no name with it") << 2 << "z" << 2 << 0;
}

} // namespace

void TestListKeys::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir().mkpath(m_dir.path() + "/files"));
    for (const char* n : {"apple.jpg", "Banana.jpg", "berry.jpg", "cherry.jpg", "date.jpg"})
        octest::writeFile(m_dir.path() + "/files/" + n, "x");
    for (const char* n : {"apple", "Banana", "berry", "cherry", "date"})
        QVERIFY(QDir().mkpath(m_dir.path() + "/dirs/" + n));
}

void TestListKeys::fileList_data()
{
    keysTable();
}

// Every move fires the list's Click, as Up and Down do.
void TestListKeys::fileList()
{
    QFETCH(int, from);
    QFETCH(QString, keys);
    oc::FileList list;
    QCOMPARE(list.setPath(m_dir.path() + "/files"), 0);
    QCOMPARE(list.ListCount(), 5);
    showFocused(&list);
    list.setListIndex(from);
    QSignalSpy clicks(&list, &oc::FileList::Click);
    type(&list, keys);
    QTEST(list.ListIndex(), "to");
    QTEST(int(clicks.size()), "moves");
    QVERIFY(list.Selected(list.ListIndex()));
}

void TestListKeys::dirList_data()
{
    keysTable(false);
    // Above the first subfolder stands the open folder itself.
    QTest::newRow("Left from the first subfolder") << 0 << "<" << -1 << 1;
}

// The folder list shows "/" and the chain down to the open folder above its
// subfolders (rows counted here from the first subfolder); a key move fires
// nothing of the list's own and opens nothing.
void TestListKeys::dirList()
{
    QFETCH(int, from);
    QFETCH(QString, keys);
    QFETCH(int, to);
    oc::DirList list;
    const QString open = m_dir.path() + "/dirs";
    QCOMPARE(list.setPath(open), 0);
    const int first = list.count() - 5;
    QCOMPARE(list.item(first)->data(Qt::UserRole).toString(), open + "/apple");
    showFocused(&list);
    list.setCurrentRow(first + from);
    QSignalSpy changes(&list, &oc::DirList::Change);
    QSignalSpy moves(&list, &QListWidget::currentRowChanged);
    type(&list, keys);
    QCOMPARE(list.currentRow() - first, to);
    QTEST(int(moves.size()), "moves");
    QCOMPARE(changes.size(), 0);
    QCOMPARE(list.Path(), open);
}

void TestListKeys::plainList_data()
{
    keysTable();
}

// The playlist and the preview are one-column lists too.
void TestListKeys::plainList()
{
    QFETCH(int, from);
    QFETCH(QString, keys);
    QListView list;
    auto* model = new QStringListModel(
        {"apple.jpg", "Banana.jpg", "berry.jpg", "cherry.jpg", "date.jpg"}, &list);
    list.setModel(model);
    oc::oneColumnKeys(&list);
    showFocused(&list);
    list.setCurrentIndex(model->index(from));
    QSignalSpy moves(list.selectionModel(), &QItemSelectionModel::currentChanged);
    type(&list, keys);
    QTEST(list.currentIndex().row(), "to");
    QTEST(int(moves.size()), "moves");
}

QTEST_MAIN(TestListKeys)
#include "tst_listkeys.moc"
