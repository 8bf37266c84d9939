// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats.h"
#include "numbers.h"
#include "syscolor.h"
#include "testcase.h"
#include "twips.h"
#include <QLocale>
#include <QtTest>

class TestFormats : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void bytes_data();
    void bytes();
    void oleDates_data();
    void oleDates();
    void generalDateDropsMidnight();
    void halfEven_data();
    void halfEven();
    void int32Overflow();
    void colours();
};

void TestFormats::bytes_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("digits");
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
    digits.replace('#', QLocale::system().groupSeparator());
    QCOMPARE(oc::FormatBytes(n), digits + " Bytes");
}

void TestFormats::oleDates_data()
{
    QTest::addColumn<QDateTime>("dt");
    QTest::addColumn<double>("ole");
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
    QCOMPARE(oc::fromOleDate(ole), dt);
}

void TestFormats::generalDateDropsMidnight()
{
    const QLocale loc = QLocale::system();
    const QDate d(2026, 3, 4);
    const QString midnight = oc::GeneralDate(oc::toOleDate(QDateTime(d, QTime(0, 0))));
    QCOMPARE(midnight, loc.toString(d, QLocale::ShortFormat));
    const QString afternoon = oc::GeneralDate(oc::toOleDate(QDateTime(d, QTime(15, 4, 5))));
    QVERIFY(afternoon.startsWith(midnight + ' '));
    QVERIFY2(afternoon.contains("04") && afternoon.contains("05"), qPrintable(afternoon));
}

void TestFormats::halfEven_data()
{
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");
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
    QCOMPARE(oc::toInt32HalfEven(2147483647.4).value(), 2147483647);
    QVERIFY(!oc::toInt32HalfEven(2147483647.6));
    QCOMPARE(oc::toInt32HalfEven(-2147483648.0).value(), std::numeric_limits<int>::min());
    QVERIFY(!oc::toInt32HalfEven(-2147483649.0));
    QVERIFY(!oc::toInt32HalfEven(std::nan("")));
    QVERIFY(!oc::toInt32HalfEven(3000000000.0));
}

void TestFormats::colours()
{
    QCOMPARE(oc::toQColor(0x0000FFFF), QColor(255, 255, 0));
    QCOMPARE(oc::toQColor(0x00808080), QColor(128, 128, 128));
    QCOMPARE(oc::fromQColor(QColor(1, 2, 3)), 0x00030201u);
    QCOMPARE(oc::toQColor(oc::SysButtonFace), QGuiApplication::palette().color(QPalette::Button));
    QCOMPARE(oc::twipsToPx(2235), 149);
    QCOMPARE(oc::twipsRect(120, 3240, 2085, 4770), QRect(8, 216, 139, 318));
}

QTEST_MAIN(TestFormats)
#include "tst_formats.moc"
