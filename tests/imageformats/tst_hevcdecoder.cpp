// SPDX-License-Identifier: GPL-3.0-or-later
// The HEVC decoder on worker threads: a picture decodes to the very samples
// and colour description libheif's own decoder gives, on one thread and on
// several, and damaged data ends in an answer, never a hang.
#include "hangguard.h"
#include "heifphoto.h"
#include "hevcdecoder.h"
#include "testcase.h"
#include <QImage>
#include <QMap>
#include <QTest>
#include <libheif/heif.h>
#include <random>

namespace {

// Pictures are coded into HEIF files, decoded through libheif, and the resulting samples and RGB
// pixels compared. initTestCase() makes one file per kCases entry and records what decode() gives
// for it before hevcdecoder::install(), so that order must hold. The later tests share those files
// and references, keyed by case name, and decode again with the installed decoder. A
// hevcdecoder::Threads object sets the thread count while it lives, and threadedDecodes() shows
// whether worker threads were used.
struct Decoded {
    bool ok = false;
    QString error;
    int width = 0, height = 0;
    int chroma = -1;
    QList<QByteArray> planes;
    /// As libheif converts it to RGB, with the colours the file describes.
    QByteArray rgb;
};

// Each step runs only if the one before it succeeded, and all paths reach the releases at the end,
// which libheif allows on null. The context reads the caller's bytes without a copy, so file must
// outlive it; it does, as the context is freed before returning.
Decoded decode(const QByteArray& file)
{
    Decoded out;
    heif_context* context = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    heif_error err = heif_context_read_from_memory_without_copy(context, file.constData(),
                                                                size_t(file.size()), nullptr);
    if (err.code == heif_error_Ok) err = heif_context_get_primary_image_handle(context, &handle);
    // Undefined colourspace and chroma ask libheif for the picture as coded, so the planes hold
    // the decoder's own samples, not converted ones.
    if (err.code == heif_error_Ok)
        err = heif_decode_image(handle, &image, heif_colorspace_undefined, heif_chroma_undefined,
                                nullptr);
    out.ok = err.code == heif_error_Ok && image;
    out.error = QString::fromUtf8(err.message ? err.message : "");
    if (out.ok) {
        out.width = heif_image_get_primary_width(image);
        out.height = heif_image_get_primary_height(image);
        out.chroma = heif_image_get_chroma_format(image);
        // A damaged picture may come out in other planes than the item's.
        for (heif_channel c : {heif_channel_Y, heif_channel_Cb, heif_channel_Cr, heif_channel_R,
                               heif_channel_G, heif_channel_B}) {
            if (!heif_image_has_channel(image, c)) continue;
            int stride = 0;
            const uint8_t* p = heif_image_get_plane_readonly(image, c, &stride);
            const int w = heif_image_get_width(image, c), h = heif_image_get_height(image, c);
            // Bytes per sample, rounded up: 8 bits give 1, 10 bits give 2.
            const int bytes = (heif_image_get_bits_per_pixel_range(image, c) + 7) / 8;
            QByteArray plane;
            // Rows are copied without the padding up to stride, whose length and content may
            // differ between decoders and would spoil the comparison.
            for (int y = 0; y < h; ++y)
                plane.append(reinterpret_cast<const char*>(p) + qsizetype(y) * stride, w * bytes);
            out.planes << plane;
        }
        // This decodes the same handle a second time, so one call here can add more than one
        // threaded decode. If it fails, ok stays true and rgb stays empty, which the size check in
        // sameSamplesOnAnyThreads() catches.
        heif_image* rgb = nullptr;
        if (heif_decode_image(handle, &rgb, heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                              nullptr)
                .code == heif_error_Ok) {
            int stride = 0;
            const uint8_t* p =
                heif_image_get_plane_readonly(rgb, heif_channel_interleaved, &stride);
            for (int y = 0; y < out.height; ++y)
                out.rgb.append(reinterpret_cast<const char*>(p) + qsizetype(y) * stride,
                               out.width * 3);
            heif_image_release(rgb);
        }
    }
    heif_image_release(image);
    heif_image_handle_release(handle);
    heif_context_free(context);
    return out;
}

QImage photo(QSize size, unsigned seed)
{
    QImage image(size, QImage::Format_RGB32);
    std::mt19937 random(seed);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // The raw generator output is used because the standard fixes its sequence for a seed,
            // unlike that of its distributions. One n serves all three channels: x 300, y 100, n 5
            // give red 105, green 55 and blue 405 & 255 = 149.
            const int n = int(random() % 32);
            image.setPixel(x, y, qRgb((x / 3 + n) & 255, (y / 2 + n) & 255, (x + y + n) & 255));
        }
    return image;
}

