// SPDX-License-Identifier: GPL-3.0-or-later
// Today's photos in the viewer: turned upright by their EXIF orientation in
// the frame and the strip, shown in the colours their profile gives them,
// the further picture types listed and shown, their damaged files refused,
// and the strip's thumbnails kept at the screen's own pixels.
#include "colourphoto.h"
#include "dngfile.h"
#include "jxlphoto.h"
#include "mainfixture.h"
#include "orientedphoto.h"
#include "rowgeometry.h"
#include "sixteenbitpng.h"
#include "testcase.h"
#include "testsupport.h"
#include "thumbbrowse.h"
#include "thumbpane.h"
#include "windowfixture.h"
#include <QBuffer>
#include <QClipboard>
#include <QDirIterator>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <optional>

class TestPhotos : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void init();
    void cleanup();
    void uprightInTheFrameAndTheStrip_data();
    void uprightInTheFrameAndTheStrip();
    void furtherTypesListedAndShown();
    void cameraRawUprightInTheFrameAndTheStrip_data();
    void cameraRawUprightInTheFrameAndTheStrip();
    void coloursAsTheProfileSays_data();
    void coloursAsTheProfileSays();
    void sixteenBitPngWithClearColour();
    void jpegXlShownAndThumbnailed();
    void damagedFurtherTypesAreRefused_data();
    void damagedFurtherTypesAreRefused();
    void thumbnailsAtTheScreensOwnPixels();

  private:
    Main* start();
    // Where row n's thumbnail stands in the strip's pane.
    QRect thumbPlace(const octest::MainControls& c, int n) const;
    QString pictures() const { return m_dir->path() + "/pictures"; }
    std::optional<QTemporaryDir> m_dir;
    std::optional<octest::WindowFixture> m_windows;
};

void TestPhotos::init()
{
    m_dir.emplace();
    QDir().mkpath(pictures());
    // The strip's shared thumbnail cache stays inside the test.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir->path() + "/cache"));
    m_windows.emplace();
}

void TestPhotos::cleanup()
{
    m_windows.reset();
    m_dir.reset();
    octest::TestCase::cleanup();
}

Main* TestPhotos::start()
{
    Main* m = octest::openMain(m_dir->path() + "/program", pictures());
    if (!QTest::qWaitForWindowExposed(m)) qWarning("Main not exposed");
    return m;
}

QRect TestPhotos::thumbPlace(const octest::MainControls& c, int n) const
{
    const oc::RowGeometry g{c.tb->ThumbWidth(), c.tb->ThumbHeight(), c.tb->ThumbBorder()};
    return g.thumbRect(n).toRect();
}

void TestPhotos::uprightInTheFrameAndTheStrip_data()
{
    QTest::addColumn<int>("orientation");
    for (int o = 1; o <= 8; ++o)
        QTest::newRow(qPrintable(QString("orientation %1").arg(o))) << o;
}

// A photo wider than high, taken each of the eight ways: the frame shows it
// upright, sized as the upright picture, and so does its thumbnail.
void TestPhotos::uprightInTheFrameAndTheStrip()
{
    QFETCH(int, orientation);
    octest::writeOrientedPhoto(pictures() + "/photo.jpg", orientation, QSize(800, 480));
    Main* m = start();
    const octest::MainControls c(m);
    c.File1->setListIndex(0);
    QVERIFY(m_windows->boxes().calls().isEmpty());
    QCOMPARE(c.Image1->Picture().pixelSize(), QSize(800, 480));
    QCOMPARE(c.Image1->Picture().Width(), oc::pixelsToHimetric(800));
    // Larger than the frame, so zoomed: the fit rule decided on the upright size.
    QCOMPARE(c.Image1->PictureSizeMode(), 3);
    const QRect drawn = c.Image1->pictureRect();
    QVERIFY(drawn.width() > drawn.height());
    QCOMPARE(octest::cornersSeen(c.Image1->grab().toImage(), drawn),
             QString("red green blue yellow"));

    octest::choose(m, "mnuThumbs");
    QCOMPARE(c.tb->RunningHeight(), c.tb->ThumbHeight() + c.tb->ThumbBorder());
    auto* pane = octest::control<oc::ThumbPane>(m, "picThumbPane");
    const QImage rows = pane->grab().toImage();
    QCOMPARE(octest::cornersSeen(rows, thumbPlace(c, 1)), QString("red green blue yellow"));
}

