// SPDX-License-Identifier: GPL-3.0-or-later
#include "imageframe.h"
#include "orientedphoto.h"
#include "picture.h"
#include "testcase.h"
#include "testsupport.h"
#include <QBuffer>
#include <QImageWriter>
#include <QtTest>

class TestPicture : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void himetric_data();
    void himetric();
    void formats_data();
    void formats();
    void badFiles_data();
    void badFiles();
    void furtherTypes();
    void damagedFurtherTypes_data();
    void damagedFurtherTypes();
    void largePictureDecodedNoLargerThanShown();
    void uprightByOrientation_data();
    void uprightByOrientation();
    void handlesAreUnique();
    void frameModes_data();
    void frameModes();

  private:
    QTemporaryDir m_dir;
};

void TestPicture::himetric_data()
{
    QTest::addColumn<int>("px");
    QTest::addColumn<int>("hm");
    QTest::newRow("300") << 300 << 7938;
    QTest::newRow("200") << 200 << 5292;
    QTest::newRow("272") << 272 << 7197;
    QTest::newRow("1") << 1 << 26;
    QTest::newRow("0") << 0 << 0;
}

void TestPicture::himetric()
{
    QFETCH(int, px);
    QFETCH(int, hm);
    QCOMPARE(oc::pixelsToHimetric(px), hm);
}

void TestPicture::formats_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("jpg") << "p.jpg";
    QTest::newRow("JPG upper") << "P.JPG";
    QTest::newRow("bmp") << "p.bmp";
    QTest::newRow("gif") << "p.gif";
    QTest::newRow("dib") << "p.dib";
    QTest::newRow("jpeg") << "p.jpeg";
    QTest::newRow("png") << "p.png";
    QTest::newRow("PNG upper") << "P.PNG";
    QTest::newRow("webp") << "p.webp";
    QTest::newRow("tif") << "p.tif";
    QTest::newRow("tiff") << "p.tiff";
}

void TestPicture::formats()
{
    QFETCH(QString, name);
    const QString path = m_dir.path() + "/" + name;
    if (name.endsWith("gif", Qt::CaseInsensitive)) {
        // Qt reads GIF but does not write it: a minimal 1 x 1 GIF by hand.
        const QByteArray gif = QByteArray::fromHex("47494638396101000100800000000000ffffff21f904010"
                                                   "00000002c00000000010001000002024401003b");
        octest::writeFile(path, gif);
        const oc::Picture p = oc::LoadPicture(path);
        QVERIFY(p.Handle() != 0);
        QCOMPARE(p.pixelSize(), QSize(1, 1));
        return;
    }
    octest::writePicture(path, 300, 200);
    const oc::Picture p = oc::LoadPicture(path);
    QVERIFY(p.Handle() != 0);
    QCOMPARE(p.Width(), 7938);
    QCOMPARE(p.Height(), 5292);
}

void TestPicture::badFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QImage img(64, 64, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QByteArray jpeg = octest::jpegBytes(img);
    QTest::newRow("zero bytes") << QByteArray();
    QTest::newRow("text named jpg") << QByteArray("this is not a picture\n");
    QTest::newRow("header only") << jpeg.left(20);
    QByteArray corrupt = jpeg;
    for (int i = 200; i < corrupt.size() - 2; ++i)
        corrupt[i] = char(0xFF);
    QTest::newRow("corrupt body") << corrupt;
    QTest::newRow("huge claimed bmp") << octest::hugeClaimedBmp();
}

void TestPicture::badFiles()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.path() + "/bad.jpg";
    octest::writeFile(path, bytes);
    const oc::Picture p = oc::LoadPicture(path, QSize(481, 553));
    QCOMPARE(p.Handle(), 0L);
    QVERIFY(oc::LoadPicture(m_dir.path() + "/missing.jpg").isEmpty());
}

// The set-up installs the readers of these; each one missing would hide
// its files from the lists.
void TestPicture::furtherTypes()
{
    const QStringList types = oc::furtherPictureTypes();
    QCOMPARE(types,
             QStringList({"JPEG", "PNG", "WEBP", "TIF", "TIFF", "HEIC", "HEIF", "AVIF", "JXL",
                          "DNG", "CR2", "CR3", "NEF", "ARW", "ORF", "RW2", "RAF", "PEF"}));
}

// A file of each further type cut short, or holding no more than its header,
// is a picture that cannot be loaded.
void TestPicture::damagedFurtherTypes_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("bytes");
    QImage img(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) & 255));
    for (const char* suffix : {"png", "webp", "tif", "tiff", "jpeg"}) {
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        QVERIFY(QImageWriter(&buf, suffix == QByteArray("tif") ? "tiff" : suffix).write(img));
        QTest::newRow(qPrintable(QString(suffix) + " header only")) << suffix << bytes.left(24);
        // A JPEG cut short is decoded with its missing rows grey, as every
        // JPEG decoder does; the others fail.
        if (suffix != QByteArray("jpeg"))
            QTest::newRow(qPrintable(QString(suffix) + " cut in half"))
                << suffix << bytes.left(bytes.size() / 2);
        QTest::newRow(qPrintable(QString(suffix) + " zero bytes")) << suffix << QByteArray();
    }
}

void TestPicture::damagedFurtherTypes()
{
    QFETCH(QString, suffix);
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath("damaged." + suffix);
    octest::writeFile(path, bytes);
    QCOMPARE(oc::LoadPicture(path).Handle(), 0L);
    QCOMPARE(oc::LoadPicture(path, QSize(20, 20)).Handle(), 0L);
}