struct Case {
    const char* name;
    QSize size;
    QByteArray chroma;
    /// BT.2020 colours and matrix, limited range, when set: as a colour box,
    /// or only in the bitstream, where libheif takes them from the decoder.
    bool bt2020 = false;
    // Read only when bt2020 is set.
    bool colourBox = true;
};

// Names are the map keys and must differ. The first entry also serves scopesNestAndEnd() and
// damagedDataAnswers(), the latter expecting three planes from it.
const Case kCases[] = {
    {"a photo, 4:2:0", {1024, 768}, "420"},
    {"4:4:4", {320, 240}, "444"},
    {"4:2:2, BT.2020 in a colour box", {640, 480}, "422", true, true},
    {"BT.2020 in the bitstream only", {640, 480}, "420", true, false},
    {"one row of blocks", {256, 64}, "420"},
};

/// Where the coded data lies: the mdat box's body, which libheif writes last.
qsizetype mdatBody(const QByteArray& file)
{
    const qsizetype at = file.lastIndexOf("mdat");
    // A box's type follows its four-byte size, so a match before offset 4 cannot be a box header;
    // that also covers the -1 of no match.
    return at < 4 ? -1 : at + 4;
}

} // namespace

class TestHevcDecoder : public octest::TestCase {
    Q_OBJECT
    QMap<QString, QByteArray> m_files;
    // What libheif's own decoder makes of each file, decoded before ours is
    // registered: once it is, ours is chosen.
    QMap<QString, Decoded> m_reference;

  private Q_SLOTS:
    void initTestCase()
    {
        for (const Case& c : kCases) {
            octest::HeifPhoto p(photo(c.size, uint(c.size.width())));
            p.chroma = c.chroma;
            if (c.bt2020) {
                p.nclxPrimaries = 9;
                p.nclxTransfer = 14;
                p.nclxMatrix = 9;
                p.nclxFullRange = false;
                p.nclxBox = c.colourBox;
            }
            const QByteArray bytes = octest::heifBytes(p);
            QVERIFY2(!bytes.isEmpty(), c.name);
            m_files.insert(c.name, bytes);
            const Decoded reference = decode(bytes);
            QVERIFY2(reference.ok, qPrintable(reference.error));
            m_reference.insert(c.name, reference);
        }
        hevcdecoder::install();
        // The second call checks that installing twice does no harm: all later tests run after
        // both.
        hevcdecoder::install();
    }

