// SPDX-License-Identifier: GPL-3.0-or-later
#include "fitrule.h"
#include "testcase.h"
#include <QtTest>

class TestFitRule : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void rule_data();
    void rule();
};

// A picture gets mode 3 as soon as one side exceeds the frame, and 0 otherwise: in the first row
// 7938 is over 7215, although 5292 is under 8295.
void TestFitRule::rule_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("mode");
    // The main window's frame is 7,215 x 8,295 twips; picture sizes in HIMETRIC.
    QTest::newRow("300x200 px is zoomed") << 7938 << 5292 << 3;
    QTest::newRow("272x300 px is clipped") << 7197 << 7938 << 0;
    // The limits are inclusive: a picture equal to the frame still gets 0.
    QTest::newRow("exactly the frame") << 7215 << 8295 << 0;
    QTest::newRow("one wider") << 7216 << 100 << 3;
    QTest::newRow("one higher") << 100 << 8296 << 3;
    QTest::newRow("too high, not too wide") << 5000 << 9000 << 3;
    QTest::newRow("empty picture") << 0 << 0 << 0;
}

void TestFitRule::rule()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, mode);
    QCOMPARE(PictureFitMode(7215, 8295, w, h), mode);
}

// The test opens no window, so it runs without an application object.
QTEST_APPLESS_MAIN(TestFitRule)
#include "tst_fitrule.moc"
