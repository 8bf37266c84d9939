// SPDX-License-Identifier: GPL-3.0-or-later
#include "rowgeometry.h"
#include "testcase.h"
#include <QTest>

using oc::RowGeometry;

// Checks the arithmetic of a list of thumbnail rows apart from any widget: where the parts of a
// row lie, which row a height y falls in, how row colours alternate, and which paths count as
// bitmaps. Each test reads one row of the table built by its _data partner and compares the result
// with the expected column. Rows count from 1, while hit 0 is the row above the pane and -1 is no
// hit.
class TestRowGeometry : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void rowParts_data();
    void rowParts();
    void hitTest_data();
    void hitTest();
    void rowColours_data();
    void rowColours();
    void bitmapPaths_data();
    void bitmapPaths();
};

// With R as height plus border, a row starts at (row - 1) * R and its thumbnail half a border
// lower. Texts start 10, 130 and 245 right of the thumbnail width, at row top + height / 2 - 5.
// Row 3 of R 65 gives 130 + 2.5 = 132.5 and 130 + 30 - 5 = 155.
void TestRowGeometry::rowParts_data()
{
    QTest::addColumn<int>("thumbWidth");
    QTest::addColumn<int>("thumbHeight");
    QTest::addColumn<int>("thumbBorder");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("rowTop");
    QTest::addColumn<QRectF>("thumb");
    QTest::addColumn<QPointF>("caption");
    QTest::addColumn<QPointF>("size");
    QTest::addColumn<QPointF>("date");
    QTest::newRow("R 70, row 1") << 80 << 60 << 10 << 1 << 0 << QRectF(0, 5, 80, 60)
                                 << QPointF(90, 25) << QPointF(210, 25) << QPointF(325, 25);
    QTest::newRow("R 70, row 2") << 80 << 60 << 10 << 2 << 70 << QRectF(0, 75, 80, 60)
                                 << QPointF(90, 95) << QPointF(210, 95) << QPointF(325, 95);
    QTest::newRow("R 65, row 1") << 70 << 60 << 5 << 1 << 0 << QRectF(0, 2.5, 70, 60)
                                 << QPointF(80, 25) << QPointF(200, 25) << QPointF(315, 25);
    QTest::newRow("R 65, row 3") << 70 << 60 << 5 << 3 << 130 << QRectF(0, 132.5, 70, 60)
                                 << QPointF(80, 155) << QPointF(200, 155) << QPointF(315, 155);
    // Halves are not rounded: 7 + 3.5 - 5 = 5.5, which is even above the row's own top of 7.
    QTest::newRow("odd height") << 10 << 7 << 0 << 2 << 7 << QRectF(0, 7, 10, 7) << QPointF(20, 5.5)
                                << QPointF(140, 5.5) << QPointF(255, 5.5);
}

void TestRowGeometry::rowParts()
{
    QFETCH(int, thumbWidth);
    QFETCH(int, thumbHeight);
    QFETCH(int, thumbBorder);
    QFETCH(int, row);
    const RowGeometry g{thumbWidth, thumbHeight, thumbBorder};
    // QTEST wants the same type as the column, hence the cast to int.
    QTEST(int(g.rowTop(row)), "rowTop");
    QTEST(g.thumbRect(row), "thumb");
    QTEST(g.textPos(row, 0), "caption");
    QTEST(g.textPos(row, 1), "size");
    QTEST(g.textPos(row, 2), "date");
}

