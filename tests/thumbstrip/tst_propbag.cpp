// SPDX-License-Identifier: GPL-3.0-or-later
#include "propbag.h"
#include "testcase.h"
#include <QTest>

using oc::PropBag;

// Checks a store of integers under names whose case does not matter, which keeps a value just when
// it differs from the default given with the write. Each test fills a bag of its own, so nothing
// carries over between them. The case test runs once for each row of its data table; the others
// run once.
class TestPropBag : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void absentKeyReadsDefault();
    void valueEqualToDefaultIsNotStored();
    void keysAreCaseBlind_data();
    void keysAreCaseBlind();
    void keepsFirstWriteOrder();
    void keepsColourValuesWithTheTopBit();
};

void TestPropBag::absentKeyReadsDefault()
{
    PropBag bag;
    QCOMPARE(bag.ReadProperty("ThumbWidth", 80), 80);
    // The same missing key gives another answer, so the default comes from the call. The count of
    // 0 then shows that reading stores nothing.
    QCOMPARE(bag.ReadProperty("ThumbWidth", -3), -3);
    QCOMPARE(bag.count(), 0);
}

void TestPropBag::valueEqualToDefaultIsNotStored()
{
    PropBag bag;
    bag.WriteProperty("ThumbWidth", 80, 80);
    QVERIFY(!bag.contains("ThumbWidth"));
    bag.WriteProperty("ThumbWidth", 70, 80);
    QCOMPARE(bag.ReadProperty("ThumbWidth", 80), 70);
    // Writing the default again must not leave the old value behind.
    bag.WriteProperty("ThumbWidth", 80, 80);
    QVERIFY(!bag.contains("ThumbWidth"));
    QCOMPARE(bag.ReadProperty("ThumbWidth", 80), 80);
}

void TestPropBag::keysAreCaseBlind_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    QTest::newRow("lower") << "thumbwidth"
                           << "ThumbWidth";
    QTest::newRow("upper") << "THUMBWIDTH"
                           << "thumbWidth";
    QTest::newRow("same") << "ThumbWidth"
                          << "ThumbWidth";
}

void TestPropBag::keysAreCaseBlind()
{
    QFETCH(QString, written);
    QFETCH(QString, read);
    PropBag bag;
    bag.WriteProperty(written, 70, 80);
    QCOMPARE(bag.ReadProperty(read, 80), 70);
    // A second write under another spelling replaces the value, not adds a key.
    bag.WriteProperty(read, 65, 80);
    QCOMPARE(bag.count(), 1);
    QCOMPARE(bag.ReadProperty(written, 80), 65);
    // A default written under a third spelling must still find and remove the one entry.
    bag.WriteProperty(read.toUpper(), 80, 80);
    QCOMPARE(bag.count(), 0);
}

void TestPropBag::keepsFirstWriteOrder()
{
    PropBag bag;
    bag.WriteProperty("b", 1, 0);
    bag.WriteProperty("a", 2, 0);
    bag.WriteProperty("C", 3, 0);
    bag.WriteProperty("B", 4, 0);
    // Writing "B" changes the value of "b" from 1 to 4 but keeps its first place and first
    // spelling.
    QCOMPARE(bag.keys(), (QStringList{"b", "a", "C"}));
    QCOMPARE(bag.ReadProperty("b", 0), 4);
}

void TestPropBag::keepsColourValuesWithTheTopBit()
{
    PropBag bag;
    // As a signed number 0x80000000 is negative. The default differs from it in the low four bits
    // alone, so the comparison must use the whole value or nothing is stored.
    bag.WriteProperty("BackColor", std::int32_t(0x80000000u), std::int32_t(0x8000000Fu));
    QCOMPARE(std::uint32_t(bag.ReadProperty("BackColor", 0)), 0x80000000u);
}

QTEST_GUILESS_MAIN(TestPropBag)
#include "tst_propbag.moc"
