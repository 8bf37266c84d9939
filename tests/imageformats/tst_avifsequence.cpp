// SPDX-License-Identifier: GPL-3.0-or-later
// AVIF image sequences through the HEIF reader: every frame in its order with
// its duration, also from a file that holds the sequence alone (no still
// item), and the first frame wherever a still picture is loaded.
#include "movingpicture.h"
#include "picture.h"
#include "picturepart.h"
#include "testcase.h"
#include "testsupport.h"
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// Writes short AVIF sequences of plain colours to a temporary folder, then reads them back through
// QImageReader and through the program's own loading functions. A colour's index in kColours is
// its frame number, for the writer and the expectations alike, so a wrong order shows as a wrong
// colour. One counter numbers the files across all tests, so no row reads what another wrote. The
// damaged files are made by cutting or changing the bytes of a good sequence at boxes found by
// name.
const QList<QColor> kColours{Qt::red, Qt::green, Qt::blue};

QColor centre(const QImage& img)
{
    return img.pixelColor(img.width() / 2, img.height() / 2);
}

bool near(const QColor& a, const QColor& b)
{
    // Each channel may be off by up to 8, since coding can shift a colour slightly: for 255, a
    // decoded 247 passes and 246 does not.
    return qAbs(a.red() - b.red()) <= 8 && qAbs(a.green() - b.green()) <= 8 &&
           qAbs(a.blue() - b.blue()) <= 8;
}

} // namespace

class TestAvifSequence : public octest::TestCase {
    Q_OBJECT
    QTemporaryDir m_dir;
    int m_n = 0;

    // Returns the path of a new file; the counter goes up first, so the names start at s1.avif.
    // Without the still item, the sequence is all the file holds.
    QString write(bool withStill, int durationMs = 40, QSize size = {48, 32})
    {
        const QString path = m_dir.filePath(QString("s%1.avif").arg(++m_n));
        octest::writeAvifSequence(path, octest::plainPictures(size, kColours), durationMs,
                                  withStill);
        return path;
    }
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

  private Q_SLOTS:
    // If this check fails, Qt Test runs none of the other tests, which all would lack a folder to
    // write to.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The generator's file without its still item is one libheif refuses:
    // only the sequence is left to read.
    void theFixtureHoldsNoStillItem()
    {
        // Lists the types of the outermost boxes. A box starts with its size, four bytes
        // big-endian, then a four-letter type, and the size counts those eight bytes too: after a
        // box of 32 bytes at 0, the next is read at 32.
        const auto topBoxes = [](const QByteArray& bytes) {
            QByteArrayList types;
            for (qsizetype at = 0; at + 8 <= bytes.size();) {
                const quint32 size = qFromBigEndian<quint32>(bytes.constData() + at);
                // A size below 8 cannot even cover the box's own header, and a size of 0 would
                // keep the loop on the same spot for ever.
                if (size < 8) break;
                types.append(bytes.mid(at + 4, 4));
                at += size;
            }
            return types;
        };
        QCOMPARE(topBoxes(bytesOf(write(false))), QByteArrayList({"ftyp", "free", "moov", "mdat"}));
        QCOMPARE(topBoxes(bytesOf(write(true))), QByteArrayList({"ftyp", "meta", "moov", "mdat"}));
    }

    void framesInOrder_data()
    {
        QTest::addColumn<bool>("withStill");
        QTest::addColumn<bool>("inMemory");
        QTest::addColumn<int>("duration");
        QTest::newRow("sequence only, file") << false << false << 40;
        QTest::newRow("sequence only, in memory") << false << true << 250;
        QTest::newRow("beside a still item, file") << true << false << 70;
    }
    void framesInOrder()
    {
        QFETCH(bool, withStill);
        QFETCH(bool, inMemory);
        QFETCH(int, duration);
        const QString path = write(withStill, duration);
        QByteArray bytes = bytesOf(path);
        // The buffer works on bytes itself, not on a copy, so bytes has to outlive both the buffer
        // and the reader.
        QBuffer buffer(&bytes);
        QFile file(path);
        // The cast is needed because the two branches would otherwise have unrelated pointer
        // types.
        QIODevice* device = inMemory ? static_cast<QIODevice*>(&buffer) : &file;
        QVERIFY(device->open(QIODevice::ReadOnly));
        QImageReader reader(device);
        QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
        // In memory there is no file name to go by, so the format has to be recognised from the
        // contents.
        QCOMPARE(reader.format(), QByteArray("avif"));
        QCOMPARE(reader.size(), QSize(48, 32));
        QVERIFY(reader.supportsAnimation());
        QCOMPARE(reader.imageCount(), kColours.size());
        // In Qt, -1 means that the animation repeats without end.
        QCOMPARE(reader.loopCount(), -1);
        for (int i = 0; i < kColours.size(); ++i) {
            QImage frame;
            QVERIFY2(reader.read(&frame), qPrintable(QString("frame %1").arg(i)));
            QCOMPARE(frame.size(), QSize(48, 32));
            QVERIFY2(near(centre(frame), kColours[i]), qPrintable(centre(frame).name()));
            // The delay and the number are asked after read(), and belong to the frame just read;
            // numbers count from 0.
            QCOMPARE(reader.nextImageDelay(), duration);
            QCOMPARE(reader.currentImageNumber(), i);
        }
        // After the last frame the reader must report the end, not begin again with the first.
        QVERIFY(!reader.canRead());
        QImage past;
        QVERIFY(!reader.read(&past));
    }