void TestPicture::largePictureDecodedNoLargerThanShown()
{
    const QString path = octest::writePicture(m_dir.path() + "/big.jpg", 4000, 3000);
    // Fitted into 480 x 550 it is drawn 480 x 360: an eighth (500 x 375) covers that.
    const oc::Picture fitted = oc::LoadPicture(path, QSize(480, 550));
    QCOMPARE(fitted.pixelSize(), QSize(4000, 3000));
    QCOMPARE(fitted.Width(), oc::pixelsToHimetric(4000));
    QCOMPARE(fitted.image().size(), QSize(500, 375));
    // Stretched over 480 x 550 it needs 550 lines: a quarter (1000 x 750).
    const oc::Picture stretched = oc::LoadPicture(path, QSize(480, 550), Qt::IgnoreAspectRatio);
    QCOMPARE(stretched.image().size(), QSize(1000, 750));
    // Smaller than the frame: decoded whole.
    const QString small = octest::writePicture(m_dir.path() + "/small.bmp", 100, 80);
    QCOMPARE(oc::LoadPicture(small, QSize(480, 550)).image().size(), QSize(100, 80));
}

// A photo taken with the camera turned: whole, decoded reduced and stretched,
// it comes out upright, its size the upright picture's. The decoder reduces
// in the file's orientation, so a wrong turn of the asked size would give a
// picture the other way round.
void TestPicture::uprightByOrientation_data()
{
    QTest::addColumn<int>("orientation");
    for (int o = 1; o <= 8; ++o)
        QTest::newRow(qPrintable(QString("orientation %1").arg(o))) << o;
}

void TestPicture::uprightByOrientation()
{
    QFETCH(int, orientation);
    const QString path = octest::writeOrientedPhoto(
        m_dir.filePath(QString("turned%1.jpg").arg(orientation)), orientation, QSize(160, 96));
    const oc::Picture whole = oc::LoadPicture(path);
    QCOMPARE(whole.pixelSize(), QSize(160, 96));
    QCOMPARE(whole.Width(), oc::pixelsToHimetric(160));
    QCOMPARE(whole.Height(), oc::pixelsToHimetric(96));
    QCOMPARE(whole.image().size(), QSize(160, 96));
    QCOMPARE(octest::cornersSeen(whole.image(), whole.image().rect()),
             QString("red green blue yellow"));

    // Fitted into 40 x 40 it is drawn 40 x 24: a quarter covers that.
    const oc::Picture fitted = oc::LoadPicture(path, QSize(40, 40));
    QCOMPARE(fitted.pixelSize(), QSize(160, 96));
    QCOMPARE(fitted.image().size(), QSize(40, 24));
    QCOMPARE(octest::cornersSeen(fitted.image(), fitted.image().rect()),
             QString("red green blue yellow"));

    // Stretched over 80 x 20 it needs 80 columns: a half.
    const oc::Picture stretched = oc::LoadPicture(path, QSize(80, 20), Qt::IgnoreAspectRatio);
    QCOMPARE(stretched.image().size(), QSize(80, 48));
    QCOMPARE(octest::cornersSeen(stretched.image(), stretched.image().rect()),
             QString("red green blue yellow"));
}

void TestPicture::handlesAreUnique()
{
    const QString path = octest::writePicture(m_dir.path() + "/h.bmp", 10, 10);
    const oc::Picture a = oc::LoadPicture(path);
    const oc::Picture b = oc::LoadPicture(path);
    QVERIFY(a.Handle() != 0 && b.Handle() != 0 && a.Handle() != b.Handle());
    QCOMPARE(oc::Picture().Handle(), 0L);
    QCOMPARE(oc::Picture(QImage()).Handle(), 0L);
}

void TestPicture::frameModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("pic");
    QTest::addColumn<QRect>("drawn");
    // Frame contents 200 x 100 at (2, 2) inside a raised 204 x 104 frame.
    QTest::newRow("clip small") << 0 << QSize(50, 20) << QRect(77, 42, 50, 20);
    QTest::newRow("clip large") << 0 << QSize(400, 100) << QRect(-98, 2, 400, 100);
    QTest::newRow("stretch") << 1 << QSize(50, 20) << QRect(2, 2, 200, 100);
    QTest::newRow("zoom wide") << 3 << QSize(400, 100) << QRect(2, 27, 200, 50);
    QTest::newRow("zoom tall") << 3 << QSize(10, 20) << QRect(77, 2, 50, 100);
}

void TestPicture::frameModes()
{
    QFETCH(int, mode);
    QFETCH(QSize, pic);
    QFETCH(QRect, drawn);
    oc::ImageFrame frame;
    frame.setSpecialEffect(1);
    frame.resize(204, 104);
    QImage img(pic, QImage::Format_RGB32);
    img.fill(Qt::green);
    frame.setPicture(oc::Picture(img));
    frame.setPictureSizeMode(mode);
    QCOMPARE(frame.contentsRect(), QRect(2, 2, 200, 100));
    QCOMPARE(frame.pictureRect(), drawn);
    QCOMPARE(frame.WidthTwips(), 204.0 * 15);
    // What shows: the picture's colour in the middle of where it is drawn.
    const QImage shot = frame.grab().toImage();
    const QPoint mid = (drawn & frame.contentsRect()).center();
    QCOMPARE(QColor(shot.pixel(mid)), QColor(Qt::green));
}

QTEST_MAIN(TestPicture)
#include "tst_picture.moc"