    void sameSamplesOnAnyThreads_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("threads");
        for (const Case& c : kCases)
            for (int threads : {1, 3, 8})
                QTest::addRow("%s, %d threads", c.name, threads) << QString(c.name) << threads;
    }
    void sameSamplesOnAnyThreads()
    {
        QFETCH(QString, name);
        QFETCH(int, threads);
        // value() returns a temporary, which this const reference keeps alive to the end of the
        // test.
        const Decoded& want = m_reference.value(name);
        const int threadedBefore = hevcdecoder::threadedDecodes();
        Decoded got;
        {
            const octest::HangGuard guard(60000);
            const hevcdecoder::Threads scope(threads);
            got = decode(m_files.value(name));
        }
        QVERIFY2(got.ok, qPrintable(got.error));
        // Only growth is checked, not by how much, as decode() decodes twice. Even the picture
        // with one row of blocks must count as threaded when 3 or 8 threads are set.
        QCOMPARE(hevcdecoder::threadedDecodes() > threadedBefore, threads > 1);
        QCOMPARE(QSize(got.width, got.height), QSize(want.width, want.height));
        QCOMPARE(got.chroma, want.chroma);
        QCOMPARE(got.planes.size(), want.planes.size());
        for (qsizetype i = 0; i < got.planes.size(); ++i) {
            QCOMPARE(got.planes[i].size(), want.planes[i].size());
            QVERIFY2(got.planes[i] == want.planes[i], qPrintable(QString("plane %1").arg(i)));
        }
        // Without this, two failed RGB conversions would compare equal as empty arrays.
        QCOMPARE(got.rgb.size(), qsizetype(want.width) * want.height * 3);
        QVERIFY2(got.rgb == want.rgb, "the colours differ");
    }

    void threadsFollowTheRows_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("cores");
        QTest::addColumn<int>("threads");
        // The rows pin one thread per started 64 lines, capped by the cores and never below one:
        // 240 lines make 3.75 rows, so 4 threads; 3024 make 48, cut to 15.
        QTest::newRow("no height") << 0 << 8 << 1;
        QTest::newRow("one row") << 64 << 8 << 1;
        QTest::newRow("a part row") << 65 << 8 << 2;
        QTest::newRow("a thumbnail") << 240 << 15 << 4;
        QTest::newRow("a photo, 15 cores") << 3024 << 15 << 15;
        QTest::newRow("a photo, 2 cores") << 3024 << 2 << 2;
        QTest::newRow("no cores told") << 3024 << 0 << 1;
    }
    void threadsFollowTheRows()
    {
        QFETCH(int, height);
        QFETCH(int, cores);
        QFETCH(int, threads);
        QCOMPARE(hevcdecoder::threadsFor(height, cores), threads);
    }

    void scopesNestAndEnd()
    {
        const QString name = kCases[0].name;
        int before = hevcdecoder::threadedDecodes();
        {
            const hevcdecoder::Threads outer(4);
            {
                const hevcdecoder::Threads inner(1);
                QVERIFY(decode(m_files.value(name)).ok);
                QCOMPARE(hevcdecoder::threadedDecodes(), before);
            }
            // With the inner scope gone, the outer count of 4 must apply again.
            QVERIFY(decode(m_files.value(name)).ok);
            QVERIFY(hevcdecoder::threadedDecodes() > before);
        }
        // Read afresh, since the decode in the outer scope raised the counter. Outside any scope
        // it must stay put.
        before = hevcdecoder::threadedDecodes();
        QVERIFY(decode(m_files.value(name)).ok);
        QCOMPARE(hevcdecoder::threadedDecodes(), before);
    }

    void damagedDataAnswers_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("mustFail");
        // False accepts either a picture or an error; true accepts only an error.
        QTest::newRow("cut at 70 %") << "cut" << false;
        QTest::newRow("4 KB zeroed midway") << "zeroed" << false;
        QTest::newRow("noise over the last 40 %") << "noise" << false;
        QTest::newRow("no coded picture") << "empty" << true;
        QTest::newRow("a NAL's length past the end") << "length" << true;
    }
    void damagedDataAnswers()
    {
        QFETCH(QString, damage);
        QFETCH(bool, mustFail);
        const QString name = kCases[0].name;
        QByteArray file = m_files.value(name);
        const qsizetype body = mdatBody(file);
        QVERIFY(body > 0);
        const qsizetype coded = file.size() - body;
        if (damage == "cut") {
            // Only coded bytes go, the boxes before them stay whole: of 1000 coded bytes, 700
            // remain.
            file.truncate(body + coded * 7 / 10);
        } else if (damage == "zeroed") {
            file.replace(body + coded / 2, 4096, QByteArray(4096, '\0'));
        } else if (damage == "noise") {
            std::mt19937 random(7);
            for (qsizetype i = body + coded * 6 / 10; i < file.size(); ++i)
                file[i] = char(random());
        } else if (damage == "empty") {
            // Every NAL unit's length zero: nothing but empty units.
            file.replace(body, coded, QByteArray(coded, '\0'));
        } else if (damage == "length") {
            // Written big-endian over the first four bytes of the body as 7f ff ff f0, a length
            // far beyond the file.
            const quint32 huge = 0x7ffffff0u;
            for (int i = 0; i < 4; ++i)
                file[body + i] = char(huge >> (24 - 8 * i));
        }
        const octest::HangGuard guard(60000);
        const hevcdecoder::Threads scope(8);
        const Decoded got = decode(file);
        if (got.ok) {
            QVERIFY2(!mustFail, "a picture came out of no picture's data");
            // A picture from damaged data must still have the full size and three planes; its
            // samples are not compared.
            QCOMPARE(QSize(got.width, got.height), kCases[0].size);
            QCOMPARE(got.planes.size(), 3);
        } else {
            QVERIFY(!got.error.isEmpty());
        }
    }
};

// No GUI application is created; QImage works without one.
QTEST_GUILESS_MAIN(TestHevcDecoder)
#include "tst_hevcdecoder.moc"
