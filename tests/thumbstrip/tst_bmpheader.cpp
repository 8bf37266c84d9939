// SPDX-License-Identifier: GPL-3.0-or-later
#include "bmpfile.h"
#include "bmpheader.h"
#include "testcase.h"
#include "testsupport.h"
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

using oc::BmpHeader;

using octest::bmpFile;

// Checks how BmpHeader gets a picture's width, height, planes and colour count out of the first
// bytes of a bitmap. Two tables of hand-made headers, one of whole variants and one of headers cut
// short, pass through the same comparison, where 0 stands for a value that can't be had. Random
// bytes then check that the answers stay in range, and files on disk check the reading by path.
// Fields sit after a 14-byte file header, so an offset here is 14 plus the place in the info
// header.
class TestBmpHeader : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void variants_data();
    void variants();
    void truncated_data();
    void truncated();
    void randomBytesGiveSaneAnswers();
    void readsFilesFromDisk();
};

// Each row holds a header and the four answers expected. Colours follow from the bits that carry
// colour: 8 bits give 256, 24 bits give 16777216, and a depth or layout that can't be worked out
// gives 0.
void TestBmpHeader::variants_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("planes");
    QTest::addColumn<int>("colors");
    const int max = std::numeric_limits<std::int32_t>::max();
    const std::uint32_t bitFields = 3, alphaBitFields = 6;

    QTest::newRow("core 12, 8 bit") << bmpFile(12, 100, 50, 1, 8) << 100 << 50 << 1 << 256;
    QTest::newRow("core 12, 24 bit") << bmpFile(12, 3, 4, 1, 24) << 3 << 4 << 1 << 16777216;
    // The 12-byte header stores its sizes as unsigned 16-bit numbers, so 65535 has to come back as
    // it is and not as -1.
    QTest::newRow("core 12, largest")
        << bmpFile(12, 65535, 65535, 1, 1) << 65535 << 65535 << 1 << 2;
    QTest::newRow("info 40, 24 bit") << bmpFile(40, 640, 480, 1, 24) << 640 << 480 << 1 << 16777216;
    QTest::newRow("info 40, top-down")
        << bmpFile(40, 640, std::uint32_t(-480), 1, 24) << 640 << 480 << 1 << 16777216;
    QTest::newRow("info 40, 4 bit") << bmpFile(40, 8, 8, 1, 4) << 8 << 8 << 1 << 16;
    // A used-colour count lowers the answer only while it fits the depth: 16 of 256 gives 16,
    // while the 300 in the next row is more than 8 bits can index and falls back to 256.
    QTest::newRow("info 40, 8 bit, 16 used") << bmpFile(40, 8, 8, 1, 8, 0, 16) << 8 << 8 << 1 << 16;
    QTest::newRow("info 40, 8 bit, too many used")
        << bmpFile(40, 8, 8, 1, 8, 0, 300) << 8 << 8 << 1 << 256;
    QTest::newRow("info 40, 8 bit RLE") << bmpFile(40, 8, 8, 1, 8, 1) << 8 << 8 << 1 << 256;
    // Plain 16-bit pixels carry five bits for each of three colours, so the answer is 2^15 =
    // 32768, not 65536. Likewise plain 32-bit pixels count as 24 bits of colour.
    QTest::newRow("info 40, 16 bit plain") << bmpFile(40, 8, 8, 1, 16) << 8 << 8 << 1 << 32768;
    QTest::newRow("info 40, 16 bit 5-6-5 after header")
        << bmpFile(40, 8, 8, 1, 16, bitFields, 0, {0xF800, 0x07E0, 0x001F}, true) << 8 << 8 << 1
        << 65536;
    // The cut at 14 + 40 bytes ends the data right where the masks would start. Without them the
    // colour bits can't be counted, so the answer is 0 and not a guess from the depth.
    QTest::newRow("info 40, bit fields, masks cut off")
        << bmpFile(40, 8, 8, 1, 16, bitFields).left(14 + 40) << 8 << 8 << 1 << 0;
    QTest::newRow("info 40, 32 bit plain") << bmpFile(40, 8, 8, 1, 32) << 8 << 8 << 1 << 16777216;
    QTest::newRow("info 40, JPEG inside")
        << bmpFile(40, 4000, 3000, 1, 0, 4) << 4000 << 3000 << 1 << 0;
    // With bit fields the bits set in the masks count, not the depth: 4 + 4 + 4 gives 2^12 = 4096
    // although a pixel has 16 bits.
    QTest::newRow("V2 52, 4-4-4") << bmpFile(52, 2, 2, 1, 16, bitFields, 0, {0xF00, 0xF0, 0xF}) << 2
                                  << 2 << 1 << 4096;
    QTest::newRow("V3 56, 8-8-8") << bmpFile(56, 2, 2, 1, 32, bitFields, 0,
                                             {0xFF0000, 0xFF00, 0xFF})
                                  << 2 << 2 << 1 << 16777216;
    // Sizes past 16 bits, where a reader taking this header for the 12-byte
    // one would read other halves of them; cut before the bit count.
    QTest::newRow("V3 56, wide sizes, cut after the planes")
        << bmpFile(56, 0x05000301, 0x00180001, 0x5a5a, 0).left(29) << 0x05000301 << 0x00180001
        << 0x5a5a << 0;
    QTest::newRow("V4 108, 32 bit plain") << bmpFile(108, 7, 9, 1, 32) << 7 << 9 << 1 << 16777216;
    // Three masks of ten bits give 2^30, which still fits an int. The masks of the next row have
    // 11 + 11 + 10 = 32 bits, and 2^32 doesn't fit, so the largest int is expected there.
    QTest::newRow("V5 124, 10-10-10")
        << bmpFile(124, 7, 9, 1, 32, alphaBitFields, 0, {0x3FF00000, 0xFFC00, 0x3FF}) << 7 << 9 << 1
        << (1 << 30);
    QTest::newRow("V5 124, 32 colour bits saturate")
        << bmpFile(124, 7, 9, 1, 32, bitFields, 0, {0xFFE00000, 0x1FFC00, 0x3FF}) << 7 << 9 << 1
        << max;
    QTest::newRow("V5 124, 1 bit, 2 planes as stored")
        << bmpFile(124, 1, 1, 2, 1) << 1 << 1 << 2 << 2;
    QTest::newRow("OS/2 16, 24 bit") << bmpFile(16, 300, 200, 1, 24) << 300 << 200 << 1 << 16777216;
    // The palette right after a 16-byte header must not be read as header fields.
    QByteArray os2Short = bmpFile(16, 4, 4, 1, 8);
    // Offset 46 is where a 40-byte header keeps its used-colour count, but a 16-byte header ends
    // at 30. The 16 written here is palette data, and a reader that took it for the count would
    // answer 16 instead of 256.
    octest::putLe32(os2Short, 14 + 32, 16);
    QTest::newRow("OS/2 16, palette after it") << os2Short << 4 << 4 << 1 << 256;
    QTest::newRow("OS/2 64, 8 bit") << bmpFile(64, 5, 6, 1, 8) << 5 << 6 << 1 << 256;
    // Compression 3 means bit fields in the Windows headers but not in the 64-byte OS/2 one, so
    // the count comes from the depth: 1 bit, 2 colours.
    QTest::newRow("OS/2 64, Huffman is no bit fields")
        << bmpFile(64, 5, 6, 1, 1, 3) << 5 << 6 << 1 << 2;
    // Read as unsigned, 0x80000000 is one more than an int can hold, so the height is 0 while the
    // other fields stay valid.
    QTest::newRow("OS/2 64, unsigned height")
        << bmpFile(64, 5, 0x80000000u, 1, 24) << 5 << 0 << 1 << 16777216;
    QTest::newRow("negative width")
        << bmpFile(40, std::uint32_t(-5), 6, 1, 24) << 0 << 6 << 1 << 16777216;
    // Here the height is signed and its sign only tells the row order, but the lowest 32-bit
    // number has no positive counterpart in an int. The answer is 0.
    QTest::newRow("lowest height") << bmpFile(40, 5, 0x80000000u, 1, 24) << 5 << 0 << 1 << 16777216;
    QTest::newRow("odd bit count") << bmpFile(40, 5, 6, 1, 7) << 5 << 6 << 1 << 0;
    QTest::newRow("header size 0") << bmpFile(0, 5, 6, 1, 24) << 0 << 0 << 0 << 0;
    QTest::newRow("header size 13") << bmpFile(13, 5, 6, 1, 24) << 0 << 0 << 0 << 0;
    QTest::newRow("header size 100") << bmpFile(100, 5, 6, 1, 24) << 0 << 0 << 0 << 0;
    QByteArray huge = bmpFile(124, 5, 6, 1, 24);
    // Only the size field changes; the rest is still a proper 124-byte header. A size near the top
    // of the 32-bit range must be refused, even where adding 14 to it in 32 bits would wrap to 13.
    octest::putLe32(huge, 14, 0xFFFFFFFFu);
    QTest::newRow("header size 4 GB") << huge << 0 << 0 << 0 << 0;
    QByteArray wrongMagic = bmpFile(40, 5, 6, 1, 24);
    wrongMagic[0] = 'M';
    wrongMagic[1] = 'B';
    QTest::newRow("not BM") << wrongMagic << 0 << 0 << 0 << 0;
    QByteArray array = bmpFile(40, 5, 6, 1, 24);
    array[1] = 'A';
    QTest::newRow("OS/2 bitmap array") << array << 0 << 0 << 0 << 0;
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end.
    QTest::newRow("a JPEG file") << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11) << 0 << 0
                                 << 0 << 0;
    QTest::newRow("nothing") << QByteArray() << 0 << 0 << 0 << 0;
}

