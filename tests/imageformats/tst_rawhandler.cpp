// SPDX-License-Identifier: GPL-3.0-or-later
// Camera RAW files through the programs' picture loader: the camera's own
// preview, upright by the RAW's orientation, at the camera picture's size;
// a cut or damaged file is a picture that cannot be loaded.
#include "dngfile.h"
#include "orientedphoto.h"
#include "picture.h"
#include "picturepart.h"
#include "testcase.h"
#include "testsupport.h"
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using octest::DngPhoto;

namespace {
const QString kUpright = "red green blue yellow";
const QSize kPreviewUpright(160, 120);
const QSize kSensor(320, 240);

QString allCorners(const QImage& image)
{
    return octest::cornersSeen(image, image.rect());
}

// A DNG whose preview shows the corners picture once turned as the file
// says.
DngPhoto photo(int orientation, bool jpeg)
{
    DngPhoto p;
    p.orientation = orientation;
    p.previewAsJpeg = jpeg;
    p.preview = octest::storedForOrientation(octest::cornersPicture(kPreviewUpright), orientation);
    // The sensor lies as the preview does.
    p.sensor = orientation >= 5 ? kSensor.transposed() : kSensor;
    return p;
}

// A device that cannot seek, as a pipe is.
class StreamBuffer : public QBuffer {
  public:
    using QBuffer::QBuffer;
    bool isSequential() const override { return true; }
};

bool isMagenta(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) > 200;
}
} // namespace

class TestRawHandler : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase();
    void upright_data();
    void upright();
    void reduced_data();
    void reduced();
    void readByLibrawNotAsTiff();
    void cut_data();
    void cut();
    void damaged_data();
    void damaged();
    void jpegNamedAsRawShownByContent();
    void readFromAStream_data();
    void readFromAStream();
    void longFileReadInPlace_data();
    void longFileReadInPlace();
    void typeByContent_data();
    void typeByContent();

  private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestRawHandler::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const char* f : {"dng", "cr2", "cr3", "nef", "arw", "orf", "rw2", "raf", "pef"})
        QVERIFY2(QImageReader::supportedImageFormats().contains(f), f);
}

void TestRawHandler::upright_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("jpeg");
    for (int o : {1, 2, 3, 4, 5, 6, 7, 8}) {
        QTest::addRow("JPEG preview, orientation %d", o) << o << true;
        QTest::addRow("bitmap preview, orientation %d", o) << o << false;
    }
}

// Whole, as a file's own reader gives it, and through the loader at the
// frame's size: the size is the camera picture's, upright; the pixels the
// preview's, turned as the RAW says.
void TestRawHandler::upright()
{
    QFETCH(int, orientation);
    QFETCH(bool, jpeg);
    const QString file = octest::writeDng(path("p.dng"), photo(orientation, jpeg));

    QImageReader reader(file);
    QCOMPARE(reader.format(), QByteArray("dng"));
    QCOMPARE(reader.size(), kSensor);
    QImage whole;
    QVERIFY2(reader.read(&whole), qPrintable(reader.errorString()));
    QCOMPARE(whole.size(), kPreviewUpright);
    QCOMPARE(allCorners(whole), kUpright);

    const oc::Picture p = oc::LoadPicture(file, QSize(200, 200));
    QVERIFY(!p.isEmpty());
    QCOMPARE(p.pixelSize(), kSensor);
    QCOMPARE(p.image().size(), kSensor.scaled(200, 200, Qt::KeepAspectRatio));
    QCOMPARE(allCorners(p.image()), kUpright);
    QCOMPARE(oc::PictureFileSize(file), kSensor);
}

void TestRawHandler::reduced_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<Qt::AspectRatioMode>("mode");
    QTest::newRow("thumbnail") << 1 << QSize(64, 64) << Qt::KeepAspectRatio;
    QTest::newRow("thumbnail, turned") << 6 << QSize(64, 64) << Qt::KeepAspectRatio;
    QTest::newRow("strip row, stretched") << 8 << QSize(80, 20) << Qt::IgnoreAspectRatio;
    QTest::newRow("larger than the preview") << 3 << QSize(300, 300) << Qt::KeepAspectRatio;
}

