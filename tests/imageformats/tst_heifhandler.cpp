// SPDX-License-Identifier: GPL-3.0-or-later
// HEIC, HEIF and AVIF pictures through the programs' picture loader: read
// whole and reduced, upright, with transparency, and a damaged file is a
// picture that cannot be loaded, never a crash.
#include "heifgrid.h"
#include "heifphoto.h"
#include "movingpicture.h"
#include "orientedphoto.h"
#include "picture.h"
#include "picturepart.h"
#include "testcase.h"
#include "testsupport.h"
#include <QBuffer>
#include <QImageReader>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

using octest::HeifCoding;
using octest::HeifPhoto;

namespace {
const QString kUpright = "red green blue yellow";

QString allCorners(const QImage& image)
{
    return octest::cornersSeen(image, image.rect());
}

QImage filled(const QSize& size, Qt::GlobalColor colour)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}
} // namespace

// A file whose coded pixels are read only once released: a decode of it
// stays in the middle, holding its share of the decoders' memory.
class HeldFile : public QIODevice {
  public:
    HeldFile(QByteArray bytes, qint64 heldFrom) : m_bytes(std::move(bytes)), m_heldFrom(heldFrom)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return m_bytes.size(); }
    void release()
    {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            m_released = true;
        }
        m_wake.notify_all();
    }
    std::atomic<bool> held{false};

  protected:
    qint64 readData(char* data, qint64 max) override
    {
        if (pos() + max > m_heldFrom) {
            held = true;
            std::unique_lock<std::mutex> hold(m_lock);
            m_wake.wait(hold, [&] { return m_released; });
        }
        const qint64 n = qMin(max, m_bytes.size() - pos());
        if (n <= 0) return n < 0 ? -1 : 0;
        std::memcpy(data, m_bytes.constData() + pos(), size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    QByteArray m_bytes;
    qint64 m_heldFrom;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_released = false;
};

class TestHeifHandler : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase();
    void readWhole_data();
    void readWhole();
    void readReduced_data();
    void readReduced();
    void reducedColoursAsWhole_data();
    void reducedColoursAsWhole();
    void thumbnailOnlyWhenLargeEnough_data();
    void thumbnailOnlyWhenLargeEnough();
    void upright_data();
    void upright();
    void transparency();
    void typeByContent_data();
    void typeByContent();
    void damaged_data();
    void damaged();
    void garbledDataNeverCrashes_data();
    void garbledDataNeverCrashes();
    void longFileReadInPlace_data();
    void longFileReadInPlace();
    void decodedSizeAgainstLimit_data();
    void decodedSizeAgainstLimit();
    void gridCanvasIsItsSize_data();
    void gridCanvasIsItsSize();
    void sideAtTheBound_data();
    void sideAtTheBound();
    void thinPictureKeepsAPixel_data();
    void thinPictureKeepsAPixel();
    void interfaceDecodeNeverWaitsForAWorkers();

  private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestHeifHandler::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const char* f : {"heic", "heif", "avif"})
        QVERIFY2(formats.contains(f), f);
}

void TestHeifHandler::readWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<HeifCoding>("coding");
    QTest::newRow("heic") << "p.heic" << HeifCoding::Hevc;
    QTest::newRow("HEIC capitals") << "P.HEIC" << HeifCoding::Hevc;
    QTest::newRow("heif") << "p.heif" << HeifCoding::Hevc;
    QTest::newRow("avif") << "p.avif" << HeifCoding::Av1;
    QTest::newRow("AVIF capitals") << "P.AVIF" << HeifCoding::Av1;
    QTest::newRow("AV1 named .heic") << "av1.heic" << HeifCoding::Av1;
    QTest::newRow("HEVC named .jpg") << "hevc.jpg" << HeifCoding::Hevc;
}

