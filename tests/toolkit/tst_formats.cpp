// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats.h"
#include "numbers.h"
#include "syscolor.h"
#include "testcase.h"
#include "twips.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

// Checks conversions between stored values and what is shown: byte counts, OLE dates, file facts,
// rounding, colours and twips. A function ending in _data fills a table, and Qt Test runs the
// function of the same base name once for each row, which QFETCH reads by column name. The date
// checks depend on the time zone that initTestCase sets before any of them runs, while expected
// texts are built from the system locale. File checks work on files made in temporary folders.
class TestFormats : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        // A zone with summer time, so that a wrong conversion shows.
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        // The C library is sure to take up the new TZ only after this call. The rule moves the
        // clock on the last Sundays of March and October, which in 2026 are the 29th and the 25th.
        tzset();
    }
    void bytes_data();
    void bytes();
    void oleDates_data();
    void oleDates();
    void generalDateDropsMidnight();
    void generalDateShowsTheStoredTime();
    void fileFacts_data();
    void fileFacts();
    void fileFactsOfFoldersAndMissingPaths();
    void halfEven_data();
    void halfEven();
    void int32Overflow();
    void colours();
};

void TestFormats::bytes_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("digits");
    // Zero shows no digit at all: the expected text is " Bytes", with its leading space.
    QTest::newRow("zero") << qint64(0) << "";
    QTest::newRow("999") << qint64(999) << "999";
    QTest::newRow("1000") << qint64(1000) << "1#000";
    QTest::newRow("1234567") << qint64(1234567) << "1#234#567";
    QTest::newRow("large") << qint64(5000000000LL) << "5#000#000#000";
}

void TestFormats::bytes()
{
    QFETCH(qint64, n);
    QFETCH(QString, digits);
    // The separator comes from the system locale, not from the C locale set as default in
    // initTestCase, so 1#000 becomes 1,000 or 1.000 as the machine has it.
    digits.replace('#', QLocale::system().groupSeparator());
    QCOMPARE(oc::FormatBytes(n), digits + " Bytes");
}

void TestFormats::oleDates_data()
{
    QTest::addColumn<QDateTime>("dt");
    QTest::addColumn<double>("ole");
    // Day 0 is 30 December 1899. The whole part counts days from there and the fraction is the
    // part of the day gone by, so noon adds 0.5 and 6 o'clock 0.25.
    QTest::newRow("epoch") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
    QTest::newRow("1900-01-01") << QDateTime(QDate(1900, 1, 1), QTime(0, 0)) << 2.0;
    QTest::newRow("noon 2000") << QDateTime(QDate(2000, 1, 1), QTime(12, 0)) << 36526.5;
    QTest::newRow("6am 2026") << QDateTime(QDate(2026, 12, 22), QTime(6, 0)) << 46378.25;
}

void TestFormats::oleDates()
{
    QFETCH(QDateTime, dt);
    QFETCH(double, ole);
    QCOMPARE(oc::toOleDate(dt), ole);
    // QCOMPARE lets doubles differ by a tiny relative error but QDateTime not at all, so the way
    // back must hit the exact moment.
    QCOMPARE(oc::fromOleDate(ole), dt);
}

void TestFormats::generalDateDropsMidnight()
{
    const QLocale loc = QLocale::system();
    const QDate d(2026, 3, 4);
    // Midnight is a whole number, and its text is the date alone. Any other time follows the date
    // after one space, which makes this text the prefix of the afternoon's.
    const QString midnight = oc::GeneralDate(oc::toOleDate(QDateTime(d, QTime(0, 0))));
    QCOMPARE(midnight, loc.toString(d, QLocale::ShortFormat));
    const QString afternoon = oc::GeneralDate(oc::toOleDate(QDateTime(d, QTime(15, 4, 5))));
    QVERIFY(afternoon.startsWith(midnight + ' '));
    QVERIFY2(afternoon.contains("04") && afternoon.contains("05"), qPrintable(afternoon));
}

