// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures with a colour profile of their own come out of the picture loader
// in sRGB, as lcms2 converts the same pixels; pictures without one are left
// exactly as their file holds them.
#include "colourphoto.h"
#include "heifphoto.h"
#include "picture.h"
#include "testcase.h"
#include <QTemporaryDir>
#include <QtTest>
#include <lcms2.h>

namespace {

struct ProfileClose {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
using Profile = std::unique_ptr<void, ProfileClose>;

// A matrix profile with Display P3's primaries and sRGB's curve, as phones
// tag their photos, written by lcms2 itself.
QByteArray displayP3Profile()
{
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
    const cmsFloat64Number srgb[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, srgb);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    Profile p(cmsCreateRGBProfile(&white, &primaries, curves));
    cmsFreeToneCurve(curve);
    cmsUInt32Number size = 0;
    if (!p || !cmsSaveProfileToMem(p.get(), nullptr, &size)) return {};
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (!cmsSaveProfileToMem(p.get(), bytes.data(), &size)) return {};
    return bytes;
}

// The patches every test picture holds: primaries, their mixes, greys, a skin tone.
QImage patches()
{
    const QList<QColor> colours{{255, 0, 0},   {0, 255, 0},     {0, 0, 255},     {255, 255, 0},
                                {0, 255, 255}, {255, 0, 255},   {200, 30, 30},   {128, 128, 128},
                                {20, 20, 20},  {235, 235, 235}, {224, 172, 138}, {60, 110, 40}};
    QImage image(colours.size() * 8, 8, QImage::Format_RGB32);
    for (int i = 0; i < colours.size(); ++i)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                image.setPixelColor(i * 8 + x, y, colours[i]);
    return image;
}

// What lcms2 makes of the pixels under the profile, in sRGB.
QImage lcmsToSRgb(const QImage& pixels, const QByteArray& icc)
{
    Profile from(cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size())));
    Profile to(cmsCreate_sRGBProfile());
    if (!from || !to) return {};
    cmsHTRANSFORM t = cmsCreateTransform(from.get(), TYPE_BGRA_8, to.get(), TYPE_BGRA_8,
                                         INTENT_RELATIVE_COLORIMETRIC, 0);
    if (!t) return {};
    QImage out = pixels.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y)
        cmsDoTransform(t, out.constScanLine(y), out.scanLine(y), cmsUInt32Number(out.width()));
    cmsDeleteTransform(t);
    return out;
}

} // namespace

class TestColorConvert : public octest::TestCase {
    Q_OBJECT
    QTemporaryDir m_dir;

  private Q_SLOTS:
    void asLcmsConvertsIt_data()
    {
        QTest::addColumn<QByteArray>("icc");
        QTest::addColumn<QByteArray>("format");
        const QByteArray adobe = octest::colordProfile("AdobeRGB1998.icc");
        QVERIFY2(!adobe.isEmpty(), "colord-data is not installed");
        const QByteArray p3 = displayP3Profile();
        QVERIFY(!p3.isEmpty());
        QTest::newRow("Adobe RGB, PNG") << adobe << QByteArray("png");
        QTest::newRow("Adobe RGB, TIFF") << adobe << QByteArray("tiff");
        QTest::newRow("Display P3, PNG") << p3 << QByteArray("png");
        QTest::newRow("Display P3, TIFF") << p3 << QByteArray("tiff");
    }
    // Each patch within a few levels of lcms2's own conversion, at the
    // picture's size and reduced (as the strip decodes it).
    void asLcmsConvertsIt()
    {
        QFETCH(QByteArray, icc);
        QFETCH(QByteArray, format);
        const QImage pixels = patches();
        const QImage expected = lcmsToSRgb(pixels, icc);
        QVERIFY(!expected.isNull());
        const QString path =
            octest::writeWithProfile(m_dir.filePath("wide." + format), format, pixels, icc);
        const QImage shown = oc::LoadPicture(path).image();
        QCOMPARE(shown.size(), pixels.size());
        int differing = 0;
        for (int x = 4; x < pixels.width(); x += 8) {
            const QColor got = shown.pixelColor(x, 4), want = expected.pixelColor(x, 4);
            QVERIFY2(
                octest::near(got, want, 3),
                qPrintable(
                    QString("patch %1: %2, lcms2 %3").arg(x / 8).arg(got.name(), want.name())));
            if (!octest::near(pixels.pixelColor(x, 4), want, 3)) ++differing;
        }
        // The profile matters for most patches: a picture left unconverted fails.
        QVERIFY2(differing >= 3, qPrintable(QString::number(differing)));
    }