// Also the body of truncated(): the fetches go by column name to the running test's current row,
// so both tables must keep the same column names and types.
void TestBmpHeader::variants()
{
    QFETCH(QByteArray, bytes);
    const BmpHeader h = BmpHeader::fromBytes(bytes);
    QTEST(int(h.Width), "width");
    QTEST(int(h.Height), "height");
    QTEST(int(h.Planes), "planes");
    QTEST(int(h.Colors), "colors");
}

void TestBmpHeader::truncated_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("planes");
    QTest::addColumn<int>("colors");
    // The 16 used colours make the last field visible: its four bytes end at 50, so the answer
    // changes from 256 to 16 there.
    const QByteArray v5 = bmpFile(124, 640, 480, 1, 8, 0, 16);
    const QByteArray core = bmpFile(12, 640, 480, 1, 4);
    // Each field is read once all its bytes are there, and only then.
    QTest::newRow("v5 at 1") << v5.left(1) << 0 << 0 << 0 << 0;
    QTest::newRow("v5 at 2") << v5.left(2) << 0 << 0 << 0 << 0;
    QTest::newRow("v5 at 14") << v5.left(14) << 0 << 0 << 0 << 0;
    QTest::newRow("v5 at 17") << v5.left(17) << 0 << 0 << 0 << 0;
    QTest::newRow("v5 at 21") << v5.left(21) << 0 << 0 << 0 << 0;
    // The 32-bit width fills bytes 18 to 21, so 22 bytes are the fewest that give it. The row
    // above stops one byte earlier and gets 0.
    QTest::newRow("v5 at 22") << v5.left(22) << 640 << 0 << 0 << 0;
    QTest::newRow("v5 at 25") << v5.left(25) << 640 << 0 << 0 << 0;
    QTest::newRow("v5 at 26") << v5.left(26) << 640 << 480 << 0 << 0;
    QTest::newRow("v5 at 27") << v5.left(27) << 640 << 480 << 0 << 0;
    QTest::newRow("v5 at 28") << v5.left(28) << 640 << 480 << 1 << 0;
    QTest::newRow("v5 at 29") << v5.left(29) << 640 << 480 << 1 << 0;
    // Without the used-colour count the full palette is assumed.
    QTest::newRow("v5 at 30") << v5.left(30) << 640 << 480 << 1 << 256;
    QTest::newRow("v5 at 50") << v5.left(50) << 640 << 480 << 1 << 16;
    QTest::newRow("core at 19") << core.left(19) << 0 << 0 << 0 << 0;
    // The 12-byte header has 16-bit fields, so the width is whole at 20, the height at 22, the
    // planes at 24 and the bit count at 26.
    QTest::newRow("core at 20") << core.left(20) << 640 << 0 << 0 << 0;
    QTest::newRow("core at 22") << core.left(22) << 640 << 480 << 0 << 0;
    QTest::newRow("core at 24") << core.left(24) << 640 << 480 << 1 << 0;
    QTest::newRow("core at 26") << core.left(26) << 640 << 480 << 1 << 16;
}