void TestHeifHandler::readWhole()
{
    QFETCH(QString, name);
    QFETCH(HeifCoding, coding);
    const QString file =
        octest::writeHeif(path(name), HeifPhoto(octest::cornersPicture({320, 240}), coding));

    QCOMPARE(oc::PictureFileSize(file), QSize(320, 240));
    const oc::Picture p = oc::LoadPicture(file);
    QVERIFY(p.Handle() != 0);
    QCOMPARE(p.pixelSize(), QSize(320, 240));
    QCOMPARE(p.Width(), oc::pixelsToHimetric(320));
    QCOMPARE(p.Height(), oc::pixelsToHimetric(240));
    QCOMPARE(p.image().size(), QSize(320, 240));
    QCOMPARE(allCorners(p.image()), kUpright);

    // Once the header is read the reader still knows the file for its own.
    QImageReader reader(file);
    QCOMPARE(reader.size(), QSize(320, 240));
    QVERIFY(reader.canRead());
    QVERIFY(QByteArrayList({"heic", "heif", "avif"}).contains(reader.format()));
    QCOMPARE(reader.read().size(), QSize(320, 240));

    // The part across the middle holds a piece of every quarter.
    const QImage part = oc::LoadPicturePart(file, QRect(140, 100, 40, 40));
    QCOMPARE(part.size(), QSize(40, 40));
    QCOMPARE(allCorners(part), kUpright);
}

void TestHeifHandler::readReduced_data()
{
    // The reader scales to any size, so the loader asks for the size drawn,
    // never more than the picture's own.
    QTest::addColumn<HeifCoding>("coding");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<Qt::AspectRatioMode>("drawn");
    QTest::addColumn<QSize>("decoded");
    const auto keep = Qt::KeepAspectRatio, stretch = Qt::IgnoreAspectRatio;
    QTest::newRow("heic fitted") << HeifCoding::Hevc << QSize(300, 200) << keep << QSize(266, 200);
    QTest::newRow("heic strip") << HeifCoding::Hevc << QSize(70, 60) << keep << QSize(70, 52);
    QTest::newRow("heic stretched")
        << HeifCoding::Hevc << QSize(100, 40) << stretch << QSize(100, 40);
    QTest::newRow("heic stretched wider than itself")
        << HeifCoding::Hevc << QSize(900, 40) << stretch << QSize(640, 40);
    QTest::newRow("avif fitted") << HeifCoding::Av1 << QSize(100, 100) << keep << QSize(100, 75);
    QTest::newRow("avif larger than the picture")
        << HeifCoding::Av1 << QSize(2000, 2000) << keep << QSize(640, 480);
}

void TestHeifHandler::readReduced()
{
    QFETCH(HeifCoding, coding);
    QFETCH(QSize, shown);
    QFETCH(Qt::AspectRatioMode, drawn);
    QFETCH(QSize, decoded);
    const QString file = octest::writeHeif(path("reduced.heic"),
                                           HeifPhoto(octest::cornersPicture({640, 480}), coding));
    const oc::Picture p = oc::LoadPicture(file, shown, drawn);
    QVERIFY(p.Handle() != 0);
    QCOMPARE(p.pixelSize(), QSize(640, 480));
    QCOMPARE(p.image().size(), decoded);
    QCOMPARE(allCorners(p.image()), kUpright);
}

void TestHeifHandler::reducedColoursAsWhole_data()
{
    // A picture reduced to half or less is averaged down from the decoded
    // luma and chroma and only then converted; it must show the colours
    // libheif's own conversion of the whole picture shows, scaled the same.
    // An odd side is coded larger and cropped, inside a grid as libheif
    // writes it.
    QTest::addColumn<HeifCoding>("coding");
    QTest::addColumn<int>("matrix"); // -1: no colour box
    QTest::addColumn<bool>("fullRange");
    QTest::addColumn<QSize>("size");
    const auto hevc = HeifCoding::Hevc, av1 = HeifCoding::Av1;
    const QSize even(640, 480), odd(643, 481);
    QTest::newRow("heic, no colour box") << hevc << -1 << true << even;
    QTest::newRow("heic odd sides, no colour box") << hevc << -1 << true << odd;
    QTest::newRow("heic BT.601 full") << hevc << 6 << true << odd;
    QTest::newRow("heic BT.709 limited") << hevc << 1 << false << even;
    QTest::newRow("heic BT.2020 full") << hevc << 9 << true << odd;
    QTest::newRow("heic identity matrix") << hevc << 0 << true << even;
    QTest::newRow("avif BT.709 full") << av1 << 1 << true << odd;
    QTest::newRow("avif BT.601 limited") << av1 << 6 << false << even;
}