// PNG, JPEG, WebP and TIFF files are listed at start-up beside the classic
// types, each shown in the frame and the strip.
void TestPhotos::furtherTypesListedAndShown()
{
    const QStringList names = {"a.png", "b.JPEG", "c.webp", "d.tif", "e.TIFF", "f.jpg"};
    for (const QString& name : names) {
        const QString suffix = QFileInfo(name).suffix().toLower();
        QImageWriter writer(pictures() + "/" + name, suffix == "tif" ? "tiff" : suffix.toLatin1());
        QVERIFY2(writer.write(octest::cornersPicture(QSize(120, 90))),
                 qPrintable(name + ": " + writer.errorString()));
    }
    octest::writeFile(pictures() + "/notes.txt", "not listed");
    Main* m = start();
    const octest::MainControls c(m);
    QCOMPARE(c.File1->names(), names);
    for (int i = 0; i < names.size(); ++i) {
        c.File1->setListIndex(i);
        QVERIFY2(m_windows->boxes().calls().isEmpty(), qPrintable(names[i]));
        QCOMPARE(c.Image1->Picture().pixelSize(), QSize(120, 90));
        QCOMPARE(octest::cornersSeen(c.Image1->grab().toImage(), c.Image1->pictureRect()),
                 QString("red green blue yellow"));
    }
    octest::choose(m, "mnuThumbs");
    auto* pane = octest::control<oc::ThumbPane>(m, "picThumbPane");
    const QImage rows = pane->grab().toImage();
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(c.tb->entry(i + 1).ThumbCaption, names[i]);
        QCOMPARE(octest::cornersSeen(rows, thumbPlace(c, i + 1)), QString("red green blue yellow"));
    }
}

void TestPhotos::cameraRawUprightInTheFrameAndTheStrip_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("jpeg");
    for (int o = 1; o <= 8; ++o) {
        QTest::addRow("JPEG preview, orientation %d", o) << o << true;
        QTest::addRow("bitmap preview, orientation %d", o) << o << false;
    }
}

// A camera's RAW file, taken each of the eight ways: the frame shows its
// preview upright at the camera picture's size, and so does its thumbnail.
void TestPhotos::cameraRawUprightInTheFrameAndTheStrip()
{
    QFETCH(int, orientation);
    QFETCH(bool, jpeg);
    const QSize upright(800, 480);
    octest::DngPhoto photo;
    photo.orientation = orientation;
    photo.previewAsJpeg = jpeg;
    photo.preview = octest::storedForOrientation(octest::cornersPicture(upright / 2), orientation);
    photo.sensor = orientation >= 5 ? upright.transposed() : upright;
    octest::writeDng(pictures() + "/photo.dng", photo);
    Main* m = start();
    const octest::MainControls c(m);
    c.File1->setListIndex(0);
    QVERIFY(m_windows->boxes().calls().isEmpty());
    QCOMPARE(c.Image1->Picture().pixelSize(), upright);
    QCOMPARE(c.Image1->PictureSizeMode(), 3);
    const QRect drawn = c.Image1->pictureRect();
    QVERIFY(drawn.width() > drawn.height());
    QCOMPARE(octest::cornersSeen(c.Image1->grab().toImage(), drawn),
             QString("red green blue yellow"));

    octest::choose(m, "mnuThumbs");
    auto* pane = octest::control<oc::ThumbPane>(m, "picThumbPane");
    const QImage rows = pane->grab().toImage();
    QCOMPARE(octest::cornersSeen(rows, thumbPlace(c, 1)), QString("red green blue yellow"));
}

void TestPhotos::coloursAsTheProfileSays_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("JPEG") << "jpg" << QByteArray("jpeg");
    QTest::newRow("PNG") << "png" << QByteArray("png");
    QTest::newRow("TIFF") << "tif" << QByteArray("tiff");
    QTest::newRow("WebP") << "webp" << QByteArray("webp");
}