void TestRawHandler::reduced()
{
    QFETCH(int, orientation);
    QFETCH(QSize, box);
    QFETCH(Qt::AspectRatioMode, mode);
    const QString file = octest::writeDng(path("r.dng"), photo(orientation, true));
    const oc::Picture p = oc::LoadPicture(file, box, mode);
    QVERIFY(!p.isEmpty());
    QCOMPARE(p.pixelSize(), kSensor);
    const QSize expected =
        mode == Qt::IgnoreAspectRatio ? box : kSensor.scaled(box, Qt::KeepAspectRatio);
    QCOMPARE(p.image().size(), expected);
    QCOMPARE(allCorners(p.image()), kUpright);
}

// The first directory of the file holds a small magenta picture, which is
// what a TIFF reader shows; the RAW reader shows the camera's preview.
void TestRawHandler::readByLibrawNotAsTiff()
{
    const QByteArray bytes = octest::dngBytes(photo(6, true));
    const QString asDng = path("camera.dng");
    const QString asTif = path("camera.tif");
    octest::writeFile(asDng, bytes);
    octest::writeFile(asTif, bytes);

    QImageReader tiff(asTif);
    QCOMPARE(tiff.format(), QByteArray("tiff"));
    const QImage seenAsTiff = tiff.read();
    QCOMPARE(seenAsTiff.size(), QSize(16, 12));
    QVERIFY(isMagenta(seenAsTiff.pixel(8, 6)));

    const oc::Picture p = oc::LoadPicture(asDng);
    QVERIFY(!p.isEmpty());
    QCOMPARE(p.pixelSize(), kSensor);
    QCOMPARE(allCorners(p.image()), kUpright);
    for (const QPoint& at : {QPoint(5, 5), QPoint(150, 110), QPoint(80, 60)})
        QVERIFY(!isMagenta(p.image().pixel(at)));
}

void TestRawHandler::cut_data()
{
    // The directories come first, the preview last.
    QTest::addColumn<bool>("jpeg");
    QTest::addColumn<double>("kept");
    for (bool jpeg : {true, false}) {
        const char* kind = jpeg ? "JPEG" : "bitmap";
        QTest::addRow("%s, the header only", kind) << jpeg << 0.0;
        QTest::addRow("%s, a tenth", kind) << jpeg << 0.1;
        QTest::addRow("%s, half", kind) << jpeg << 0.5;
        QTest::addRow("%s, all but the last byte", kind) << jpeg << 1.0;
    }
}

void TestRawHandler::cut()
{
    QFETCH(bool, jpeg);
    QFETCH(double, kept);
    const QByteArray whole = octest::dngBytes(photo(6, jpeg));
    const qsizetype length = kept == 0.0   ? 16
                             : kept == 1.0 ? whole.size() - 1
                                           : qsizetype(whole.size() * kept);
    const QString file = path("cut.dng");
    octest::writeFile(file, whole.left(length));
    QImageReader reader(file);
    QVERIFY(reader.read().isNull());
    QVERIFY(oc::LoadPicture(file, QSize(64, 64)).isEmpty());
    QVERIFY(oc::LoadPicture(file).isEmpty());
    // The same bytes whole are a picture: the cut is what is refused.
    octest::writeFile(file, whole);
    QVERIFY(!oc::LoadPicture(file).isEmpty());
}

void TestRawHandler::damaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = octest::dngBytes(photo(1, true));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("no camera wrote this\n");
    // The preview's JPEG header and tables, overwritten: the preview is
    // the file's last part.
    const qsizetype previewAt = good.size() - octest::jpegBytes(photo(1, true).preview).size();
    QByteArray garbled = good;
    for (qsizetype i = previewAt + 2; i < previewAt + 400; ++i)
        garbled[i] = char(i * 31);
    QTest::newRow("preview garbled") << garbled;
    DngPhoto huge = photo(1, false);
    huge.claimedPreviewSize = QSize(60000, 60000);
    QTest::newRow("bitmap preview claiming 60000 x 60000") << octest::dngBytes(huge);
}

void TestRawHandler::damaged()
{
    QFETCH(QByteArray, bytes);
    const QString file = path("bad.dng");
    octest::writeFile(file, bytes);
    QVERIFY(oc::LoadPicture(file, QSize(64, 64)).isEmpty());
    QVERIFY(oc::LoadPicture(file).isEmpty());
}