void TestHeifHandler::reducedColoursAsWhole()
{
    QFETCH(HeifCoding, coding);
    QFETCH(int, matrix);
    QFETCH(bool, fullRange);
    QFETCH(QSize, size);
    // Smooth hues across the picture, no flat quarters: every colour channel
    // and both chroma planes vary.
    QImage pixels(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            pixels.setPixel(x, y,
                            QColor::fromHsv((x * 359) / size.width(),
                                            96 + (y * 159) / size.height(),
                                            255 - (x + y) * 100 / (size.width() + size.height()))
                                .rgb());
    HeifPhoto photo(pixels, coding);
    if (matrix >= 0) {
        photo.nclxPrimaries = 1;
        photo.nclxMatrix = matrix;
        photo.nclxFullRange = fullRange;
    }
    const QString file = octest::writeHeif(path("colours.heic"), photo);
    const QSize shown(size.width() / 8, size.height() / 8);
    const QImage reduced = oc::LoadPicture(file, shown, Qt::IgnoreAspectRatio).image();
    const QImage whole = oc::LoadPicture(file).image();
    QCOMPARE(whole.size(), size);
    QCOMPARE(reduced.size(), shown);
    const QImage expected = whole.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    double total = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = reduced.pixel(x, y), b = expected.pixel(x, y);
            for (int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)}) {
                worst = std::max(worst, std::abs(d));
                total += std::abs(d);
            }
        }
    const double mean = total / (3.0 * shown.width() * shown.height());
    QVERIFY2(worst <= 6 && mean <= 1.0,
             qPrintable(QString("worst step %1, mean %2").arg(worst).arg(mean)));
}

void TestHeifHandler::thumbnailOnlyWhenLargeEnough_data()
{
    // A 640 x 480 picture in quarters, with an embedded blue thumbnail.
    QTest::addColumn<QSize>("thumbnailPicture");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QString>("seen");
    const QString thumb = "blue blue blue blue";
    QTest::newRow("160 x 120 thumbnail covers 80 x 60")
        << QSize(640, 480) << QSize(80, 60) << thumb;
    QTest::newRow("exactly its size") << QSize(640, 480) << QSize(160, 120) << thumb;
    QTest::newRow("too small for 320 x 240") << QSize(640, 480) << QSize(320, 240) << kUpright;
    QTest::newRow("whole picture asked") << QSize(640, 480) << QSize() << kUpright;
    QTest::newRow("other proportions") << QSize(480, 480) << QSize(80, 60) << kUpright;
}

void TestHeifHandler::thumbnailOnlyWhenLargeEnough()
{
    QFETCH(QSize, thumbnailPicture);
    QFETCH(QSize, shown);
    QFETCH(QString, seen);
    HeifPhoto photo(octest::cornersPicture({640, 480}));
    photo.thumbnail = filled(thumbnailPicture, Qt::blue);
    photo.thumbnailBox = 160;
    const QString file = octest::writeHeif(path("thumbnailed.heic"), photo);
    const oc::Picture p = oc::LoadPicture(file, shown);
    QVERIFY(p.Handle() != 0);
    QCOMPARE(p.pixelSize(), QSize(640, 480));
    QCOMPARE(p.image().size(), shown.isValid() ? shown : QSize(640, 480));
    QCOMPARE(allCorners(p.image()), seen);
}

void TestHeifHandler::upright_data()
{
    // The file turns its pixels with irot / imir and repeats the turn in an
    // Exif Orientation tag, as phones save them: turned once, not twice.
    // Listed before the codec's property too, as some files have them.
    QTest::addColumn<HeifCoding>("coding");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("transformsFirst");
    for (const bool first : {false, true}) {
        const char* where = first ? "listed first" : "listed last";
        for (int o = 1; o <= 8; ++o)
            QTest::addRow("heic orientation %d, %s", o, where) << HeifCoding::Hevc << o << first;
        for (int o : {2, 3, 5, 6})
            QTest::addRow("avif orientation %d, %s", o, where) << HeifCoding::Av1 << o << first;
    }
}