void TestFormats::generalDateShowsTheStoredTime()
{
    // 02:30 on the night summer time starts is no local moment; the date
    // still holds it, and the text says what the date holds.
    const double gap = oc::toOleDate(QDateTime(QDate(2026, 3, 29), QTime(0, 0))) + 2.5 / 24;
    // A detour through local time could push 02:30 to 03:30, the same text as an hour later. Hence
    // the two must differ.
    const QString atGap = oc::GeneralDate(gap), hourLater = oc::GeneralDate(gap + 1.0 / 24);
    QVERIFY2(atGap != hourLater, qPrintable(atGap + " / " + hourLater));
    QVERIFY2(atGap.contains("30"), qPrintable(atGap));
    // Elsewhere the text is the day and time of the date's own moment.
    for (const QDateTime& dt : {QDateTime(QDate(2026, 7, 1), QTime(23, 59, 58)),
                                QDateTime(QDate(1969, 12, 31), QTime(1, 2, 3))}) {
        const QString text = oc::GeneralDate(oc::toOleDate(dt));
        QVERIFY2(text.startsWith(QLocale::system().toString(dt.date(), QLocale::ShortFormat)),
                 qPrintable(text));
        // One more trip through QDateTime and back must not cost a second, as cutting off a
        // fraction just short of 58 would.
        QCOMPARE(oc::GeneralDate(oc::toOleDate(oc::fromOleDate(oc::toOleDate(dt)))), text);
    }
}

void TestFormats::fileFacts_data()
{
    QTest::addColumn<QDateTime>("modified");
    QTest::addColumn<int>("bytes");
    QTest::newRow("winter") << QDateTime(QDate(2026, 1, 15), QTime(8, 30, 15)) << 0;
    QTest::newRow("summer, with milliseconds")
        << QDateTime(QDate(2025, 7, 4), QTime(22, 5, 9, 250)) << 17;
    // Given in UTC because 02:30 local time comes twice that night; 00:30 UTC is the first of the
    // two.
    QTest::newRow("the hour summer time ends")
        << QDateTime::fromMSecsSinceEpoch(
               QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC).toMSecsSinceEpoch())
        << 4096;
    QTest::newRow("before 1970") << QDateTime(QDate(1965, 5, 6), QTime(12, 0, 1, 999)) << 3;
    QTest::newRow("last moment of a day")
        << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)) << 1;
}