// A name that lies is judged by the content, as for every other type; only
// a file that starts as a TIFF file is kept from the TIFF reader.
void TestRawHandler::jpegNamedAsRawShownByContent()
{
    const QString file = path("renamed.nef");
    octest::writeFile(file, octest::jpegBytes(octest::cornersPicture({64, 48})));
    const oc::Picture p = oc::LoadPicture(file);
    QVERIFY(!p.isEmpty());
    QCOMPARE(p.pixelSize(), QSize(64, 48));
    QCOMPARE(allCorners(p.image()), kUpright);
}

void TestRawHandler::readFromAStream_data()
{
    QTest::addColumn<int>("cut");
    QTest::addColumn<bool>("shown");
    QTest::newRow("whole") << 0 << true;
    QTest::newRow("cut by a byte") << 1 << false;
    QTest::newRow("cut by half") << -2 << false;
}

// What cannot seek is read into memory, up to the bound, and read from
// there as a file is.
void TestRawHandler::readFromAStream()
{
    QFETCH(int, cut);
    QFETCH(bool, shown);
    QByteArray bytes = octest::dngBytes(photo(6, true));
    if (cut > 0) bytes.chop(cut);
    if (cut < 0) bytes.truncate(bytes.size() / -cut);
    StreamBuffer stream(&bytes);
    QVERIFY(stream.open(QIODevice::ReadOnly));
    QImageReader reader(&stream, "dng");
    reader.setScaledSize(QSize(120, 160));
    const QImage image = reader.read();
    QCOMPARE(!image.isNull(), shown);
    if (shown) {
        QCOMPARE(image.size(), QSize(120, 160));
        QCOMPARE(allCorners(image), kUpright);
    }
}

void TestRawHandler::longFileReadInPlace_data()
{
    // A small RAW followed by holes (a sparse file, no disk taken): libraw
    // reads what it needs where it is; a file past the bound is refused
    // before any of it is read.
    QTest::addColumn<qint64>("length");
    QTest::addColumn<bool>("shown");
    QTest::newRow("2 GiB of holes") << (qint64(2) << 30) << true;
    QTest::newRow("just within the bound") << (qint64(4) << 30) << true;
    QTest::newRow("one byte past the bound") << (qint64(4) << 30) + 1 << false;
}

void TestRawHandler::longFileReadInPlace()
{
    QFETCH(qint64, length);
    QFETCH(bool, shown);
    const QString file = octest::writeDng(path("long.dng"), photo(8, true));
    QFile f(file);
    QVERIFY(f.resize(length));
    const oc::Picture p = oc::LoadPicture(file, QSize(64, 64));
    QCOMPARE(!p.isEmpty(), shown);
    if (shown) QCOMPARE(allCorners(p.image()), kUpright);
    QVERIFY(f.remove());
}

void TestRawHandler::typeByContent_data()
{
    // Only the types whose first bytes are their own; a DNG, a NEF or a PEF
    // is a TIFF file to anyone looking.
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("RAF") << QByteArray("FUJIFILMCCD-RAW 0201") << QByteArray("raf");
    QTest::newRow("ORF") << QByteArray("IIRO\x08\0\0\0", 8) << QByteArray("orf");
    QTest::newRow("RW2") << QByteArray("IIU\0\x08\0\0\0", 8) << QByteArray("rw2");
    QTest::newRow("CR2") << QByteArray("II*\0\x10\0\0\0CR\x02\0", 12) << QByteArray("cr2");
    QTest::newRow("CR3") << QByteArray("\0\0\0\x18"
                                       "ftypcrx \0\0\0\x01",
                                       16)
                         << QByteArray("cr3");
    QTest::newRow("DNG") << octest::dngBytes(photo(1, true)) << QByteArray();
    QTest::newRow("plain TIFF") << QByteArray("II*\0\x08\0\0\0", 8) << QByteArray();
}

void TestRawHandler::typeByContent()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, format);
    QByteArray bytes = head + QByteArray(64, '\0');
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QImageReader reader(&buffer);
    const QByteArray found = reader.format();
    if (format.isEmpty())
        QVERIFY(!QList<QByteArray>({"dng", "cr2", "cr3", "nef", "arw", "orf", "rw2", "raf", "pef"})
                     .contains(found));
    else
        QCOMPARE(found, format);
}

QTEST_MAIN(TestRawHandler)
#include "tst_rawhandler.moc"