void TestHeifHandler::upright()
{
    QFETCH(HeifCoding, coding);
    QFETCH(int, orientation);
    QFETCH(bool, transformsFirst);
    const QImage stored =
        octest::storedForOrientation(octest::cornersPicture({128, 96}), orientation);
    HeifPhoto photo(stored, coding, orientation);
    photo.transformsFirst = transformsFirst;
    const QString file = octest::writeHeif(path("turned.heic"), photo);
    QCOMPARE(oc::PictureFileSize(file), QSize(128, 96));
    const oc::Picture whole = oc::LoadPicture(file);
    QCOMPARE(whole.pixelSize(), QSize(128, 96));
    QCOMPARE(whole.image().size(), QSize(128, 96));
    QCOMPARE(allCorners(whole.image()), kUpright);
    const oc::Picture reduced = oc::LoadPicture(file, {32, 24});
    QCOMPARE(reduced.pixelSize(), QSize(128, 96));
    QCOMPARE(reduced.image().size(), QSize(32, 24));
    QCOMPARE(allCorners(reduced.image()), kUpright);
}

void TestHeifHandler::transparency()
{
    // Left half clear, right half opaque red.
    QImage rgba(64, 32, QImage::Format_ARGB32);
    rgba.fill(Qt::transparent);
    for (int y = 0; y < 32; ++y)
        for (int x = 32; x < 64; ++x)
            rgba.setPixel(x, y, qRgba(255, 0, 0, 255));
    const QString file = octest::writeHeif(path("clear.avif"), HeifPhoto(rgba, HeifCoding::Av1));
    const QImage img = oc::LoadPicture(file).image();
    QVERIFY(img.hasAlphaChannel());
    QVERIFY(qAlpha(img.pixel(8, 16)) < 16);
    QVERIFY(qAlpha(img.pixel(56, 16)) > 240);
    QVERIFY(qRed(img.pixel(56, 16)) > 200);
}

void TestHeifHandler::typeByContent_data()
{
    // The brands of the leading "ftyp" box decide, whatever the name says.
    QTest::addColumn<QByteArray>("ftyp"); // size, "ftyp", major brand, minor version, compatible
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("heic") << QByteArray::fromHex("00000018") + "ftypheic" + QByteArray(4, 0) +
                                 "mif1heic"
                          << QByteArray("heic");
    QTest::newRow("heix") << QByteArray::fromHex("00000014") + "ftypheix" + QByteArray(4, 0) +
                                 "mif1"
                          << QByteArray("heic");
    QTest::newRow("mif1, then heic")
        << QByteArray::fromHex("00000018") + "ftypmif1" + QByteArray(4, 0) + "mif1heic"
        << QByteArray("heic");
    QTest::newRow("avif") << QByteArray::fromHex("0000001c") + "ftypavif" + QByteArray(4, 0) +
                                 "avifmif1miaf"
                          << QByteArray("avif");
    QTest::newRow("mif1, then avif")
        << QByteArray::fromHex("00000018") + "ftypmif1" + QByteArray(4, 0) + "miafavif"
        << QByteArray("avif");
    QTest::newRow("mif1 alone") << QByteArray::fromHex("00000014") + "ftypmif1" + QByteArray(4, 0) +
                                       "mif1"
                                << QByteArray("heif");
    QTest::newRow("a brand past the box's end")
        << QByteArray::fromHex("00000014") + "ftypisom" + QByteArray(4, 0) + "mp41heic"
        << QByteArray();
    QTest::newRow("mp4 video") << QByteArray::fromHex("00000018") + "ftypisom" + QByteArray(4, 0) +
                                      "isommp41"
                               << QByteArray();
    QTest::newRow("box too small")
        << QByteArray::fromHex("00000008") + "ftypheic" + QByteArray(8, 0) << QByteArray();
    QTest::newRow("no ftyp box") << QByteArray::fromHex("00000018") + "moovheic" +
                                        QByteArray(4, 0) + "mif1heic"
                                 << QByteArray();
}