// Pixels of (200, 30, 30) under a profile whose red and green primaries are
// swapped mean green: so they are shown in the frame, the strip, the folder
// show and on the clipboard, and so they are kept in the shared cache. The
// same pixels without a profile stay red.
void TestPhotos::coloursAsTheProfileSays()
{
    QFETCH(QString, suffix);
    QFETCH(QByteArray, format);
    const QByteArray swapped = octest::colordProfile("SwappedRedAndGreen.icc");
    QVERIFY2(!swapped.isEmpty(), "colord-data is not installed");
    QImage pixels(120, 90, QImage::Format_RGB32);
    pixels.fill(QColor(200, 30, 30));
    octest::writeWithProfile(pictures() + "/plain." + suffix, format, pixels, {});
    octest::writeWithProfile(pictures() + "/swapped." + suffix, format, pixels, swapped);
    const QColor red(200, 30, 30), green(30, 200, 30);
    const QList<QColor> expected{red, green};
    const auto seen = [](const QImage& image, const QRect& where) {
        return image.pixelColor(where.center());
    };

    Main* m = start();
    const octest::MainControls c(m);
    QCOMPARE(c.File1->names(), (QStringList{"plain." + suffix, "swapped." + suffix}));
    for (int i = 0; i < 2; ++i) {
        c.File1->setListIndex(i);
        const QColor got = seen(c.Image1->grab().toImage(), c.Image1->pictureRect());
        QVERIFY2(octest::near(got, expected[i], 3), qPrintable(got.name()));
    }
    octest::choose(m, "mnuCut");
    const QImage cut = QGuiApplication::clipboard()->image();
    QCOMPARE(cut.size(), QSize(120, 90));
    QVERIFY2(octest::near(cut.pixelColor(60, 45), green, 3),
             qPrintable(cut.pixelColor(60, 45).name()));

    octest::choose(m, "mnuThumbs");
    auto* pane = octest::control<oc::ThumbPane>(m, "picThumbPane");
    const QImage rows = pane->grab().toImage();
    for (int i = 0; i < 2; ++i) {
        const QColor got = seen(rows, thumbPlace(c, i + 1));
        QVERIFY2(octest::near(got, expected[i], 3), qPrintable(got.name()));
    }
    int kept = 0;
    QDirIterator entries(m_dir->path() + "/cache/thumbnails", {"*.png"}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QImage entry(entries.next());
        if (entries.filePath().contains("/fail/")) continue;
        const bool isSwapped = entry.text("Thumb::URI").endsWith("/swapped." + suffix);
        const QColor got = entry.pixelColor(entry.width() / 2, entry.height() / 2);
        QVERIFY2(octest::near(got, isSwapped ? green : red, 3), qPrintable(got.name()));
        ++kept;
    }
    QCOMPARE(kept, 2);

    octest::choose(m, "mnuStart");
    for (int i = 0; i < 2; ++i) {
        c.Timer2->fire();
        QCOMPARE(QFileInfo(c.Image1->Picture().sourcePath()).fileName(), c.File1->names()[i]);
        const QColor got = seen(c.Image1->grab().toImage(), c.Image1->pictureRect());
        QVERIFY2(octest::near(got, expected[i], 3), qPrintable(got.name()));
    }
    octest::choose(m, "mnuStop");
}

