// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's extension and delay rules and the show's centring arithmetic.
#include "showrules.h"
#include "testcase.h"
#include <QTest>

// Checks the functions of showrules as plain calculations: each test slot takes its rows from the
// _data slot of the same name, passes the inputs to a function and compares the result with the
// row's expected value. No row depends on another, and no window or store is involved.
class TestShowRules : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    // The extension is what follows the first dot, or the whole name when there is no dot. It is
    // taken when it is on the list and written all small or all capitals.
    void playlistPicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("taken");
        QTest::newRow("a.jpg") << "a.jpg"
                               << "jpg" << true;
        QTest::newRow("b.JPG") << "b.JPG"
                               << "JPG" << true;
        // Mixed case is refused, although "jpg" and "JPG" are both taken.
        QTest::newRow("c.Jpg") << "c.Jpg"
                               << "Jpg" << false;
        QTest::newRow("d.jpeg") << "d.jpeg"
                                << "jpeg" << true;
        // The first dot counts, not the last: the extension is "old.gif", which is not on the
        // list.
        QTest::newRow("e.old.gif") << "e.old.gif"
                                   << "old.gif" << false;
        // Without a dot the whole name is the extension, so a file called just "gif" is taken.
        QTest::newRow("gif, no dot") << "gif"
                                     << "gif" << true;
        QTest::newRow("BMP, no dot") << "BMP"
                                     << "BMP" << true;
        QTest::newRow("f.bmp") << "f.bmp"
                               << "bmp" << true;
        QTest::newRow("g.GIF") << "g.GIF"
                               << "GIF" << true;
        QTest::newRow("h.dib") << "h.dib"
                               << "dib" << false;
        QTest::newRow("i.png") << "i.png"
                               << "png" << true;
        // The loader's further types, all small or all capitals.
        QTest::newRow("D.JPEG") << "D.JPEG"
                                << "JPEG" << true;
        QTest::newRow("d.Jpeg") << "d.Jpeg"
                                << "Jpeg" << false;
        QTest::newRow("I.PNG") << "I.PNG"
                               << "PNG" << true;
        QTest::newRow("i.Png") << "i.Png"
                               << "Png" << false;
        QTest::newRow("w.webp") << "w.webp"
                                << "webp" << true;
        QTest::newRow("W.WEBP") << "W.WEBP"
                                << "WEBP" << true;
        QTest::newRow("t.tif") << "t.tif"
                               << "tif" << true;
        QTest::newRow("T.TIF") << "T.TIF"
                               << "TIF" << true;
        QTest::newRow("t.tiff") << "t.tiff"
                                << "tiff" << true;
        QTest::newRow("T.TIFF") << "T.TIFF"
                                << "TIFF" << true;
        QTest::newRow("t.Tiff") << "t.Tiff"
                                << "Tiff" << false;
        QTest::newRow("p.heic") << "p.heic"
                                << "heic" << true;
        QTest::newRow("P.HEIC") << "P.HEIC"
                                << "HEIC" << true;
        QTest::newRow("p.Heic") << "p.Heic"
                                << "Heic" << false;
        QTest::newRow("p.heif") << "p.heif"
                                << "heif" << true;
        QTest::newRow("P.HEIF") << "P.HEIF"
                                << "HEIF" << true;
        QTest::newRow("p.avif") << "p.avif"
                                << "avif" << true;
        QTest::newRow("P.AVIF") << "P.AVIF"
                                << "AVIF" << true;
        QTest::newRow("p.Avif") << "p.Avif"
                                << "Avif" << false;
        QTest::newRow("p.jxl") << "p.jxl"
                               << "jxl" << true;
        QTest::newRow("P.JXL") << "P.JXL"
                               << "JXL" << true;
        QTest::newRow("p.Jxl") << "p.Jxl"
                               << "Jxl" << false;
        QTest::newRow("p.dng") << "p.dng"
                               << "dng" << true;
        QTest::newRow("P.DNG") << "P.DNG"
                               << "DNG" << true;
        QTest::newRow("p.Dng") << "p.Dng"
                               << "Dng" << false;
        // The digit has no case, so "cr2" counts as all small and "CR2" as all capitals; only
        // "Cr2" is mixed.
        QTest::newRow("p.cr2") << "p.cr2"
                               << "cr2" << true;
        QTest::newRow("P.CR2") << "P.CR2"
                               << "CR2" << true;
        QTest::newRow("p.Cr2") << "p.Cr2"
                               << "Cr2" << false;
        QTest::newRow("p.cr3") << "p.cr3"
                               << "cr3" << true;
        QTest::newRow("P.CR3") << "P.CR3"
                               << "CR3" << true;
        QTest::newRow("p.Cr3") << "p.Cr3"
                               << "Cr3" << false;
        QTest::newRow("p.nef") << "p.nef"
                               << "nef" << true;
        QTest::newRow("P.NEF") << "P.NEF"
                               << "NEF" << true;
        QTest::newRow("p.Nef") << "p.Nef"
                               << "Nef" << false;
        QTest::newRow("p.arw") << "p.arw"
                               << "arw" << true;
        QTest::newRow("P.ARW") << "P.ARW"
                               << "ARW" << true;
        QTest::newRow("p.Arw") << "p.Arw"
                               << "Arw" << false;
        QTest::newRow("p.orf") << "p.orf"
                               << "orf" << true;
        QTest::newRow("P.ORF") << "P.ORF"
                               << "ORF" << true;
        QTest::newRow("p.Orf") << "p.Orf"
                               << "Orf" << false;
        QTest::newRow("p.rw2") << "p.rw2"
                               << "rw2" << true;
        QTest::newRow("P.RW2") << "P.RW2"
                               << "RW2" << true;
        QTest::newRow("p.Rw2") << "p.Rw2"
                               << "Rw2" << false;
        QTest::newRow("p.raf") << "p.raf"
                               << "raf" << true;
        QTest::newRow("P.RAF") << "P.RAF"
                               << "RAF" << true;
        QTest::newRow("p.Raf") << "p.Raf"
                               << "Raf" << false;
        QTest::newRow("p.pef") << "p.pef"
                               << "pef" << true;
        QTest::newRow("P.PEF") << "P.PEF"
                               << "PEF" << true;
        QTest::newRow("p.Pef") << "p.Pef"
                               << "Pef" << false;
        QTest::newRow("e.old.png") << "e.old.png"
                                   << "old.png" << false;
        QTest::newRow("png, no dot") << "png"
                                     << "png" << true;
        // A dot at the very start is also the first dot, so "bmp" remains and the name is taken.
        QTest::newRow("hidden .bmp") << ".bmp"
                                     << "bmp" << true;
        // Nothing follows the dot, so the extension is empty; the "jpg" in front of it does not
        // count.
        QTest::newRow("trailing dot") << "jpg."
                                      << "" << false;
        QTest::newRow("photo") << "photo"
                               << "photo" << false;
    }
    void playlistPicture()
    {
        QFETCH(QString, name);
        QFETCH(QString, extension);
        QFETCH(bool, taken);
        // The comparison is case-sensitive: extensionOf must hand back the letters as written,
        // since isPlaylistPicture judges by their case.
        QCOMPARE(showrules::extensionOf(name), extension);
        QCOMPARE(showrules::isPlaylistPicture(name), taken);
    }

    // A picture that fits the screen keeps its own size; a larger one is
    // reduced to fit whole, proportions kept.
    void shownSize_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("shown");
        const QSize screen(1280, 1024);
        // A small picture is not enlarged to fill the screen.
        QTest::newRow("640 x 480") << QSize(640, 480) << screen << QSize(640, 480);
        QTest::newRow("as large as the screen") << screen << screen << screen;
        // The side that needs the stronger reduction decides: 1280 / 4000 = 0.32 is less than 1024
        // / 3000 = 0.341, so the height becomes 3000 * 0.32 = 960.
        QTest::newRow("4000 x 3000") << QSize(4000, 3000) << screen << QSize(1280, 960);
        QTest::newRow("one pixel too wide") << QSize(1281, 1024) << screen << QSize(1280, 1023);
        // 1280 * 1024 / 1025 is 1278.75 and gives 1278: the fraction is cut off, not rounded.
        QTest::newRow("one pixel too high") << QSize(1280, 1025) << screen << QSize(1278, 1024);
        QTest::newRow("tall") << QSize(1000, 3000) << screen << QSize(341, 1024);
        // The height would come to 1280 / 100000, which cuts down to 0; a side stays at least 1 so
        // that the picture can still be seen.
        QTest::newRow("a thread") << QSize(100000, 1) << screen << QSize(1280, 1);
    }
    void shownSize()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, screen);
        QFETCH(QSize, shown);
        QCOMPARE(showrules::shownSize(picture, screen), shown);
    }

    // A delay is saved when its text consists of the digits 0 to 9 alone and its value lies from 1
    // to 65.
    void delayText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("saved");
        QTest::newRow("65") << "65" << true;
        QTest::newRow("1") << "1" << true;
        // A leading zero does no harm; the value is 5.
        QTest::newRow("05") << "05" << true;
        QTest::newRow("66") << "66" << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("-1") << "-1" << false;
        QTest::newRow("1.5") << "1.5" << false;
        QTest::newRow("ab") << "ab" << false;
        // A sign is refused even where the number itself would be in range, and so is the leading
        // space in the next row.
        QTest::newRow("+5") << "+5" << false;
        QTest::newRow(" 5") << " 5" << false;
        // U+0665 is a decimal digit in Unicode, so a check that asks only for "a digit" would let
        // it through; this row demands ASCII digits.
        QTest::newRow("arabic-indic five") << QString(QChar(0x0665)) << false;
        // Too large for a 32-bit int: it has to be refused, not wrapped round into the range.
        QTest::newRow("many digits") << "99999999999999" << false;
    }
    void delayText()
    {
        QFETCH(QString, text);
        QFETCH(bool, saved);
        QCOMPARE(showrules::isDelayText(text), saved);
    }

    // Each half of the picture rounds to a whole number of twips, halves to
    // even; the window's half is exact.
    void centredPlace_data()
    {
        QTest::addColumn<double>("windowWidth");
        QTest::addColumn<double>("windowHeight");
        QTest::addColumn<double>("pictureWidth");
        QTest::addColumn<double>("pictureHeight");
        // The expected places are float while the sizes are double. QFETCH needs the exact type of
        // the column, and QCOMPARE needs both its sides to have the same type.
        QTest::addColumn<float>("left");
        QTest::addColumn<float>("top");
        // 19200 / 2 - 8 = 9592 and 15360 / 2 - 8 = 7672.
        QTest::newRow("15 twips: half 7.5 gives 8")
            << 19200.0 << 15360.0 << 15.0 << 15.0 << 9592.f << 7672.f;
        // This row tells halves to even from halves upwards: 22.5 becomes 22, so left is 9600 - 22
        // = 9578, where rounding up would give 9577.
        QTest::newRow("45 twips: half 22.5 gives 22")
            << 19200.0 << 15360.0 << 45.0 << 45.0 << 9578.f << 7658.f;
        QTest::newRow("75 twips: half 37.5 gives 38")
            << 19200.0 << 15360.0 << 75.0 << 45.0 << 9562.f << 7658.f;
        // 19215 / 2 = 9607.5 keeps its fraction, and taking off 15 leaves 9592.5; rounding the
        // window's half as well would lose the .5.
        QTest::newRow("odd window halves exactly")
            << 19215.0 << 15345.0 << 30.0 << 60.0 << 9592.5f << 7642.5f;
        // The place turns negative, 6000 - 60000 = -54000, so the picture sticks out equally on
        // both sides and its middle stays in the window's middle.
        QTest::newRow("larger than the window")
            << 12000.0 << 9000.0 << 120000.0 << 90000.0 << -54000.f << -40500.f;
    }
    void centredPlace()
    {
        QFETCH(double, windowWidth);
        QFETCH(double, windowHeight);
        QFETCH(double, pictureWidth);
        QFETCH(double, pictureHeight);
        QFETCH(float, left);
        QFETCH(float, top);
        const auto p =
            showrules::centredPlace(windowWidth, windowHeight, pictureWidth, pictureHeight);
        // QCOMPARE allows floats a relative difference of about one in 100000, which is below 0.1
        // twip near 9600, so a half rounded the wrong way still fails.
        QCOMPARE(p.left, left);
        QCOMPARE(p.top, top);
    }
};

// Runs with a QCoreApplication and needs no display; a test added here that creates a widget would
// need QTEST_MAIN instead.
QTEST_GUILESS_MAIN(TestShowRules)
#include "tst_showrules.moc"