void TestHeifHandler::typeByContent()
{
    QFETCH(QByteArray, ftyp);
    QFETCH(QByteArray, format);
    QByteArray bytes = ftyp + QByteArray(64, '\0');
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(QImageReader::imageFormat(&buffer), format);
    QCOMPARE(buffer.pos(), 0);
}

void TestHeifHandler::damaged_data()
{
    QTest::addColumn<HeifCoding>("coding");
    QTest::addColumn<QString>("how");
    for (const auto& [coding, type] :
         {std::pair{HeifCoding::Hevc, "heic"}, std::pair{HeifCoding::Av1, "avif"}})
        for (const char* how :
             {"empty", "ftyp box only", "half", "last byte missing", "boxes overwritten"})
            QTest::addRow("%s: %s", type, how) << coding << QString(how);
}

void TestHeifHandler::damaged()
{
    QFETCH(HeifCoding, coding);
    QFETCH(QString, how);
    QByteArray bytes = octest::heifBytes(HeifPhoto(octest::cornersPicture({320, 240}), coding));
    QVERIFY(bytes.size() > 200);
    const int ftypSize = int(qFromBigEndian<quint32>(bytes.constData()));
    if (how == "empty")
        bytes.clear();
    else if (how == "ftyp box only")
        bytes.truncate(ftypSize);
    else if (how == "half")
        bytes.truncate(bytes.size() / 2);
    else if (how == "last byte missing")
        bytes.chop(1);
    else
        bytes.replace(ftypSize, 64, QByteArray(64, '\xff'));
    const QString file = path(coding == HeifCoding::Av1 ? "damaged.avif" : "damaged.heic");
    octest::writeFile(file, bytes);

    QVERIFY(oc::LoadPicture(file).isEmpty());
    QVERIFY(oc::LoadPicture(file, {80, 60}).isEmpty());
    QVERIFY(!oc::PictureFileSize(file).isValid());
    QVERIFY(oc::LoadPicturePart(file, QRect(0, 0, 10, 10)).isNull());
}

void TestHeifHandler::garbledDataNeverCrashes_data()
{
    QTest::addColumn<HeifCoding>("coding");
    QTest::newRow("heic") << HeifCoding::Hevc;
    QTest::newRow("avif") << HeifCoding::Av1;
}

void TestHeifHandler::garbledDataNeverCrashes()
{
    // Bytes garbled anywhere past the file type: the decoders may give a
    // spoilt picture or none, but a picture given has the file's size.
    QFETCH(HeifCoding, coding);
    const QByteArray good =
        octest::heifBytes(HeifPhoto(octest::cornersPicture({160, 120}), coding));
    QVERIFY(!good.isEmpty());
    const QString file = path("garbled.heic");
    for (int i = 1; i < 40; ++i) {
        QByteArray bytes = good;
        const qsizetype at = 24 + (qsizetype(i) * 7919) % (bytes.size() - 24);
        for (qsizetype k = at; k < qMin(at + 4, bytes.size()); ++k)
            bytes[k] = char(bytes[k] ^ (0x5a + i));
        octest::writeFile(file, bytes);
        const oc::Picture p = oc::LoadPicture(file);
        if (!p.isEmpty()) QCOMPARE(p.image().size(), p.pixelSize());
    }
}

void TestHeifHandler::longFileReadInPlace_data()
{
    // A small picture followed by holes (a sparse file, no disk taken): the
    // reader reads the boxes it needs where they are; a file past the bound
    // is refused before any of it is read.
    QTest::addColumn<qint64>("length");
    QTest::addColumn<bool>("shown");
    QTest::newRow("2 GiB of holes") << (qint64(2) << 30) << true;
    // The reader's bound, 4 GiB.
    QTest::newRow("just within the bound") << (qint64(4) << 30) << true;
    QTest::newRow("one byte past the bound") << (qint64(4) << 30) + 1 << false;
    QTest::newRow("9 GiB of holes") << (qint64(9) << 30) << false;
}

