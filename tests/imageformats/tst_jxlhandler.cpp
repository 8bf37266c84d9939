// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG XL pictures through the programs' picture loader: made by cjxl and
// read whole and reduced, upright by the header's orientation, their size
// from the header alone, and a cut, damaged or oversized file refused.
#include "colourphoto.h"
#include "jxlphoto.h"
#include "orientedphoto.h"
#include "picture.h"
#include "picturepart.h"
#include "testcase.h"
#include "testsupport.h"
#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString kUpright = "red green blue yellow";

QString allCorners(const QImage& image)
{
    return octest::cornersSeen(image, image.rect());
}
} // namespace

class TestJxlHandler : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase();
    void readWholeAndReduced_data();
    void readWholeAndReduced();
    void upright_data();
    void upright();
    void typeByContent();
    void damaged_data();
    void damaged();
    void sizeFromTheHeaderAlone_data();
    void sizeFromTheHeaderAlone();
    void decodedSizeAgainstLimit_data();
    void decodedSizeAgainstLimit();

  private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // One photo made by cjxl for the cases that cut or garble it.
    QString madeByCjxl(const QString& name, const QSize& size, const QStringList& options = {});
    QTemporaryDir m_dir;
};

void TestJxlHandler::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(QImageReader::supportedImageFormats().contains("jxl"),
             "the JPEG XL reader is missing");
}

QString TestJxlHandler::madeByCjxl(const QString& name, const QSize& size,
                                   const QStringList& options)
{
    QString error;
    const QString file =
        octest::writeJxlWithCjxl(path(name), octest::cornersPicture(size), options, &error);
    if (file.isEmpty()) qWarning("%s", qPrintable(error));
    return file;
}

void TestJxlHandler::readWholeAndReduced_data()
{
    // cjxl's lossy default, its progressive coding, and lossless, each
    // whole and reduced to sizes on either side of an eighth.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<int>("levels");
    struct Coding {
        const char* name;
        QStringList options;
        int levels;
    };
    const QList<Coding> codings = {
        {"lossy", {}, 24}, {"progressive", {"-p"}, 24}, {"lossless", {"-d", "0"}, 1}};
    for (const Coding& c : codings) {
        QTest::addRow("%s, whole", c.name) << c.options << QSize() << c.levels;
        QTest::addRow("%s, a quarter", c.name) << c.options << QSize(200, 150) << c.levels;
        QTest::addRow("%s, an eighth", c.name) << c.options << QSize(100, 75) << c.levels;
        QTest::addRow("%s, a strip's thumbnail", c.name) << c.options << QSize(64, 48) << c.levels;
    }
}

void TestJxlHandler::readWholeAndReduced()
{
    QFETCH(QStringList, options);
    QFETCH(QSize, asked);
    QFETCH(int, levels);
    const QSize full(800, 600);
    const QString file = madeByCjxl("photo.jxl", full, options);
    QVERIFY(!file.isEmpty());
    QCOMPARE(oc::PictureFileSize(file), full);
    QImageReader reader(file);
    QCOMPARE(reader.format(), QByteArray("jxl"));
    QCOMPARE(reader.size(), full);
    if (asked.isValid()) reader.setScaledSize(asked);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), asked.isValid() ? asked : full);
    QCOMPARE(allCorners(image), kUpright);
    // Flat quarters come back within the coding's loss, even from the DC
    // pass, away from their edges.
    const QColor red = image.pixelColor(image.width() / 8, image.height() / 8);
    QVERIFY2(octest::near(red, QColor(Qt::red), levels), qPrintable(red.name()));
    const QColor yellow = image.pixelColor(image.width() * 7 / 8, image.height() * 7 / 8);
    QVERIFY2(octest::near(yellow, QColor(Qt::yellow), levels), qPrintable(yellow.name()));

    const oc::Picture shown = oc::LoadPicture(file, asked);
    QCOMPARE(shown.pixelSize(), full);
    QCOMPARE(shown.image().size(), asked.isValid() ? asked : full);
    QCOMPARE(allCorners(shown.image()), kUpright);
    const QImage part = oc::LoadPicturePart(file, QRect(400, 0, 400, 300));
    QCOMPARE(part.size(), QSize(400, 300));
    QCOMPARE(allCorners(part), QString("green green green green"));
}

