// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's extension and delay rules and the show's centring arithmetic.
#include "showrules.h"
#include "testcase.h"
#include <QTest>

class TestShowRules : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void playlistPicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("taken");
        QTest::newRow("a.jpg") << "a.jpg"
                               << "jpg" << true;
        QTest::newRow("b.JPG") << "b.JPG"
                               << "JPG" << true;
        QTest::newRow("c.Jpg") << "c.Jpg"
                               << "Jpg" << false;
        QTest::newRow("d.jpeg") << "d.jpeg"
                                << "jpeg" << false;
        QTest::newRow("e.old.gif") << "e.old.gif"
                                   << "old.gif" << false;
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
                               << "png" << false;
        QTest::newRow("hidden .bmp") << ".bmp"
                                     << "bmp" << true;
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
        QCOMPARE(showrules::extensionOf(name), extension);
        QCOMPARE(showrules::isPlaylistPicture(name), taken);
    }

    void delayText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("saved");
        QTest::newRow("65") << "65" << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("05") << "05" << true;
        QTest::newRow("66") << "66" << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("-1") << "-1" << false;
        QTest::newRow("1.5") << "1.5" << false;
        QTest::newRow("ab") << "ab" << false;
        QTest::newRow("+5") << "+5" << false;
        QTest::newRow(" 5") << " 5" << false;
        QTest::newRow("arabic-indic five") << QString(QChar(0x0665)) << false;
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
        QTest::addColumn<float>("left");
        QTest::addColumn<float>("top");
        QTest::newRow("15 twips: half 7.5 gives 8")
            << 19200.0 << 15360.0 << 15.0 << 15.0 << 9592.f << 7672.f;
        QTest::newRow("45 twips: half 22.5 gives 22")
            << 19200.0 << 15360.0 << 45.0 << 45.0 << 9578.f << 7658.f;
        QTest::newRow("75 twips: half 37.5 gives 38")
            << 19200.0 << 15360.0 << 75.0 << 45.0 << 9562.f << 7658.f;
        QTest::newRow("odd window halves exactly")
            << 19215.0 << 15345.0 << 30.0 << 60.0 << 9592.5f << 7642.5f;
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
        QCOMPARE(p.left, left);
        QCOMPARE(p.top, top);
    }
};

QTEST_GUILESS_MAIN(TestShowRules)
#include "tst_showrules.moc"
