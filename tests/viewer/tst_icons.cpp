// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' painted icons: painted when a size is asked for, the same
// drawing at each painted size, and shrunk, never enlarged, in between.
#include "icons.h"
#include "testcase.h"
#include <QPainter>
#include <QtTest>

namespace {
using IconMaker = QIcon (*)();

// Brings pictures to one pixel format before they are compared, since QImage treats images of
// different formats as unequal even if they look the same.
QImage argb(const QPixmap& pm)
{
    return pm.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Counts every pixel that is not fully transparent, including the faint ones at smoothed edges.
int opaquePixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qAlpha(img.pixel(x, y)) > 0 ? 1 : 0;
    return n;
}
} // namespace

// Lets the function pointer type be used as a test data column. It has to stand outside the
// unnamed namespace, at global scope.
Q_DECLARE_METATYPE(IconMaker)

class TestIcons : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void sizes_data();
    void sizes();
    void ocellanIconIsItsPainting();
    void eachWindowHasItsOwnIcon();
};

void TestIcons::sizes_data()
{
    QTest::addColumn<IconMaker>("make");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("given");
    const std::pair<const char*, IconMaker> icons[] = {{"Ocellan", ocellanIcon},
                                                       {"media", mediaIcon},
                                                       {"help", helpIcon},
                                                       {"renamer", renamerIcon}};
    // Four icons at seven sizes make 28 rows. Up to 48 the size asked for is given, with 24 and 40
    // lying between painted sizes; 64 and 256 both give 48, as nothing is enlarged.
    for (const auto& [name, make] : icons)
        for (const auto& [asked, given] :
             {std::pair{16, 16}, {24, 24}, {32, 32}, {40, 40}, {48, 48}, {64, 48}, {256, 48}})
            QTest::addRow("%s %d", name, asked) << make << asked << given;
}

void TestIcons::sizes()
{
    QFETCH(IconMaker, make);
    QFETCH(int, asked);
    QFETCH(int, given);
    const QIcon icon = make();
    QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
    QCOMPARE(icon.actualSize(QSize(asked, asked)), QSize(given, given));
    const QImage img = argb(icon.pixmap(asked));
    QCOMPARE(img.size(), QSize(given, given));
    // Something is drawn, and not the whole square.
    const int opaque = opaquePixels(img);
    // At size 16, for example, more than 25 and fewer than 256 pixels must be drawn.
    QVERIFY2(opaque > given * given / 10 && opaque < given * given,
             qPrintable(QString::number(opaque)));
    // Asked again, by a copy as the windows keep it, it is the same drawing.
    const QIcon copy = icon;
    QCOMPARE(argb(copy.pixmap(asked)), img);
}

void TestIcons::ocellanIconIsItsPainting()
{
    for (int size : {16, 32, 48}) {
        QImage expected(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it must be cleared before painting or the
        // comparison would see leftovers.
        expected.fill(Qt::transparent);
        QPainter p(&expected);
        p.setRenderHint(QPainter::Antialiasing);
        paintOcellanIcon(p, size);
        // Painting has to end before the image is read.
        p.end();
        QCOMPARE(argb(ocellanIcon().pixmap(size)), expected.convertToFormat(QImage::Format_ARGB32));
    }
}

void TestIcons::eachWindowHasItsOwnIcon()
{
    const QList<QImage> all = {argb(ocellanIcon().pixmap(32)), argb(mediaIcon().pixmap(32)),
                               argb(helpIcon().pixmap(32)), argb(renamerIcon().pixmap(32))};
    // Compares each of the six pairs once. A failure names the two by their places in the list, 0
    // being the Ocellan icon.
    for (int i = 0; i < all.size(); ++i)
        for (int j = i + 1; j < all.size(); ++j)
            QVERIFY2(all[i] != all[j], qPrintable(QString("%1 and %2").arg(i).arg(j)));
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