void TestJxlHandler::upright_data()
{
    QTest::addColumn<int>("orientation");
    for (int o = 1; o <= 8; ++o)
        QTest::addRow("orientation %d", o) << o;
}

// The header names the turn; the pixels are stored turned the other way.
// Shown whole, reduced and in part, the picture is upright, its size the
// upright one.
void TestJxlHandler::upright()
{
    QFETCH(int, orientation);
    const QSize upright(128, 96);
    const QString file = octest::writeOrientedJxl(path("turned.jxl"), orientation, upright);
    QVERIFY(!file.isEmpty());
    QCOMPARE(oc::PictureFileSize(file), upright);
    const oc::Picture whole = oc::LoadPicture(file);
    QCOMPARE(whole.pixelSize(), upright);
    QCOMPARE(whole.image().size(), upright);
    QCOMPARE(allCorners(whole.image()), kUpright);
    const oc::Picture reduced = oc::LoadPicture(file, {32, 24});
    QCOMPARE(reduced.image().size(), QSize(32, 24));
    QCOMPARE(allCorners(reduced.image()), kUpright);
    const QImage part = oc::LoadPicturePart(file, QRect(0, 48, 64, 48));
    QCOMPARE(part.size(), QSize(64, 48));
    QCOMPARE(allCorners(part), QString("blue blue blue blue"));
}

// A JPEG XL named otherwise is still read by its content, from a device
// that cannot seek too; a name that says .jxl over other bytes is not.
void TestJxlHandler::typeByContent()
{
    const QString file = madeByCjxl("photo.jxl", {160, 120});
    QVERIFY(!file.isEmpty());
    QFile original(file);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    octest::writeFile(path("photo.png"), bytes);
    const oc::Picture misnamed = oc::LoadPicture(path("photo.png"));
    QCOMPARE(misnamed.pixelSize(), QSize(160, 120));
    QCOMPARE(allCorners(misnamed.image()), kUpright);

    // A buffer the reader sees no file name for, read in one pass.
    QBuffer buffer;
    buffer.setData(bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QImageReader reader(&buffer);
    QCOMPARE(reader.format(), QByteArray("jxl"));
    QCOMPARE(reader.size(), QSize(160, 120));
    QCOMPARE(allCorners(reader.read()), kUpright);

    octest::writeFile(path("text.jxl"), "a letter, not a picture");
    QVERIFY(oc::LoadPicture(path("text.jxl")).isEmpty());
}

void TestJxlHandler::damaged_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QSize>("asked");
    for (const char* how :
         {"empty", "signature only", "half", "last bytes missing", "pixels overwritten"})
        for (const QSize asked : {QSize(), QSize(64, 48)})
            QTest::addRow("%s, %s", how, asked.isValid() ? "thumbnail" : "whole")
                << QStringList() << QString(how) << asked;
    // A progressive file gives its DC pass early: one cut after it is still
    // refused, also for a thumbnail an eighth of it would cover.
    QTest::newRow("progressive, last bytes missing, thumbnail")
        << QStringList{"-p"} << QString("last bytes missing") << QSize(64, 48);
}