void TestHeifHandler::longFileReadInPlace()
{
    QFETCH(qint64, length);
    QFETCH(bool, shown);
    const QString file =
        octest::writeHeif(path("long.heic"), HeifPhoto(octest::cornersPicture({320, 240})));
    QFile f(file);
    QVERIFY(f.resize(length));
    const oc::Picture p = oc::LoadPicture(file);
    QCOMPARE(!p.isEmpty(), shown);
    if (shown) {
        QCOMPARE(p.image().size(), QSize(320, 240));
        QCOMPARE(allCorners(p.image()), kUpright);
    }
    QCOMPARE(oc::PictureFileSize(file).isValid(), shown);
    QVERIFY(f.remove());
}

void TestHeifHandler::decodedSizeAgainstLimit_data()
{
    // Grids of 256 x 256 tiles that all point at one coded tile: the file
    // stays small whatever size the grid declares, and the whole grid is
    // decoded before it is scaled, so the decoded size is what the
    // allocation limit (in MB) must hold.
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("limitMb");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<bool>("shown");
    QTest::newRow("4 tiles, whole") << 2 << 128 << QSize() << true;
    QTest::newRow("4 tiles, thumbnail") << 2 << 128 << QSize(128, 128) << true;
    QTest::newRow("256 tiles, 64 MB decoded, limit 128") << 16 << 128 << QSize(128, 128) << true;
    QTest::newRow("256 tiles, 64 MB decoded, limit 32") << 16 << 32 << QSize(128, 128) << false;
    QTest::newRow("4096 tiles, 1 GB decoded, thumbnail") << 64 << 128 << QSize(128, 128) << false;
    QTest::newRow("4096 tiles, 1 GB decoded, frame") << 64 << 128 << QSize(1024, 1024) << false;
}

void TestHeifHandler::decodedSizeAgainstLimit()
{
    QFETCH(int, across);
    QFETCH(int, limitMb);
    QFETCH(QSize, asked);
    QFETCH(bool, shown);
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(Qt::blue);
    const QByteArray bytes = octest::heifGridBytes(tile, across, across);
    QVERIFY(!bytes.isEmpty());
    QVERIFY(bytes.size() < 256 * 1024);
    const QString file = path("grid.heic");
    octest::writeFile(file, bytes);

    const int oldLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(limitMb);
    QImageReader reader(file);
    // The declared size is known without decoding, whatever the limit.
    QCOMPARE(reader.size(), QSize(256 * across, 256 * across));
    if (asked.isValid()) reader.setScaledSize(asked);
    const QImage image = reader.read();
    QImageReader::setAllocationLimit(oldLimit);
    QCOMPARE(!image.isNull(), shown);
    if (shown) {
        QCOMPARE(image.size(), asked.isValid() ? asked : QSize(512, 512));
        QCOMPARE(allCorners(image), QString("blue blue blue blue"));
    }
}

void TestHeifHandler::gridCanvasIsItsSize_data()
{
    // A grid of 2 x 2 tiles of 64 x 64 whose ispe says 128 x 128: libheif
    // allocates the canvas its data declares before any tile is decoded,
    // gigabytes for a file of a few hundred bytes; such a picture is refused.
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<bool>("shown");
    QTest::newRow("as large as its tiles") << QSize(128, 128) << true;
    QTest::newRow("a canvas of 3 GB") << QSize(26991, 30316) << false;
    QTest::newRow("wider only") << QSize(4096, 128) << false;
    QTest::newRow("smaller than its tiles") << QSize(64, 64) << false;
}

void TestHeifHandler::gridCanvasIsItsSize()
{
    QFETCH(QSize, canvas);
    QFETCH(bool, shown);
    const QString file = path("canvas.heic");
    octest::writeFile(file, octest::heifGridBytes(filled({64, 64}, Qt::blue), 2, 2, canvas));
    QCOMPARE(oc::PictureFileSize(file), QSize(128, 128));
    for (const QSize shownIn : {QSize(), QSize(80, 60), QSize(1024, 768)}) {
        const oc::Picture p = oc::LoadPicture(file, shownIn);
        QCOMPARE(!p.isEmpty(), shown);
        if (shown) QCOMPARE(allCorners(p.image()), QString("blue blue blue blue"));
    }
}