void TestBmpHeader::truncated()
{
    variants();
}

void TestBmpHeader::randomBytesGiveSaneAnswers()
{
    // The fixed seed repeats the same bytes in every run, so a failure can be had again.
    QRandomGenerator rng(20240611);
    const std::uint32_t sizes[] = {12, 16, 20, 40, 52, 56, 64, 108, 124, 0, 7, 200};
    for (int round = 0; round < 4000; ++round) {
        // The upper bound is exclusive: lengths run from 0 to 159, from no data at all to more
        // than the 14 + 124 bytes of the longest header in the tables.
        QByteArray b(int(rng.bounded(0, 160)), '\0');
        for (auto& c : b)
            c = char(rng.bounded(256));
        // One round in four keeps its random start, which nearly always lacks the magic and so
        // reaches the refusal check at the end of the loop.
        if (b.size() >= 2 && round % 4 != 0) {
            b[0] = 'B';
            b[1] = 'M';
        }
        // Random sizes would hardly ever name a real header, so even rounds get one from the list.
        // The 18 bytes needed are the file header plus the size field, and the bound of 12 must
        // match the length of the list.
        if (b.size() >= 18 && round % 2 == 0) octest::putLe32(b, 14, sizes[rng.bounded(12)]);
        const BmpHeader h = BmpHeader::fromBytes(b);
        QVERIFY2(h.Width >= 0 && h.Height >= 0 && h.Colors >= 0, b.toHex().constData());
        QVERIFY2(h.Planes >= 0 && h.Planes <= 65535, b.toHex().constData());
        if (b.size() < 2 || b[0] != 'B' || b[1] != 'M') {
            QCOMPARE(h.Width, 0);
            QCOMPARE(h.Colors, 0);
        }
    }
}

void TestBmpHeader::readsFilesFromDisk()
{
    QTemporaryDir dir;
    // A bitmap as Qt writes it, an empty file, a folder and a missing name.
    const QString real = octest::writePicture(dir.filePath("a.bmp"), 37, 21);
    BmpHeader h = BmpHeader::read(real);
    QCOMPARE(h.Width, 37);
    QCOMPARE(h.Height, 21);
    QCOMPARE(h.Planes, 1);
    // Qt picks the depth when it writes the file, so only a lower bound is checked: 24 bits of
    // colour or more.
    QVERIFY(h.Colors >= 16777216);
    octest::writeFile(dir.filePath("empty.bmp"), {});
    for (const QString& p : {dir.filePath("empty.bmp"), dir.path(), dir.filePath("missing.bmp")}) {
        // The same variable still holds the last answer, so the zeros also show that a failed read
        // leaves nothing of the picture before.
        h = BmpHeader::read(p);
        QCOMPARE(h.Width, 0);
        QCOMPARE(h.Height, 0);
        QCOMPARE(h.Planes, 0);
        QCOMPARE(h.Colors, 0);
    }
}

QTEST_GUILESS_MAIN(TestBmpHeader)
#include "tst_bmpheader.moc"