// A cut or overwritten file is a picture that cannot be loaded, whole or
// reduced, never a crash.
void TestJxlHandler::damaged()
{
    QFETCH(QStringList, options);
    QFETCH(QString, how);
    QFETCH(QSize, asked);
    const QString good = madeByCjxl("good.jxl", {800, 600}, options);
    QVERIFY(!good.isEmpty());
    QFile f(good);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    QVERIFY(bytes.size() > 400);
    // Whole, it is read: what is refused below is the damage.
    QVERIFY(!oc::LoadPicture(good, asked).isEmpty());
    if (how == "empty")
        bytes.clear();
    else if (how == "signature only")
        bytes.truncate(2);
    else if (how == "half")
        bytes.truncate(bytes.size() / 2);
    else if (how == "last bytes missing")
        bytes.chop(16);
    else
        bytes.replace(bytes.size() / 3, 64, QByteArray(64, '\xff'));
    const QString file = path("damaged.jxl");
    octest::writeFile(file, bytes);
    const oc::Picture p = oc::LoadPicture(file, asked);
    if (how == "pixels overwritten" && !p.isEmpty()) {
        // libjxl may take garbled coefficients as pixels; a picture given
        // has the file's size.
        QCOMPARE(p.pixelSize(), QSize(800, 600));
        return;
    }
    QVERIFY(p.isEmpty());
    if (how != "half" && how != "last bytes missing" && how != "pixels overwritten")
        QVERIFY(!oc::PictureFileSize(file).isValid());
}

void TestJxlHandler::sizeFromTheHeaderAlone_data()
{
    // A header that declares a size and nothing after it: the size is read
    // without any frame to decode; past the longest side it is refused.
    QTest::addColumn<QSize>("declared");
    QTest::addColumn<bool>("sizeKnown");
    QTest::newRow("640 x 480") << QSize(640, 480) << true;
    QTest::newRow("20000 x 20000") << QSize(20000, 20000) << true;
    QTest::newRow("the longest side") << QSize(32767, 23) << true;
    // Refused as the HEIF reader refuses it.
    QTest::newRow("exactly 32768 wide") << QSize(32768, 23) << false;
    QTest::newRow("past the longest side") << QSize(40000, 300) << false;
}

void TestJxlHandler::sizeFromTheHeaderAlone()
{
    QFETCH(QSize, declared);
    QFETCH(bool, sizeKnown);
    const QString file = path("declared.jxl");
    octest::writeFile(file, octest::jxlHeaderOnly(declared));
    QImageReader reader(file);
    QCOMPARE(reader.format(), QByteArray("jxl"));
    QCOMPARE(reader.size(), sizeKnown ? declared : QSize());
    QCOMPARE(oc::PictureFileSize(file), sizeKnown ? declared : QSize());
    // No frame follows: a cut file, refused whatever its size.
    QVERIFY(reader.read().isNull());
    QVERIFY(oc::LoadPicture(file, {64, 64}).isEmpty());
}

void TestJxlHandler::decodedSizeAgainstLimit_data()
{
    // libjxl decodes the whole frame whatever size is asked: its full size
    // is what the allocation limit (in MB) must hold, 1.9 MB here.
    QTest::addColumn<int>("limitMb");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<bool>("shown");
    QTest::newRow("limit 2, whole") << 2 << QSize() << true;
    QTest::newRow("limit 2, thumbnail") << 2 << QSize(64, 48) << true;
    QTest::newRow("limit 1, whole") << 1 << QSize() << false;
    QTest::newRow("limit 1, thumbnail") << 1 << QSize(64, 48) << false;
}

void TestJxlHandler::decodedSizeAgainstLimit()
{
    QFETCH(int, limitMb);
    QFETCH(QSize, asked);
    QFETCH(bool, shown);
    const QString file = madeByCjxl("limit.jxl", {800, 600});
    QVERIFY(!file.isEmpty());
    const int oldLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(limitMb);
    QImageReader reader(file);
    // The size is known whatever the limit.
    QCOMPARE(reader.size(), QSize(800, 600));
    if (asked.isValid()) reader.setScaledSize(asked);
    const QImage image = reader.read();
    QImageReader::setAllocationLimit(oldLimit);
    QCOMPARE(!image.isNull(), shown);
    if (shown) QCOMPARE(allCorners(image), kUpright);
}

QTEST_MAIN(TestJxlHandler)
#include "tst_jxlhandler.moc"