    void framesScaledAndSought()
    {
        QImageReader reader(write(false));
        reader.setScaledSize({24, 16});
        // Goes to the last frame before anything has been read, then back to the first, so seeking
        // is tried in both directions.
        QVERIFY(reader.jumpToImage(2));
        QImage frame;
        QVERIFY(reader.read(&frame));
        QCOMPARE(frame.size(), QSize(24, 16));
        QVERIFY(near(centre(frame), Qt::blue));
        QVERIFY(reader.jumpToImage(0));
        QVERIFY(reader.read(&frame));
        QVERIFY(near(centre(frame), Qt::red));
        // Three frames are numbered 0 to 2, so 3 is already past the end.
        QVERIFY(!reader.jumpToImage(3));
    }

    // Where a still picture is loaded (the frame, the strip, the show), a
    // sequence gives its first frame, and says it has more.
    void loadedAsItsFirstFrame_data()
    {
        QTest::addColumn<bool>("withStill");
        QTest::newRow("sequence only") << false;
        QTest::newRow("beside a still item") << true;
    }
    void loadedAsItsFirstFrame()
    {
        QFETCH(bool, withStill);
        const QString path = write(withStill, 40, {400, 300});
        const oc::Picture whole = oc::LoadPicture(path);
        QVERIFY(!whole.isEmpty());
        QCOMPARE(whole.pixelSize(), QSize(400, 300));
        QCOMPARE(whole.frameCount(), kColours.size());
        QVERIFY(near(centre(whole.image()), Qt::red));
        const oc::Picture reduced = oc::LoadPicture(path, {100, 100});
        // pixelSize() still tells the size in the file, while the image itself is reduced to fit
        // the box in its own proportions: 400 by 300 into 100 by 100 gives 100 by 75.
        QCOMPARE(reduced.pixelSize(), QSize(400, 300));
        QCOMPARE(reduced.image().size(), QSize(100, 75));
        QVERIFY(near(centre(reduced.image()), Qt::red));
        int frames = 0;
        QCOMPARE(oc::PictureFileSize(path, &frames), QSize(400, 300));
        QCOMPARE(frames, kColours.size());
        // The rectangle counts in pixels of the full picture and comes back unscaled.
        const QImage part = oc::LoadPicturePart(path, QRect(100, 100, 50, 40));
        QCOMPARE(part.size(), QSize(50, 40));
        QVERIFY(near(centre(part), Qt::red));
    }

    // A damaged sequence is a picture that cannot be loaded, never a crash
    // or a frame of garbage.
    void damaged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good =
            octest::avifSequenceBytes(octest::plainPictures({48, 32}, kColours), 40, false);
        QVERIFY(!good.isEmpty());
        // This finds the type's letters, which stand four bytes into the box, after its size.
        const qsizetype moov = good.indexOf("moov");
        QTest::newRow("cut in the ftyp") << good.left(20);
        QTest::newRow("cut in the tracks") << good.left(moov + 200);
        // The cut falls between the size and the type of the mdat box, so none of the coded frames
        // remain.
        QTest::newRow("cut before the coded data") << good.left(good.indexOf("mdat"));
        QByteArray noTracks = good;
        // The new name is as long as the old one, so sizes and offsets stay right and only the
        // tracks can no longer be found.
        noTracks.replace(moov, 4, "skip");
        QTest::newRow("no tracks") << noTracks;
        QByteArray bigSample = good;
        // Every sample size of the first track's stsz box made enormous.
        const qsizetype stsz = bigSample.indexOf("stsz");
        // From the box's type on, 4 bytes of name, 4 of version and flags, 4 of common size and 4
        // of count come before the table, hence 16. Three frames take 4 bytes each, and every size
        // becomes 0x7f7f7f7f, over two thousand million bytes.
        for (qsizetype at = stsz + 16; at < stsz + 16 + 4 * 3; ++at)
            bigSample[at] = char(0x7f);
        QTest::newRow("samples larger than the file") << bigSample;
    }
    void damaged()
    {
        QFETCH(QByteArray, bytes);
        const QString path = m_dir.filePath(QString("bad%1.avif").arg(++m_n));
        octest::writeFile(path, bytes);
        const oc::Picture p = oc::LoadPicture(path);
        // Both ways in must refuse the file: the program's loader with an empty picture, and Qt's
        // reader with a failed read.
        QVERIFY(p.isEmpty());
        QImageReader reader(path);
        QImage frame;
        QVERIFY(!reader.read(&frame));
    }
};

QTEST_MAIN(TestAvifSequence)
#include "tst_avifsequence.moc"