void TestFormats::fileFacts()
{
    QFETCH(QDateTime, modified);
    QFETCH(int, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath("f.jpg");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
    f.close();
    // Set by the system itself: Qt refuses moments before 1970.
    const qint64 ms = modified.toMSecsSinceEpoch();
    // Division rounds toward zero, but the nanoseconds of a timespec may not be negative. For -1
    // ms, -1 / 1000 is 0, less 1 gives second -1, and the rest is -1 + 1000 = 999 ms.
    const qint64 secs = ms / 1000 - (ms % 1000 < 0);
    const timespec times[2] = {{time_t(secs), long(ms - secs * 1000) * 1000000},
                               {time_t(secs), long(ms - secs * 1000) * 1000000}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
    // What Qt says the file holds is what the lists and the strip show.
    const QDateTime seen = QFileInfo(path).lastModified();
    // Makes sure that the file system kept the milliseconds before anything is compared with them.
    QCOMPARE(seen.toMSecsSinceEpoch(), modified.toMSecsSinceEpoch());
    bool ok = false;
    QCOMPARE(oc::FileDateTime(path, &ok), oc::toOleDate(seen));
    QVERIFY(ok);
    QCOMPARE(oc::fromOleDate(oc::FileDateTime(path)), seen.toLocalTime());
    QCOMPARE(oc::FileLen(path), qint64(bytes));
}

void TestFormats::fileFactsOfFoldersAndMissingPaths()
{
    QTemporaryDir dir;
    bool ok = false;
    // A folder has a date but no length; -1 cannot be mistaken for an empty file, whose length is
    // 0.
    QCOMPARE(oc::FileLen(dir.path()), -1);
    QCOMPARE(oc::FileDateTime(dir.path(), &ok),
             oc::toOleDate(QFileInfo(dir.path()).lastModified()));
    QVERIFY(ok);
    const QString gone = dir.filePath("gone.jpg");
    QCOMPARE(oc::FileLen(gone), -1);
    // 0.0 is also a real date, day 0, so only the flag tells a failure. It is still true from the
    // folder above, so the call itself has to clear it.
    QCOMPARE(oc::FileDateTime(gone, &ok), 0.0);
    QVERIFY(!ok);
    // A link leads to what it names; a broken one to nothing.
    QFile target(dir.filePath("t.jpg"));
    QVERIFY(target.open(QIODevice::WriteOnly));
    target.write("12345");
    target.close();
    QVERIFY(QFile::link(target.fileName(), dir.filePath("l.jpg")));
    // 5 is the size of the target's content; the link's own size would be the length of the path
    // it holds.
    QCOMPARE(oc::FileLen(dir.filePath("l.jpg")), 5);
    QVERIFY(QFile::link(gone, dir.filePath("broken.jpg")));
    QCOMPARE(oc::FileLen(dir.filePath("broken.jpg")), -1);
    QCOMPARE(oc::FileDateTime(dir.filePath("broken.jpg"), &ok), 0.0);
    QVERIFY(!ok);
}

void TestFormats::halfEven_data()
{
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");
    // A tie goes to the even neighbour: 2.5 lies between 2 and 3 and gives 2, 3.5 gives 4. Values
    // just off the tie, such as 2.5001, go to the nearer number.
    QTest::newRow("2.5") << 2.5 << 2.0;
    QTest::newRow("3.5") << 3.5 << 4.0;
    QTest::newRow("-2.5") << -2.5 << -2.0;
    QTest::newRow("-3.5") << -3.5 << -4.0;
    QTest::newRow("7.5") << 7.5 << 8.0;
    QTest::newRow("22.5") << 22.5 << 22.0;
    QTest::newRow("2.4999") << 2.4999 << 2.0;
    QTest::newRow("2.5001") << 2.5001 << 3.0;
    QTest::newRow("-0.5") << -0.5 << 0.0;
}

void TestFormats::halfEven()
{
    QFETCH(double, in);
    QFETCH(double, out);
    QCOMPARE(oc::roundHalfEven(in), out);
}

void TestFormats::int32Overflow()
{
    // The range counts after rounding: 2147483647.4 rounds down to the largest int and fits, while
    // .6 rounds up to 2147483648 and yields no value.
    QCOMPARE(oc::toInt32HalfEven(2147483647.4).value(), 2147483647);
    QVERIFY(!oc::toInt32HalfEven(2147483647.6));
    QCOMPARE(oc::toInt32HalfEven(-2147483648.0).value(), std::numeric_limits<int>::min());
    QVERIFY(!oc::toInt32HalfEven(-2147483649.0));
    QVERIFY(!oc::toInt32HalfEven(std::nan("")));
    QVERIFY(!oc::toInt32HalfEven(3000000000.0));
}

void TestFormats::colours()
{
    // Red sits in the lowest byte and blue in the third, so 0x0000FFFF is red and green at 255,
    // which is yellow.
    QCOMPARE(oc::toQColor(0x0000FFFF), QColor(255, 255, 0));
    QCOMPARE(oc::toQColor(0x00808080), QColor(128, 128, 128));
    QCOMPARE(oc::fromQColor(QColor(1, 2, 3)), 0x00030201u);
    QCOMPARE(oc::toQColor(oc::SysButtonFace), QGuiApplication::palette().color(QPalette::Button));
    // Fifteen twips make a pixel: 2235 / 15 = 149. The rectangle below is left, top, width and
    // height, each divided alike.
    QCOMPARE(oc::twipsToPx(2235), 149);
    QCOMPARE(oc::twipsRect(120, 3240, 2085, 4770), QRect(8, 216, 139, 318));
}

QTEST_MAIN(TestFormats)
#include "tst_formats.moc"
