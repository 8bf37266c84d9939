// SPDX-License-Identifier: GPL-3.0-or-later
// The show's image control: it takes the picture's own size, and decodes only
// the part that its window shows.
#include "colourphoto.h"
#include "orientedphoto.h"
#include "showpicture.h"
#include "sixteenbitpng.h"
#include "testcase.h"
#include "testsupport.h"
#include <QImageReader>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestShowPicture : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void takesThePictureSize()
    {
        QWidget window;
        window.resize(800, 600);
        ShowPicture pic(&window);
        pic.resize(10, 10);
        QVERIFY(pic.setPictureFile(octest::writePicture(m_dir.filePath("p.bmp"), 37, 21)));
        QCOMPARE(pic.size(), QSize(37, 21));
        QCOMPARE(pic.WidthTwips(), 37 * 15.0);
        QCOMPARE(pic.HeightTwips(), 21 * 15.0);
        QVERIFY(pic.decodeVisiblePart());
        QCOMPARE(pic.decodedPart(), QRect(0, 0, 37, 21));
        QCOMPARE(pic.decodedImage().pixelColor(5, 5), QColor(Qt::red));
    }

    // A JPEG whose profile swaps red and green shows its red pixels green,
    // whether shown reduced (the whole picture, decoded small) or at its own
    // size (only the part the screen shows).
    void coloursAsTheProfileSays_data()
    {
        QTest::addColumn<QSize>("bound");
        QTest::newRow("reduced") << QSize(100, 75);
        QTest::newRow("own size, a part") << QSize();
    }
    void coloursAsTheProfileSays()
    {
        QFETCH(QSize, bound);
        const QByteArray swapped = octest::colordProfile("SwappedRedAndGreen.icc");
        QVERIFY2(!swapped.isEmpty(), "colord-data is not installed");
        QImage pixels(400, 300, QImage::Format_RGB32);
        pixels.fill(QColor(200, 30, 30));
        const QString path =
            octest::writeWithProfile(m_dir.filePath("swapped.jpg"), "jpeg", pixels, swapped);
        QWidget window;
        window.resize(200, 150);
        ShowPicture pic(&window);
        QVERIFY(pic.setPictureFile(path, bound));
        QCOMPARE(pic.reduced(), bound.isValid());
        QVERIFY(pic.decodeVisiblePart());
        const QImage shown = pic.decodedImage();
        QVERIFY(!shown.isNull());
        const QColor got = shown.pixelColor(shown.width() / 2, shown.height() / 2);
        QVERIFY2(octest::near(got, QColor(30, 200, 30), 3), qPrintable(got.name()));
    }

    // A 16-bit RGB PNG with a transparency colour is shown as libpng reads
    // it, reduced or the part on screen.
    void sixteenBitPngWithClearColour_data() { coloursAsTheProfileSays_data(); }
    void sixteenBitPngWithClearColour()
    {
        QFETCH(QSize, bound);
        const QString path =
            octest::writeSixteenBitPng(m_dir.filePath("deep.png"), QSize(400, 300));
        QVERIFY(!path.isEmpty());
        const QImage reference = octest::libpngReading(path);
        QVERIFY(!reference.isNull());
        QWidget window;
        window.resize(200, 150);
        ShowPicture pic(&window);
        QVERIFY(pic.setPictureFile(path, bound));
        QVERIFY(pic.decodeVisiblePart());
        const QImage shown = pic.decodedImage();
        QVERIFY(!shown.isNull());
        const QRect part = pic.decodedPart();
        // The shown pixels against the reference's at the same places.
        const QImage want = bound.isValid() ? reference.scaled(shown.size()) : reference.copy(part);
        for (const QPoint at : {QPoint(shown.width() / 4, shown.height() / 4),
                                QPoint(shown.width() * 3 / 4, shown.height() / 4),
                                QPoint(shown.width() / 4, shown.height() * 9 / 10),
                                QPoint(shown.width() / 2, shown.height() / 2)}) {
            const QColor got = shown.pixelColor(at), expected = want.pixelColor(at);
            QCOMPARE(got.alpha(), expected.alpha());
            if (expected.alpha() > 0)
                QVERIFY2(octest::near(got, expected, 2),
                         qPrintable(got.name() + " not " + expected.name()));
        }
    }

    void namesNoPicture_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("the store's 0") << "0";
        QTest::newRow("a cleared entry") << "";
        QTest::newRow("a moved file") << m_dir.filePath("gone.jpg");
        QTest::newRow("not a picture") << m_dir.filePath("text.jpg");
        QTest::newRow("a folder") << m_dir.path();
    }
    void namesNoPicture()
    {
        QFETCH(QString, path);
        octest::writeFile(m_dir.filePath("text.jpg"), "these are not the bytes of a picture");
        QWidget window;
        ShowPicture pic(&window);
        QVERIFY(pic.setPictureFile(octest::writePicture(m_dir.filePath("ok.bmp"), 4, 4)));
        QVERIFY(!pic.setPictureFile(path));
        QVERIFY(!pic.hasPicture());
        QVERIFY(!pic.decodeVisiblePart());
    }

    // The header reads, the data does not: found out when the picture is
    // decoded. (A PNG whose compressed pixels were overwritten.)
    void damagedPastItsHeader()
    {
        QImage img(64, 64, QImage::Format_RGB32);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                img.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) & 255));
        const QString path = m_dir.filePath("damaged.png");
        QVERIFY(img.save(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const QByteArray data = f.readAll();
        const qsizetype idat = data.indexOf("IDAT");
        QVERIFY(idat > 0);
        f.seek(idat + 8);
        f.write(QByteArray(64, '\xff'));
        f.close();
        QWidget window;
        window.resize(200, 200);
        ShowPicture pic(&window);
        QVERIFY(pic.setPictureFile(path));
        QCOMPARE(pic.size(), QSize(64, 64));
        QVERIFY(!pic.decodeVisiblePart());
        QVERIFY(!pic.hasPicture());
    }

    // An 8000 x 6000 photo centred in an 800 x 600 window: only the middle
    // 800 x 600 is decoded. The reader is held to 10 MB, which a full decode
    // (48 MB even in grey) could never pass.
    void largePhotoDecodesOnlyWhatTheWindowShows()
    {
        const QString path = m_dir.filePath("large.jpg");
        {
            QImage img(8000, 6000, QImage::Format_Grayscale8);
            img.fill(40);
            QPainter p(&img);
            p.fillRect(4000, 0, 4000, 6000, QColor(220, 220, 220)); // right half light
            p.end();
            QVERIFY(img.save(path, "JPG", 50));
        }
        const int oldLimit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(10);
        QWidget window;
        window.resize(800, 600);
        ShowPicture pic(&window);
        QVERIFY(pic.setPictureFile(path));
        QCOMPARE(pic.size(), QSize(8000, 6000));
        pic.move(-3600, -2700);
        const bool decoded = pic.decodeVisiblePart();
        QImageReader::setAllocationLimit(oldLimit);
        QVERIFY(decoded);
        QCOMPARE(pic.decodedPart(), QRect(3600, 2700, 800, 600));
        const QImage part = pic.decodedImage();
        QCOMPARE(part.size(), QSize(800, 600));
        QVERIFY(qGray(part.pixel(200, 300)) < 80);  // left of the middle: dark
        QVERIFY(qGray(part.pixel(600, 300)) > 180); // right of the middle: light

        // Drawn where it stands: the window's middle shows the photo's middle.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage shot = window.grab().toImage();
        QVERIFY(qGray(shot.pixel(200, 300)) < 80);
        QVERIFY(qGray(shot.pixel(600, 300)) > 180);
    }

    void reportsTheButtonReleased_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("number");
        QTest::newRow("left") << Qt::LeftButton << 1;
        QTest::newRow("right") << Qt::RightButton << 2;
        QTest::newRow("middle") << Qt::MiddleButton << 4;
    }
    void reportsTheButtonReleased()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, number);
        QWidget window;
        window.resize(200, 200);
        ShowPicture pic(&window);
        QVERIFY(pic.setPictureFile(octest::writePicture(m_dir.filePath("b.bmp"), 50, 50)));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy spy(&pic, &ShowPicture::MouseUp);
        QTest::mouseClick(&pic, button, Qt::ShiftModifier, QPoint(10, 20));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), number);
        QCOMPARE(spy.at(0).at(1).toInt(), 1);
    }

  private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestShowPicture)
#include "tst_showpicture.moc"
