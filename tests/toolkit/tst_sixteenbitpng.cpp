// SPDX-License-Identifier: GPL-3.0-or-later
// 16-bit RGB PNGs with a transparency colour: decoded whole, in part and
// reduced as libpng itself reads them, their clear colour made transparent,
// their profile honoured, and refused when cut or larger than allowed.
#include "colourphoto.h"
#include "orientedphoto.h"
#include "picture.h"
#include "picturepart.h"
#include "sixteenbitpng.h"
#include "testcase.h"
#include "testsupport.h"
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Where two pictures of one size differ by more than `levels` in a channel
// or in opacity (the colour of a fully transparent pixel does not count);
// empty when nowhere.
QString firstDifference(const QImage& gotImage, const QImage& wantImage, int levels,
                        bool redGreenSwapped = false)
{
    if (gotImage.size() != wantImage.size())
        return QString("size %1x%2, not %3x%4")
            .arg(gotImage.width())
            .arg(gotImage.height())
            .arg(wantImage.width())
            .arg(wantImage.height());
    const QImage got = gotImage.convertToFormat(QImage::Format_RGBA8888);
    const QImage want = wantImage.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
            const QColor g = got.pixelColor(x, y);
            QColor w = want.pixelColor(x, y);
            if (redGreenSwapped) w = QColor(w.green(), w.red(), w.blue(), w.alpha());
            const bool same = std::abs(g.alpha() - w.alpha()) <= levels &&
                              (w.alpha() == 0 || octest::near(g, w, levels));
            if (!same)
                return QString("at (%1, %2): %3 alpha %4, not %5 alpha %6")
                    .arg(x)
                    .arg(y)
                    .arg(g.name())
                    .arg(g.alpha())
                    .arg(w.name())
                    .arg(w.alpha());
        }
    return {};
}

} // namespace

class TestSixteenBitPng : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void decodedAsLibpngReadsIt_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("interlaced");
        QTest::newRow("120 x 90") << QSize(120, 90) << false;
        QTest::newRow("120 x 90 interlaced") << QSize(120, 90) << true;
        QTest::newRow("odd 37 x 23") << QSize(37, 23) << false;
        QTest::newRow("odd 37 x 23 interlaced") << QSize(37, 23) << true;
    }
    // The whole picture, a part of it and a reduced one, each against the
    // same of libpng's own reading.
    void decodedAsLibpngReadsIt()
    {
        QFETCH(QSize, size);
        QFETCH(bool, interlaced);
        const QString path =
            octest::writeSixteenBitPng(m_dir.filePath("sixteen.png"), size, {interlaced, {}});
        QVERIFY(!path.isEmpty());
        const QImage reference = octest::libpngReading(path);
        QVERIFY(!reference.isNull());
        // The fixture does hold both opaque corners and a clear band.
        QCOMPARE(reference.pixelColor(0, 0).alpha(), 255);
        QCOMPARE(reference.pixelColor(0, size.height() / 2).alpha(), 0);

        const oc::Picture whole = oc::LoadPicture(path);
        QCOMPARE(whole.pixelSize(), size);
        QCOMPARE(firstDifference(whole.image(), reference, 1), QString());
        QCOMPARE(oc::PictureFileSize(path), size);

        const QRect part(size.width() / 3, size.height() / 4, size.width() / 2, size.height() / 2);
        QCOMPARE(firstDifference(oc::LoadPicturePart(path, part), reference.copy(part), 1),
                 QString());

        // Reduced, by whatever the reader offers, smoothly: its corners keep
        // their colours and the band stays clear.
        const QSize half(size.width() / 2, size.height() / 2);
        const QImage shown = oc::LoadPicture(path, half).image();
        QVERIFY(!shown.isNull());
        QCOMPARE(octest::cornersSeen(shown, shown.rect()), QString("red green blue yellow"));
        QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2).alpha(), 0);
    }

    // Under a profile that swaps red and green, the decoded picture is the
    // reference with those two swapped.
    void profileHonoured()
    {
        const QByteArray swapped = octest::colordProfile("SwappedRedAndGreen.icc");
        QVERIFY2(!swapped.isEmpty(), "colord-data is not installed");
        const QString path = octest::writeSixteenBitPng(m_dir.filePath("profiled.png"),
                                                        QSize(64, 48), {false, swapped});
        QVERIFY(!path.isEmpty());
        const QImage reference = octest::libpngReading(path);
        QVERIFY(!reference.isNull());
        const QImage got = oc::LoadPicture(path).image();
        QCOMPARE(firstDifference(got, reference, 3, true), QString());
        QCOMPARE(octest::cornersSeen(got, got.rect()), QString("green red blue yellow"));
    }

    void damagedOrTooLargeRefused_data()
    {
        QTest::addColumn<int>("keptPercent");
        QTest::addColumn<int>("limitMb");
        QTest::newRow("cut in its pixels") << 60 << 256;
        QTest::newRow("cut in its header") << 5 << 256;
        QTest::newRow("larger than the allocation limit") << 100 << 1;
    }
    void damagedOrTooLargeRefused()
    {
        QFETCH(int, keptPercent);
        QFETCH(int, limitMb);
        const QString path =
            octest::writeSixteenBitPng(m_dir.filePath("whole.png"), QSize(600, 400), {});
        QVERIFY(!path.isEmpty());
        // Whole and under the usual limit it is read: the refusals below are
        // the cut's and the limit's.
        QVERIFY(!oc::LoadPicture(path).image().isNull());
        QFile whole(path);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        const QString cut = m_dir.filePath("cut.png");
        octest::writeFile(cut, bytes.left(bytes.size() * keptPercent / 100));
        const int before = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(limitMb);
        const oc::Picture picture = oc::LoadPicture(cut);
        QImageReader::setAllocationLimit(before);
        QCOMPARE(picture.Handle(), 0L);
        QVERIFY(picture.image().isNull());
    }

  private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestSixteenBitPng)
#include "tst_sixteenbitpng.moc"