void TestHeifHandler::sideAtTheBound_data()
{
    // A side of 32768 pixels or more is refused, however few the pixels.
    QTest::addColumn<int>("across");
    QTest::addColumn<bool>("known");
    QTest::newRow("32512 x 256") << 127 << true;
    QTest::newRow("32768 x 256") << 128 << false;
}

void TestHeifHandler::sideAtTheBound()
{
    QFETCH(int, across);
    QFETCH(bool, known);
    const QString file = path("long.heic");
    octest::writeFile(file, octest::heifGridBytes(filled({256, 256}, Qt::blue), across, 1));
    QCOMPARE(oc::PictureFileSize(file).isValid(), known);
    if (known) QCOMPARE(oc::PictureFileSize(file), QSize(256 * across, 256));
}

void TestHeifHandler::thinPictureKeepsAPixel_data()
{
    // Fitted into the strip's box, a side shorter than a pixel would be 0: the
    // loader asks for one pixel, not for the whole picture.
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QSize>("decoded");
    QTest::newRow("wide") << QSize(320, 2) << QSize(128, 128) << QSize(128, 1);
    QTest::newRow("tall") << QSize(2, 640) << QSize(256, 256) << QSize(1, 256);
    QTest::newRow("wide, in a row") << QSize(640, 2) << QSize(80, 60) << QSize(80, 1);
}

void TestHeifHandler::thinPictureKeepsAPixel()
{
    QFETCH(QSize, stored);
    QFETCH(QSize, shown);
    QFETCH(QSize, decoded);
    const QString file = octest::writeHeif(path("thin.heic"), HeifPhoto(filled(stored, Qt::red)));
    const oc::Picture p = oc::LoadPicture(file, shown);
    QVERIFY(!p.isEmpty());
    QCOMPARE(p.pixelSize(), stored);
    QCOMPARE(p.image().size(), decoded);
}

void TestHeifHandler::interfaceDecodeNeverWaitsForAWorkers()
{
    // With a 1 MB allocation limit the decoders share 2 MB; a worker's
    // frame of a 480 x 360 sequence alone holds more than that. A sequence's
    // frames are read only as they are decoded: this one's are held back.
    const int limit = QImageReader::allocationLimit();
    const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
    QImageReader::setAllocationLimit(1);
    const QImage frame = octest::cornersPicture({480, 360});
    const QByteArray bytes = octest::avifSequenceBytes({frame, frame}, 100, false);
    const qsizetype mdat = bytes.indexOf("mdat");
    QVERIFY(mdat > 0);
    const QString small =
        octest::writeHeif(path("frame.heic"), HeifPhoto(octest::cornersPicture({64, 48})));
    HeldFile file(bytes, mdat + 8);
    QImage workers;
    std::thread worker([&] {
        QImageReader reader(&file, "avif");
        workers = reader.read();
    });
    const bool held = QTest::qWaitFor([&] { return file.held.load(); }, 10000);
    // The interface thread's decode (the frame's) goes ahead beside it. Were
    // it to wait, the guard lets the worker end after 10 s, and tells.
    std::atomic<bool> releasedByGuard{false};
    std::mutex guardLock;
    std::condition_variable guardWake;
    bool interfaceDone = false;
    std::thread guard([&] {
        std::unique_lock<std::mutex> hold(guardLock);
        if (!guardWake.wait_for(hold, std::chrono::seconds(10), [&] { return interfaceDone; }))
            releasedByGuard = true;
        hold.unlock();
        file.release();
    });
    const oc::Picture shown = oc::LoadPicture(small);
    {
        const std::lock_guard<std::mutex> hold(guardLock);
        interfaceDone = true;
    }
    guardWake.notify_all();
    guard.join();
    worker.join();
    QVERIFY(held);
    QVERIFY(!releasedByGuard);
    QCOMPARE(shown.image().size(), QSize(64, 48));
    QCOMPARE(allCorners(shown.image()), kUpright);
    QCOMPARE(workers.size(), QSize(480, 360));
}

QTEST_MAIN(TestHeifHandler)
#include "tst_heifhandler.moc"