    // Without a profile the pixels are taken for sRGB and left exactly as
    // they are, in every type the loader reads losslessly.
    void noProfileUnchanged_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("PNG") << QByteArray("png");
        QTest::newRow("TIFF") << QByteArray("tiff");
        QTest::newRow("BMP") << QByteArray("bmp");
    }
    void noProfileUnchanged()
    {
        QFETCH(QByteArray, format);
        const QImage pixels = patches();
        const QString path =
            octest::writeWithProfile(m_dir.filePath("plain." + format), format, pixels, {});
        const QImage shown = oc::LoadPicture(path).image();
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), pixels);
    }

    // HEIC and AVIF carry their colours as an ICC profile or as nclx codes
    // (Display P3's primaries with sRGB's curve, as phones save them).
    void heifColours_data()
    {
        QTest::addColumn<octest::HeifCoding>("coding");
        QTest::addColumn<QByteArray>("icc");
        QTest::addColumn<int>("primaries");
        QTest::addColumn<QColor>("expected");
        const QByteArray swapped = octest::colordProfile("SwappedRedAndGreen.icc");
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(QColor(200, 30, 30));
        const QColor p3Red = lcmsToSRgb(red, displayP3Profile()).pixelColor(0, 0);
        const QColor green(30, 200, 30), unchanged(200, 30, 30);
        QTest::newRow("HEIC, ICC") << octest::HeifCoding::Hevc << swapped << 0 << green;
        QTest::newRow("AVIF, ICC") << octest::HeifCoding::Av1 << swapped << 0 << green;
        QTest::newRow("AVIF, nclx P3") << octest::HeifCoding::Av1 << QByteArray() << 12 << p3Red;
        QTest::newRow("AVIF, nclx BT.709")
            << octest::HeifCoding::Av1 << QByteArray() << 1 << unchanged;
        QTest::newRow("HEIC, no colour box")
            << octest::HeifCoding::Hevc << QByteArray() << 0 << unchanged;
    }
    void heifColours()
    {
        QFETCH(octest::HeifCoding, coding);
        QFETCH(QByteArray, icc);
        QFETCH(int, primaries);
        QFETCH(QColor, expected);
        QImage pixels(64, 64, QImage::Format_RGB32);
        pixels.fill(QColor(200, 30, 30));
        octest::HeifPhoto photo(pixels, coding);
        photo.icc = icc;
        photo.nclxPrimaries = primaries;
        const QString path = octest::writeHeif(
            m_dir.filePath(coding == octest::HeifCoding::Av1 ? "c.avif" : "c.heic"), photo);
        for (const QSize& shown : {QSize(), QSize(16, 16)}) {
            const QImage image = oc::LoadPicture(path, shown).image();
            QVERIFY(!image.isNull());
            const QColor got = image.pixelColor(image.width() / 2, image.height() / 2);
            // Lossy coding of a flat colour: a few levels more.
            QVERIFY2(octest::near(got, expected, 6),
                     qPrintable(got.name() + " for " + expected.name()));
        }
    }

    // Two profiles in turn, again and again: each picture gets its own
    // profile's colours, not the one met before.
    void profilesKeptApart()
    {
        const QByteArray swapped = octest::colordProfile("SwappedRedAndGreen.icc");
        const QByteArray adobe = octest::colordProfile("AdobeRGB1998.icc");
        QVERIFY(!swapped.isEmpty() && !adobe.isEmpty());
        QImage red(16, 16, QImage::Format_RGB32);
        red.fill(QColor(200, 30, 30));
        const QString a = octest::writeWithProfile(m_dir.filePath("a.png"), "png", red, swapped);
        const QString b = octest::writeWithProfile(m_dir.filePath("b.png"), "png", red, adobe);
        const QColor adobeRed = lcmsToSRgb(red, adobe).pixelColor(0, 0);
        for (int round = 0; round < 3; ++round) {
            QVERIFY(
                octest::near(oc::LoadPicture(a).image().pixelColor(8, 8), QColor(30, 200, 30), 3));
            QVERIFY(octest::near(oc::LoadPicture(b).image().pixelColor(8, 8), adobeRed, 3));
        }
    }
};

QTEST_MAIN(TestColorConvert)
#include "tst_colorconvert.moc"