// A 16-bit RGB PNG with a transparency colour, as libpng writes it: its
// four colours where they belong in the frame, the strip, the folder show and
// on the clipboard, and its clear band showing the frame behind it.
void TestPhotos::sixteenBitPngWithClearColour()
{
    QVERIFY(!octest::writeSixteenBitPng(pictures() + "/deep.png", QSize(120, 90)).isEmpty());
    const QString corners("red green blue yellow");
    Main* m = start();
    const octest::MainControls c(m);
    QCOMPARE(c.File1->names(), QStringList{"deep.png"});
    const auto checkFrame = [&] {
        const QImage frame = c.Image1->grab().toImage();
        const QRect drawn = c.Image1->pictureRect();
        QCOMPARE(drawn.size(), QSize(120, 90));
        QCOMPARE(octest::cornersSeen(frame, drawn), corners);
        const QColor behind = frame.pixelColor(drawn.left() - 3, drawn.center().y());
        const QColor band = frame.pixelColor(drawn.center());
        QVERIFY2(octest::near(band, behind, 1), qPrintable(band.name() + " " + behind.name()));
    };
    c.File1->setListIndex(0);
    QVERIFY(m_windows->boxes().calls().isEmpty());
    checkFrame();

    octest::choose(m, "mnuCut");
    const QImage cut = QGuiApplication::clipboard()->image();
    QCOMPARE(cut.size(), QSize(120, 90));
    QCOMPARE(octest::cornersSeen(cut, cut.rect()), corners);

    octest::choose(m, "mnuThumbs");
    auto* pane = octest::control<oc::ThumbPane>(m, "picThumbPane");
    QCOMPARE(octest::cornersSeen(pane->grab().toImage(), thumbPlace(c, 1)), corners);

    octest::choose(m, "mnuStart");
    c.Timer2->fire();
    QCOMPARE(QFileInfo(c.Image1->Picture().sourcePath()).fileName(), QString("deep.png"));
    checkFrame();
    octest::choose(m, "mnuStop");
}

// JPEG XL photos, one made by cjxl and one whose header names a quarter
// turn, are listed, shown upright in the frame and the strip, and
// thumbnailed into the shared cache; one cut short is refused in both.
void TestPhotos::jpegXlShownAndThumbnailed()
{
    const QString corners("red green blue yellow");
    QString error;
    const QString made = octest::writeJxlWithCjxl(
        pictures() + "/photo.jxl", octest::cornersPicture(QSize(800, 480)), {}, &error);
    QVERIFY2(!made.isEmpty(), qPrintable(error));
    QVERIFY(!octest::writeOrientedJxl(pictures() + "/turned.jxl", 6, QSize(800, 480)).isEmpty());
    QFile whole(made);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    octest::writeFile(pictures() + "/cut.jxl", whole.readAll().chopped(64));
    Main* m = start();
    const octest::MainControls c(m);
    QCOMPARE(c.File1->names(), (QStringList{"cut.jxl", "photo.jxl", "turned.jxl"}));
    c.File1->setListIndex(0);
    QCOMPARE(m_windows->boxes().texts(), QStringList{"Could not find the requested file."});
    QCOMPARE(c.Image1->Picture().Handle(), 0L);
    for (int i : {1, 2}) {
        m_windows->boxes().clear();
        c.File1->setListIndex(i);
        QVERIFY(m_windows->boxes().calls().isEmpty());
        QCOMPARE(c.Image1->Picture().pixelSize(), QSize(800, 480));
        QCOMPARE(octest::cornersSeen(c.Image1->grab().toImage(), c.Image1->pictureRect()), corners);
    }

    octest::choose(m, "mnuThumbs");
    auto* pane = octest::control<oc::ThumbPane>(m, "picThumbPane");
    const QImage rows = pane->grab().toImage();
    QCOMPARE(rows.pixelColor(thumbPlace(c, 1).center()), oc::toQColor(oc::SysScrollBar));
    QCOMPARE(octest::cornersSeen(rows, thumbPlace(c, 2)), corners);
    QCOMPARE(octest::cornersSeen(rows, thumbPlace(c, 3)), corners);
    QStringList kept;
    QDirIterator entries(m_dir->path() + "/cache/thumbnails", {"*.png"}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QImage entry(entries.next());
        if (entries.filePath().contains("/fail/")) continue;
        kept << QFileInfo(QUrl(entry.text("Thumb::URI")).toLocalFile()).fileName();
        QCOMPARE(octest::cornersSeen(entry, entry.rect()), corners);
    }
    kept.sort();
    QCOMPARE(kept, (QStringList{"photo.jxl", "turned.jxl"}));
}

