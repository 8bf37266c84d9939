// SPDX-License-Identifier: GPL-3.0-or-later
// The trash: a trashed file can always be brought back, and a file that no
// trash takes stays where it was.
#include "testcase.h"
#include "testsupport.h"
#include "trash.h"
#include "trashsandbox.h"
#include <QDir>
#include <QFile>
#include <QtTest>

using namespace oc;

class TestTrash : public octest::TestCase {
    Q_OBJECT
    octest::TrashSandbox* m_box = nullptr;

    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

  private Q_SLOTS:
    void initTestCase()
    {
        m_box = new octest::TrashSandbox;
        QVERIFY2(m_box->isValid(), "GLib read HOME / XDG_DATA_HOME before the sandbox set them");
        QVERIFY(!QFileInfo::exists(m_box->dataHome()));
    }
    void cleanupTestCase() { delete m_box; }

    void trashMadeInItsPlaceAndRestorable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "photo.jpg";
        QTest::newRow("blanks and percent") << "my 100% photo.jpg";
        QTest::newRow("non-ASCII") << QString::fromUtf8("Fr\u00fchling \u65e5\u672c.jpg");
        // Wildcards are plain characters to the trash: the siblings they would match stay.
        QTest::newRow("wildcards") << "a*?.jpg";
    }
    void trashMadeInItsPlaceAndRestorable()
    {
        QFETCH(QString, name);
        const QString folder = m_box->makeFolder("pictures");
        const QString path = folder + "/" + name;
        octest::writeFile(path, "picture bytes of " + name.toUtf8());
        octest::writeFile(folder + "/ab.jpg", "sibling");
        octest::writeFile(folder + "/a.jpg", "sibling");

        QString why;
        QVERIFY2(trashFile(path, &why), qPrintable(why));

        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), QStringList({"a.jpg", "ab.jpg"}));
        // The home trash, made where the desktop looks for it, even though the
        // user's data folder did not exist; nothing lands in the current folder.
        QCOMPARE(contents(m_box->trashFiles() + "/" + name), "picture bytes of " + name.toUtf8());
        QCOMPARE(m_box->trashedFrom(name), path);
        QCOMPARE(QDir(m_box->currentFolder())
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());

        QVERIFY(m_box->restore(name));
        QCOMPARE(contents(path), "picture bytes of " + name.toUtf8());
        QVERIFY(!QFileInfo::exists(m_box->trashFiles() + "/" + name));
    }

    void sameNameTwiceKeepsBoth()
    {
        const QString a = m_box->makeFolder("one") + "/same.jpg";
        const QString b = m_box->makeFolder("two") + "/same.jpg";
        octest::writeFile(a, "first");
        octest::writeFile(b, "second");
        QVERIFY(trashFile(a));
        QVERIFY(trashFile(b));
        const QStringList trashed = QDir(m_box->trashFiles()).entryList({"same*"}, QDir::Files);
        QCOMPARE(trashed.size(), 2);
        QStringList from;
        for (const QString& t : trashed)
            from << m_box->trashedFrom(t);
        from.sort();
        QCOMPARE(from, QStringList({a, b}));
    }

    void refusedFileStays()
    {
        // A trash that cannot be made (a plain file stands in its place) refuses
        // the file, as a volume without a trash does: the file is not deleted.
        const QString trash = m_box->dataHome() + "/Trash";
        QDir().mkpath(m_box->dataHome());
        const QString kept = m_box->dataHome() + "/Trash.kept";
        if (QFileInfo::exists(trash)) QVERIFY(QDir().rename(trash, kept));
        octest::writeFile(trash, "not a folder");

        const QString path = m_box->makeFolder("refused") + "/keep.jpg";
        octest::writeFile(path, "precious");
        QString why;
        const bool ok = trashFile(path, &why);

        QFile::remove(trash);
        if (QFileInfo::exists(kept)) QVERIFY(QDir().rename(kept, trash));
        QVERIFY(!ok);
        QVERIFY(!why.isEmpty());
        QCOMPARE(contents(path), QByteArray("precious"));
    }

    void missingFileIsRefused()
    {
        QString why;
        QVERIFY(!trashFile(m_box->makeFolder("empty") + "/gone.jpg", &why));
        QVERIFY(!why.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTrash)
#include "tst_trash.moc"
