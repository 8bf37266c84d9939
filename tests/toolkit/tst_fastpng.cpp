// SPDX-License-Identifier: GPL-3.0-or-later
// The fast PNG writer: every kind of picture the thumbnails come in reads
// back as it was, with its texts and colour space, and a refused write is
// reported.
#include "pngfast.h"
#include "testcase.h"
#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QTest>
#include <random>

namespace {

/// Noise over gradients, with alpha rising along the rows when asked: every
/// filter byte and run length gets exercised.
QImage noisy(QSize size, bool alpha, unsigned seed)
{
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // The seed fixes the whole sequence, so two calls with the same arguments give equal pictures.
    // Table rows that call this once for the picture and once for the expected result depend on
    // that.
    std::mt19937 random(seed);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // One draw from 0 to 23 is shared by the three colour channels of a pixel.
            const int n = int(random() % 24);
            // Alpha runs from 0 in the top row to 255 in the bottom one: at height 48, row 24 gets
            // 24 * 255 / 47 = 130. The max keeps a picture one row high from dividing by zero.
            const int a = alpha ? (y * 255 / std::max(1, size.height() - 1)) : 255;
            image.setPixel(x, y, qRgba((x * 3 + n) & 255, (y * 5 + n) & 255, (x + y + n) & 255, a));
        }
    return image;
}

// Decodes with Qt's own PNG reader, so the writer is checked against an independent
// implementation. Bytes that cannot be decoded come back as a null image, which callers notice by
// its size or by isNull.
QImage readBack(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    return reader.read();
}

} // namespace

class TestFastPng : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void readsBackAsItWas_data();
    void readsBackAsItWas();
    void textsAndColourSpace();
    void refusedWriteIsReported();
};

void TestFastPng::readsBackAsItWas_data()
{
    QTest::addColumn<QImage>("picture");
    // Kept apart from the picture because some formats cannot come back in the form they went in.
    QTest::addColumn<QImage>("expected");
    QTest::addColumn<bool>("alpha");

    const QImage rgb = noisy(QSize(128, 96), false, 1);
    QTest::newRow("RGB") << rgb << rgb << false;
    QTest::newRow("RGB 1 x 1") << noisy(QSize(1, 1), false, 2) << noisy(QSize(1, 1), false, 2)
                               << false;
    QTest::newRow("RGB odd 37 x 5")
        << noisy(QSize(37, 5), false, 3) << noisy(QSize(37, 5), false, 3) << false;
    const QImage argb = noisy(QSize(64, 48), true, 4);
    QTest::newRow("alpha") << argb << argb << true;
    const QImage premultiplied = argb.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The expected pixels are taken from the premultiplied copy, not from argb: premultiplying
    // rounds colours and wipes them out where alpha is 0, as in the whole top row.
    QTest::newRow("premultiplied alpha")
        << premultiplied << premultiplied.convertToFormat(QImage::Format_ARGB32) << true;
    // A fully transparent pixel keeps no colour worth keeping, but the
    // failure mark is one: it must stay transparent.
    QImage clear(1, 1, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    QTest::newRow("failure mark") << clear << clear << true;
    const QImage grey = rgb.convertToFormat(QImage::Format_Grayscale8);
    QTest::newRow("grey") << grey << grey << false;
    QImage flat(200, 150, QImage::Format_RGB32);
    flat.fill(QColor(10, 200, 30));
    QTest::newRow("flat") << flat << flat << false;
    // Sixteen bits a channel go out as eight, as a thumbnail needs.
    const QImage deep = argb.convertToFormat(QImage::Format_RGBA64);
    // Widening eight bits to sixteen and narrowing them again loses nothing, so the picture from
    // before the widening is the exact expectation.
    QTest::newRow("16-bit alpha") << deep << argb << true;
    const QImage indexed = rgb.convertToFormat(QImage::Format_Indexed8);
    // Reducing to a palette may already change colours, so the expectation starts from the indexed
    // picture and not from rgb.
    QTest::newRow("palette") << indexed << indexed.convertToFormat(QImage::Format_RGB32) << false;
}

void TestFastPng::readsBackAsItWas()
{
    QFETCH(QImage, picture);
    QFETCH(QImage, expected);
    QFETCH(bool, alpha);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QVERIFY(oc::writeFastPng(&out, picture));
    const QImage got = readBack(out.data());
    QCOMPARE(got.size(), expected.size());
    QCOMPARE(got.hasAlphaChannel(), alpha);
    // Both sides go to one format first, because QImage counts pictures of different formats as
    // unequal even when their pixels agree.
    QCOMPARE(got.convertToFormat(QImage::Format_ARGB32),
             expected.convertToFormat(QImage::Format_ARGB32));
}

void TestFastPng::textsAndColourSpace()
{
    QImage picture = noisy(QSize(16, 16), false, 5);
    picture.setText("Thumb::URI", "file:///tmp/a%20b%5B1%5D.jpg");
    picture.setText("Thumb::MTime", "1766700000");
    // Beyond Latin-1 (an iTXt chunk), and a key PNG cannot hold.
    picture.setText("Software", QString::fromUtf8("Ocellan \u2713 \u00e9"));
    // PNG limits a keyword to 79 bytes, so this one is a single byte too long. The write must
    // still succeed and leave the other texts intact.
    picture.setText(QString(80, 'k'), "too long a key");

    struct Case {
        const char* name;
        QColorSpace space;
    } cases[] = {{"none", QColorSpace()},
                 {"sRGB", QColorSpace(QColorSpace::SRgb)},
                 {"Display P3", QColorSpace(QColorSpace::DisplayP3)}};
    for (const Case& c : cases) {
        // This only tags the picture and converts no pixels, so the same pixel values are expected
        // in each round.
        picture.setColorSpace(c.space);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QVERIFY2(oc::writeFastPng(&out, picture), c.name);
        const QImage got = readBack(out.data());
        QVERIFY2(!got.isNull(), c.name);
        QCOMPARE(got.text("Thumb::URI"), picture.text("Thumb::URI"));
        QCOMPARE(got.text("Thumb::MTime"), picture.text("Thumb::MTime"));
        QCOMPARE(got.text("Software"), picture.text("Software"));
        QVERIFY(got.text(QString(80, 'k')).isEmpty());
        // The second half accepts the untagged case, where neither side has a valid colour space.
        QVERIFY2(got.colorSpace() == c.space || (!c.space.isValid() && !got.colorSpace().isValid()),
                 c.name);
        QCOMPARE(got.convertToFormat(QImage::Format_RGB32), picture);
    }
}

void TestFastPng::refusedWriteIsReported()
{
    const QImage picture = noisy(QSize(128, 96), true, 6);
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    // A buffer opened for reading refuses the bytes, and that refusal has to reach the caller as
    // false.
    QVERIFY(!oc::writeFastPng(&readOnly, picture));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // A null picture and a null device must both be answered with false rather than a crash.
    QVERIFY(!oc::writeFastPng(&out, QImage()));
    QVERIFY(!oc::writeFastPng(nullptr, picture));
}

QTEST_MAIN(TestFastPng)
#include "tst_fastpng.moc"