void TestPhotos::damagedFurtherTypesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const QImage picture = octest::cornersPicture(QSize(64, 48));
    for (const char* type : {"png", "webp", "tiff"}) {
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        QVERIFY(QImageWriter(&buf, type).write(picture));
        const QString name = QString("bad.") + type;
        QTest::newRow(qPrintable(name + " cut short")) << name << bytes.left(bytes.size() / 2);
        QTest::newRow(qPrintable(name + " header only")) << name << bytes.left(16);
        QTest::newRow(qPrintable(name + " of text"))
            << name << QByteArray("a letter, not a picture");
    }
    QTest::newRow("bad.jpeg header only") << "bad.jpeg" << octest::jpegBytes(picture).left(20);
    // A camera RAW cut short keeps its directories and its first small
    // thumbnail, and loses its preview.
    octest::DngPhoto raw;
    raw.preview = picture;
    const QByteArray dng = octest::dngBytes(raw);
    QTest::newRow("bad.dng cut short") << "bad.dng" << dng.left(dng.size() - 100);
    QTest::newRow("bad.DNG header only") << "bad.DNG" << dng.left(16);
    QTest::newRow("bad.nef of text") << "bad.nef" << QByteArray("a letter, not a picture");
}

// Clicked, a damaged file of a further type leaves the frame blank with the
// load failure's message; in the strip it gets its texts and no thumbnail.
void TestPhotos::damagedFurtherTypesAreRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    octest::writeFile(pictures() + "/" + name, bytes);
    Main* m = start();
    const octest::MainControls c(m);
    QCOMPARE(c.File1->names(), QStringList{name});
    c.File1->setListIndex(0);
    QCOMPARE(m_windows->boxes().texts(), QStringList{"Could not find the requested file."});
    QCOMPARE(c.Image1->Picture().Handle(), 0L);
    octest::choose(m, "mnuThumbs");
    QCOMPARE(c.tb->entry(1).ThumbCaption, name);
    auto* pane = octest::control<oc::ThumbPane>(m, "picThumbPane");
    const QImage rows = pane->grab().toImage();
    const QRect thumb = thumbPlace(c, 1);
    // The row's own colour where a thumbnail would stand.
    QCOMPARE(rows.pixelColor(thumb.center()), oc::toQColor(oc::SysScrollBar));
    QVERIFY(!m_windows->end().ended());
    QVERIFY(oc::Windows::isLoaded<Main>());
}

// A picture as fine as the screen's own pixels (alternate black and white
// lines) keeps its lines in the thumbnail: decoded and drawn at the device
// pixel size, not at the layout's size and doubled. Run once more with
// QT_SCALE_FACTOR=2, where a doubled thumbnail would lose them.
void TestPhotos::thumbnailsAtTheScreensOwnPixels()
{
    Main* m = start();
    const octest::MainControls c(m);
    auto* pane = octest::control<oc::ThumbPane>(m, "picThumbPane");
    const qreal dpr = pane->devicePixelRatioF();
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        QCOMPARE(dpr, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    const QSize device(int(c.tb->ThumbWidth() * dpr), int(c.tb->ThumbHeight() * dpr));
    QImage lines(device, QImage::Format_RGB32);
    for (int y = 0; y < device.height(); ++y)
        for (int x = 0; x < device.width(); ++x)
            lines.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    QVERIFY(lines.save(pictures() + "/lines.png"));
    c.Dir1->setPath(m_dir->path());
    c.Dir1->setPath(pictures());
    octest::choose(m, "mnuThumbs");
    const QImage rows = pane->grab().toImage();
    QCOMPARE(rows.devicePixelRatio(), dpr);
    const QRect thumb = thumbPlace(c, 1);
    const int y = int((thumb.top() + thumb.height() / 2) * dpr);
    int changes = 0;
    for (int x = int(thumb.left() * dpr) + 2; x < int(thumb.right() * dpr) - 2; ++x)
        if (std::abs(qGray(rows.pixel(x, y)) - qGray(rows.pixel(x + 1, y))) > 128) ++changes;
    QVERIFY2(changes > device.width() * 3 / 4, qPrintable(QString::number(changes)));
}

QTEST_MAIN(TestPhotos)
#include "tst_photos.moc"