// The hits follow floor(y / rowHeight) + 1, so a row owns its top line but not the top line of the
// next. 209 / 70 gives 3, while 210 / 70 gives 4, past the bound of 3, hence -1. -0.5 floors to -1
// and gives 0.
void TestRowGeometry::hitTest_data()
{
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<int>("upperBound");
    QTest::addColumn<int>("hit");
    QTest::newRow("top of row 1") << 0.0 << 70 << 3 << 1;
    QTest::newRow("last half line of row 1") << 69.5 << 70 << 3 << 1;
    QTest::newRow("top of row 2") << 70.0 << 70 << 3 << 2;
    QTest::newRow("inside row 3") << 209.0 << 70 << 3 << 3;
    QTest::newRow("below the last row") << 210.0 << 70 << 3 << -1;
    QTest::newRow("far below") << 5000.0 << 70 << 3 << -1;
    QTest::newRow("just above the pane") << -0.5 << 70 << 3 << 0;
    QTest::newRow("one row above the pane") << -70.0 << 70 << 3 << 0;
    QTest::newRow("higher still") << -70.5 << 70 << 3 << -1;
    QTest::newRow("no rows: placeholder only") << 10.0 << 70 << 0 << -1;
    QTest::newRow("no rows, above") << -10.0 << 70 << 0 << 0;
    QTest::newRow("row height 0") << 0.0 << 0 << 3 << -1;
    QTest::newRow("row height 0, above") << -1.0 << 0 << 3 << -1;
    // A plain division would give 0.14 and so row 1; a height that is not positive has to be
    // turned away first.
    QTest::newRow("negative row height") << -10.0 << -70 << 3 << -1;
    QTest::newRow("R 65, thumbnail of row 2") << 67.5 << 65 << 2 << 2;
    QTest::newRow("R 65, bottom line of row 2") << 129.9 << 65 << 2 << 2;
    // Row numbers past the 16-bit range must work: 2599936 / 65 is a little over 39999, so the hit
    // is 40000.
    QTest::newRow("row 40000") << 65.0 * 39999 + 1 << 65 << 40000 << 40000;
    QTest::newRow("last line of row 40000") << 65.0 * 40000 - 0.25 << 65 << 40000 << 40000;
}

void TestRowGeometry::hitTest()
{
    QFETCH(double, y);
    QFETCH(int, rowHeight);
    QFETCH(int, upperBound);
    QTEST(int(RowGeometry::hitTest(y, rowHeight, upperBound)), "hit");
}

void TestRowGeometry::rowColours_data()
{
    QTest::addColumn<uint>("light");
    QTest::addColumn<uint>("dark");
    QTest::addColumn<QList<uint>>("rows");
    QTest::newRow("light, dark, light, dark")
        << 0xFFFFFFu << 0xE0E0E0u << QList<uint>{0xFFFFFF, 0xE0E0E0, 0xFFFFFF, 0xE0E0E0};
    // Black light equals the start colour, so the first row is dark.
    QTest::newRow("black light") << 0u << 0xE0E0E0u << QList<uint>{0xE0E0E0, 0, 0xE0E0E0};
    QTest::newRow("one colour") << 0x80000000u << 0x80000000u
                                << QList<uint>{0x80000000u, 0x80000000u, 0x80000000u};
}

void TestRowGeometry::rowColours()
{
    QFETCH(uint, light);
    QFETCH(uint, dark);
    QFETCH(QList<uint>, rows);
    // Each colour is chosen from the one before: dark after light, otherwise light. Starting from
    // 0, a white light colour comes first.
    oc::OleColor last = 0;
    for (uint expected : rows) {
        last = RowGeometry::nextRowColor(last, light, dark);
        QCOMPARE(uint(last), expected);
    }
}

// The last three characters decide, in any case and with no dot needed. A trailing blank makes
// them "mp ", which does not match.
void TestRowGeometry::bitmapPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("bitmap");
    QTest::newRow("photo.bmp") << "/p/photo.bmp" << true;
    QTest::newRow("PHOTO.BMP") << "/p/PHOTO.BMP" << true;
    QTest::newRow("a.Bmp") << "a.Bmp" << true;
    QTest::newRow("mybmp") << "/p/mybmp" << true;
    QTest::newRow("bmp alone") << "bmp" << true;
    QTest::newRow("photo.dib") << "/p/photo.dib" << false;
    QTest::newRow("trailing blank") << "/p/photo.bmp " << false;
    QTest::newRow("shorter than three") << "mp" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("photo.jpg") << "/p/photo.jpg" << false;
}

void TestRowGeometry::bitmapPaths()
{
    QFETCH(QString, path);
    QTEST(RowGeometry::isBitmapPath(path), "bitmap");
}

QTEST_GUILESS_MAIN(TestRowGeometry)
#include "tst_rowgeometry.moc"
