// SPDX-License-Identifier: GPL-3.0-or-later
#include "dirlist.h"
#include "dngfile.h"
#include "drivelist.h"
#include "filelist.h"
#include "filerenamer.h"
#include "frmabout.h"
#include "frmbrowser.h"
#include "frmmedia.h"
#include "heifphoto.h"
#include "imageframe.h"
#include "mainfixture.h"
#include "orientedphoto.h"
#include "program.h"
#include "renamejournal.h"
#include "services.h"
#include "testcase.h"
#include "testsupport.h"
#include "thumbbrowse.h"
#include "timer.h"
#include "twips.h"
#include "volumes.h"
#include "windowfixture.h"
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QMenuBar>
#include <QtTest>
#include <optional>

// The main window over a program folder of the test's own, with the default
// picture and a few pictures beside the program.
class TestMain : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    // Qt Test runs the private slots in the order declared here, with init() and cleanup() around
    // each test and each of its data rows. A slot ending in _data supplies the rows for the test
    // of the same name.
    void init();
    void cleanup();
    void startUp();
    void menus_data();
    void menus();
    void listsFollowEachOther();
    void filters_data();
    void filters();
    void clickShowsPictureThroughFitRule();
    void heifPicturesListedAndShown_data();
    void heifPicturesListedAndShown();
    void rawPicturesListedAndShown_data();
    void rawPicturesListedAndShown();
    void clickOnBadFile_data();
    void clickOnBadFile();
    void truncatedPhotoShowsWhatCouldBeRead();
    void exitEndsAtOnce();
    void closeBoxEndsProgram();
    void missingDefaultPictureStillOpens();
    void defaultPictureIsWhatTheRenamerLeaves_data();
    void defaultPictureIsWhatTheRenamerLeaves();

  private:
    // Kept out of the slots section so that Qt Test does not run it as a test.
    Main* start();
    std::optional<QTemporaryDir> m_dir;
    std::optional<octest::WindowFixture> m_windows;
};

void TestMain::init()
{
    // The default picture has to be in images/Lab.jpg under the program folder before a test calls
    // start(), because the main window loads it while starting.
    m_dir.emplace();
    QDir(m_dir->path()).mkdir("images");
    octest::writePicture(m_dir->path() + "/images/Lab.jpg", 640, 480, Qt::darkCyan);
    oc::setProgramFolder(m_dir->path());
    oc::setProgramTitle("Ocellan");
    m_windows.emplace();
}

void TestMain::cleanup()
{
    // The windows go before the folder, as they show files from it.
    m_windows.reset();
    m_dir.reset();
    TestCase::cleanup();
}

// Not part of init(), because the tests first write the files, and replace the services, that the
// main window reads as it starts.
Main* TestMain::start()
{
    return oc::Windows::startUp<Main>();
}

void TestMain::startUp()
{
    octest::writePicture(m_dir->path() + "/a.jpg", 20, 20);
    Main* m = start();
    const octest::MainControls c(m);
    QCOMPARE(m->windowTitle(), QString("Tavrolin Ocellan"));
    QVERIFY(m->isVisible());
    QVERIFY(!(m->windowFlags() & Qt::WindowMaximizeButtonHint));
    // Loaded hidden, in this order, behind Main.
    const QList<oc::Window*> loaded = oc::Windows::loaded();
    // Main comes first, followed by the four windows it loads. Anything that walks the loaded
    // windows meets them in this order.
    QCOMPARE(loaded.size(), 5);
    QCOMPARE(loaded[0], m);
    QVERIFY(dynamic_cast<frmMedia*>(loaded[1]));
    QVERIFY(dynamic_cast<frmAbout*>(loaded[2]));
    QVERIFY(dynamic_cast<frmBrowser*>(loaded[3]));
    QVERIFY(dynamic_cast<FileRenamer*>(loaded[4]));
    for (int i = 1; i < 5; ++i)
        QVERIFY(!loaded[i]->isVisible());
    QCOMPARE(c.Dir1->Path(), m_dir->path());
    QCOMPARE(c.File1->Path(), m_dir->path());
    QCOMPARE(
        c.File1->Pattern(),
        QString(
            "*.JPG;*.BMP;*.GIF;*.DIB;*.JPEG;*.PNG;*.WEBP;*.TIF;*.TIFF;*.HEIC;*.HEIF;*.AVIF;*.JXL;"
            "*.DNG;*.CR2;*.CR3;*.NEF;*.ARW;*.ORF;*.RW2;*.RAF;*.PEF"));
    QCOMPARE(c.File1->names(), QStringList{"a.jpg"});
    QCOMPARE(c.File1->FileName(), QString());
    QCOMPARE(c.Image1->PictureSizeMode(), 1);
    // A handle other than 0 means that the frame holds a picture; the tests with a bad or missing
    // file expect 0.
    QVERIFY(c.Image1->Picture().Handle() != 0);
    // The size is the picture's own, not the frame's: in mode 1 the frame changes how the picture
    // is drawn and leaves the picture as it is.
    QCOMPARE(c.Image1->Picture().pixelSize(), QSize(640, 480));
    QVERIFY(!c.Select1->isVisible());
    QCOMPARE(c.Select1->currentText(), QString("*.bmp"));
    QVERIFY(!c.Timer2->Enabled());
    QCOMPARE(c.Timer2->Interval(), 4000);
    // Positions are given in twips, 15 to the pixel: 2400 is 160 pixels from the left, and 7215 by
    // 8295 is 481 by 553 pixels.
    QCOMPARE(c.Image1->geometry(), oc::twipsRect(2400, 0, 7215, 8295));
    // The two checks on tb place it against the right edge of the client area and make it fill the
    // full height.
    QCOMPARE(c.tb->x() + c.tb->width(), m->client()->width());
    QCOMPARE(c.tb->height(), m->client()->height());
    QVERIFY(m_windows->boxes().calls().isEmpty());
}

void TestMain::menus_data()
{
    // The name finds the action, while the caption includes the & that marks its access key. An
    // empty shortcut means the entry must have none.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("cut") << "mnuCut"
                         << "&Cut"
                         << "F1" << true;
    QTest::newRow("paste") << "mnuPaste"
                           << "&Paste"
                           << "F2" << true;
    QTest::newRow("print") << "mnuPrint"
                           << "&Print"
                           << "Ctrl+P" << true;
    QTest::newRow("delete") << "mnuDelete"
                            << "&Delete"
                            << "Ctrl+D" << true;
    QTest::newRow("exit") << "ByBy"
                          << "&Exit"
                          << "Ctrl+E" << true;
    // The one entry in this table that is expected to be disabled.
    QTest::newRow("picturade") << "mnuPicturade"
                               << "Picturade"
                               << "Ctrl+S" << false;
    QTest::newRow("tessarel") << "mnuTessarel"
                              << "Tessarel"
                              << "Ctrl+O" << true;
    QTest::newRow("bmp") << "mnuBMP"
                         << "&BMP"
                         << "" << true;
    QTest::newRow("gif") << "mnuGif"
                         << "&GIF"
                         << "" << true;
    QTest::newRow("jpg") << "mnuJPG"
                         << "&JPG"
                         << "" << true;
    QTest::newRow("player") << "mnuPlayer"
                            << "&Media Player"
                            << "" << true;
    QTest::newRow("thumbs") << "mnuThumbs"
                            << "&LoadThumbs"
                            << "" << true;
    QTest::newRow("clear") << "mnuClear"
                           << "&Clear Image"
                           << "" << true;
    QTest::newRow("start") << "mnuStart"
                           << "&Start"
                           << "Ctrl+Z" << true;
    QTest::newRow("stop") << "mnuStop"
                          << "&Stop"
                          << "" << true;
    QTest::newRow("about") << "mnuAbout"
                           << "&About"
                           << "" << true;
    QTest::newRow("contents") << "mnuCredits"
                              << "&Contents"
                              << "Ctrl+H" << true;
}

void TestMain::menus()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(bool, enabled);
    Main* m = start();
    const octest::MainControls c(m);
    const QAction* a = octest::control<QAction>(m, qPrintable(name));
    QCOMPARE(a->text(), caption);
    // toString() gives the portable form by default, so the comparison does not depend on the
    // language of the system.
    QCOMPARE(a->shortcut().toString(), shortcut);
    QCOMPARE(a->isEnabled(), enabled);
    // The menu bar in its order.
    QStringList bar;
    // Several captions here are also rows of the table above, such as &BMP and &Clear Image: they
    // are commands placed directly in the bar, not menus that open.
    for (QAction* t : m->menuBar()->actions())
        bar << t->text();
    QCOMPARE(bar, QStringList({"&File", "&Add-Ins", "&BMP", "&GIF", "&JPG", "&Media Player",
                               "&LoadThumbs", "&Clear Image", "&Picturade", "&Help"}));
}

void TestMain::listsFollowEachOther()
{
    QDir(m_dir->path()).mkpath("vol/pics");
    octest::writePicture(m_dir->path() + "/vol/pics/p.bmp", 8, 8);
    const QString vol = m_dir->path() + "/vol";
    // An ordinary folder plays the part of a second drive. It is set before start() so that the
    // drive box already has it when the window is made.
    oc::services().volumes = [vol] { return QList<oc::Volume>{{"/", ""}, {vol, "DATA"}}; };
    Main* m = start();
    const octest::MainControls c(m);
    // A result of 0 means that the folder could be opened.
    QCOMPARE(c.Dir1->setPath(vol + "/pics"), 0);
    QCOMPARE(c.File1->Path(), vol + "/pics");
    QCOMPARE(c.File1->names(), QStringList{"p.bmp"});
    // Leaves the second drive, so that the choice below can reach vol/pics only if that folder was
    // remembered for it.
    c.Dir1->setPath("/");
    QCOMPARE(c.File1->Path(), QString("/"));
    // Choosing the drive goes back to the folder last shown on it.
    c.Drive1->setDrive(vol + " [DATA]");
    QCOMPARE(c.Dir1->Path(), vol + "/pics");
    QCOMPARE(c.File1->Path(), vol + "/pics");
    // A drive that is not ready leaves the lists where they were.
    oc::services().volumes = [vol] {
        return QList<oc::Volume>{{"/", ""}, {vol, "DATA"}, {"/nonexistent-volume", ""}};
    };
    // The drive box already has its entries, so it must read the volumes again before the third
    // one can be chosen.
    c.Drive1->Refresh();
    c.Drive1->setDrive("/nonexistent-volume");
    // The box keeps the choice that failed, although the folder and file lists do not move.
    QCOMPARE(c.Drive1->Drive(), QString("/nonexistent-volume"));
    QCOMPARE(c.Dir1->Path(), vol + "/pics");
    QVERIFY(m_windows->boxes().calls().isEmpty());
}

void TestMain::filters_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("bmp") << "mnuBMP" << QStringList{"a.bmp", "B.BMP"};
    QTest::newRow("gif") << "mnuGif" << QStringList{"c.Gif"};
    // The entry keeps to *.jpg, so f.jpeg is not listed. E.JPG is, since matching ignores case.
    QTest::newRow("jpg") << "mnuJPG" << QStringList{"d.jpg", "E.JPG"};
}

void TestMain::filters()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, listed);
    // One letter of content is enough, as the list goes by file names. There are 21 files with
    // mixed case in their endings, and l.txt and s.raw are there to be left out.
    for (const char* n : {"a.bmp",  "B.BMP",  "c.Gif", "d.jpg",  "E.JPG", "f.jpeg", "g.dib",
                          "h.png",  "i.WEBP", "j.tif", "k.Tiff", "l.txt", "m.heic", "N.AVIF",
                          "o.Heif", "p.dng",  "Q.NEF", "r.Cr3",  "s.raw", "t.JXL",  "u.Jxl"})
        octest::writeFile(m_dir->path() + "/" + n, "x");
    Main* m = start();
    const octest::MainControls c(m);
    // At start-up the classic types and the further ones the loader reads;
    // the menu's commands keep to their one type each.
    QCOMPARE(c.File1->names(),
             QStringList({"a.bmp", "B.BMP", "c.Gif", "d.jpg", "E.JPG", "f.jpeg", "g.dib", "h.png",
                          "i.WEBP", "j.tif", "k.Tiff", "m.heic", "N.AVIF", "o.Heif", "p.dng",
                          "Q.NEF", "r.Cr3", "t.JXL", "u.Jxl"}));
    octest::choose(m, qPrintable(entry));
    QCOMPARE(c.File1->names(), listed);
    // The hidden combo box's click sets its trimmed text as the pattern.
    c.Select1->setEditText("  *.dib ");
    // Setting the text does not emit activated(), so the test emits it in place of a user's
    // choice.
    Q_EMIT c.Select1->activated(c.Select1->currentIndex());
    QCOMPARE(c.File1->Pattern(), QString("*.dib"));
}

void TestMain::clickShowsPictureThroughFitRule()
{
    octest::writePicture(m_dir->path() + "/big.jpg", 300, 200);
    octest::writePicture(m_dir->path() + "/small.bmp", 272, 300);
    Main* m = start();
    const octest::MainControls c(m);
    // Mode 3 zooms the picture to the frame. At 300 pixels wide it is too large to be shown at its
    // own size.
    c.File1->setListIndex(0); // big.jpg
    QCOMPARE(c.Image1->PictureSizeMode(), 3);
    // The width is in hundredths of a millimetre: 300 pixels at 96 to the inch are 300 / 96 * 2540
    // = 7937.5, rounded to 7938.
    QCOMPARE(c.Image1->Picture().Width(), 7938);
    c.File1->setListIndex(1); // small.bmp
    // Mode 0 shows the picture at its own size. 272 pixels come to about 7197 in the unit above.
    QCOMPARE(c.Image1->PictureSizeMode(), 0);
    QCOMPARE(c.Image1->Picture().pixelSize(), QSize(272, 300));
    QVERIFY(m_windows->boxes().calls().isEmpty());
}

// A phone's photo, HEIC or AVIF, is listed at start-up and shown upright
// through the fit rule: at its own size (mode 0) or zoomed to the frame (3).
void TestMain::heifPicturesListedAndShown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<octest::HeifCoding>("coding");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("upright");
    QTest::addColumn<int>("mode");
    QTest::newRow("heic") << "p.heic" << octest::HeifCoding::Hevc << 1 << QSize(240, 180) << 0;
    // Orientation 6 means that the file stores the picture lying on its side: the stored pixels
    // are 240 by 180, and the size expected on screen is 180 by 240. The upper-case name shows
    // that case does not matter to the list.
    QTest::newRow("HEIC turned") << "P.HEIC" << octest::HeifCoding::Hevc << 6 << QSize(180, 240)
                                 << 0;
    QTest::newRow("heif") << "p.heif" << octest::HeifCoding::Hevc << 1 << QSize(240, 180) << 0;
    QTest::newRow("avif larger than the frame")
        << "p.avif" << octest::HeifCoding::Av1 << 1 << QSize(1600, 1200) << 3;
    QTest::newRow("AVIF turned") << "P.AVIF" << octest::HeifCoding::Av1 << 8 << QSize(180, 240)
                                 << 0;
}

void TestMain::heifPicturesListedAndShown()
{
    QFETCH(QString, name);
    QFETCH(octest::HeifCoding, coding);
    QFETCH(int, orientation);
    QFETCH(QSize, upright);
    QFETCH(int, mode);
    // Starts from the picture as it should be seen and turns it the opposite way, so that applying
    // the file's orientation must bring back the upright one.
    const QImage stored =
        octest::storedForOrientation(octest::cornersPicture(upright), orientation);
    octest::writeHeif(m_dir->path() + "/" + name, octest::HeifPhoto(stored, coding, orientation));
    Main* m = start();
    const octest::MainControls c(m);
    QCOMPARE(c.File1->names(), QStringList{name});
    c.File1->setListIndex(0);
    QCOMPARE(c.Image1->PictureSizeMode(), mode);
    QCOMPARE(c.Image1->Picture().pixelSize(), upright);
    // The size alone cannot show a picture that is mirrored or upside down, so the corners are
    // read from what the frame really paints, within the rectangle the picture takes up.
    const QImage shot = c.Image1->grab().toImage();
    QCOMPARE(octest::cornersSeen(shot, c.Image1->pictureRect()), QString("red green blue yellow"));
    QVERIFY(m_windows->boxes().calls().isEmpty());
}

// A camera's RAW file is listed at start-up and shown by its embedded
// preview, upright as the RAW says, at the camera picture's size through the
// fit rule.
void TestMain::rawPicturesListedAndShown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("upright");
    // The embedded preview may be smaller than the camera picture, so the two sizes have separate
    // columns.
    QTest::addColumn<QSize>("previewUpright");
    QTest::addColumn<int>("mode");
    QTest::newRow("dng") << "p.dng" << 1 << QSize(240, 180) << QSize(240, 180) << 0;
    QTest::newRow("DNG turned") << "P.DNG" << 6 << QSize(180, 240) << QSize(180, 240) << 0;
    // The preview has a quarter of the camera picture's width and height. The frame must still
    // report 1200 by 1600, and it is that size which leads to mode 3.
    QTest::newRow("larger than the frame, smaller preview")
        << "p.nef" << 8 << QSize(1200, 1600) << QSize(300, 400) << 3;
}

void TestMain::rawPicturesListedAndShown()
{
    QFETCH(QString, name);
    QFETCH(int, orientation);
    QFETCH(QSize, upright);
    QFETCH(QSize, previewUpright);
    QFETCH(int, mode);
    octest::DngPhoto photo;
    photo.orientation = orientation;
    photo.preview =
        octest::storedForOrientation(octest::cornersPicture(previewUpright), orientation);
    // Orientations 5 to 8 swap width and height, so the sensor size is stored lying down: 1200 by
    // 1600 upright becomes 1600 by 1200 in the file.
    photo.sensor = orientation >= 5 ? upright.transposed() : upright;
    octest::writeDng(m_dir->path() + "/" + name, photo);
    Main* m = start();
    const octest::MainControls c(m);
    QCOMPARE(c.File1->names(), QStringList{name});
    c.File1->setListIndex(0);
    QCOMPARE(c.Image1->PictureSizeMode(), mode);
    // Compared with the camera picture's size, not with the preview's, although the pixels come
    // from the preview.
    QCOMPARE(c.Image1->Picture().pixelSize(), upright);
    const QImage shot = c.Image1->grab().toImage();
    QCOMPARE(octest::cornersSeen(shot, c.Image1->pictureRect()), QString("red green blue yellow"));
    QVERIFY(m_windows->boxes().calls().isEmpty());
}

void TestMain::clickOnBadFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QImage img(300, 300, QImage::Format_RGB32);
    img.fill(Qt::yellow);
    const QByteArray jpeg = octest::jpegBytes(img);
    QByteArray corrupt = jpeg;
    // Keeps the first 150 bytes, so the file still begins as a JPEG, and overwrites the rest with
    // a fixed pattern. Byte 150 becomes the low eight bits of 1050, which is 26. The result is the
    // same on each run.
    for (int i = 150; i < corrupt.size(); ++i)
        corrupt[i] = char(i * 7);
    QTest::newRow("zero bytes") << QByteArray();
    QTest::newRow("text") << QByteArray("not a picture at all");
    QTest::newRow("truncated header") << jpeg.left(100);
    QTest::newRow("corrupt") << corrupt;
    // The header promises far more than there is. At four bytes a pixel the picture would need
    // 14.4 billion bytes, so the loader must refuse it instead of trying to make it.
    QTest::newRow("claims 60000 x 60000") << octest::hugeClaimedBmp();
}

void TestMain::clickOnBadFile()
{
    QFETCH(QByteArray, bytes);
    // The same .jpg name is used for each kind of content, including the BMP, so the list shows
    // the file and the failure comes when it is loaded.
    octest::writeFile(m_dir->path() + "/bad.jpg", bytes);
    Main* m = start();
    const octest::MainControls c(m);
    c.File1->setListIndex(0);
    // One click gives exactly one message, whatever is wrong with the file.
    QCOMPARE(m_windows->boxes().calls().size(), 1);
    QCOMPARE(m_windows->boxes().calls()[0].text, QString("Could not find the requested file."));
    QCOMPARE(m_windows->boxes().calls()[0].buttons, 0);
    QCOMPARE(m_windows->boxes().calls()[0].title, QString("Ocellan"));
    // The default picture shown since the start is gone as well: a failed load empties the frame
    // and sets mode 0.
    QCOMPARE(c.Image1->Picture().Handle(), 0L);
    QCOMPARE(c.Image1->PictureSizeMode(), 0);
    QVERIFY(!m_windows->end().ended());
    QVERIFY(oc::Windows::isLoaded<Main>());
}

void TestMain::truncatedPhotoShowsWhatCouldBeRead()
{
    // Like a photo cut short by an interrupted copy: its top part decodes.
    QImage img(400, 300, QImage::Format_RGB32);
    // Each pixel differs from its neighbours, so the encoded data is long and spread over the
    // rows. Half of the bytes then ends well inside the picture data, not in the header.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    const QByteArray jpeg = octest::jpegBytes(img);
    octest::writeFile(m_dir->path() + "/half.jpg", jpeg.left(jpeg.size() / 2));
    Main* m = start();
    const octest::MainControls c(m);
    c.File1->setListIndex(0);
    QVERIFY(c.Image1->Picture().Handle() != 0);
    // The picture goes through the fit rule like a whole one, and at 400 pixels wide it is zoomed.
    // No message appears, since what could be decoded counts as a success.
    QCOMPARE(c.Image1->PictureSizeMode(), 3);
    QVERIFY(m_windows->boxes().calls().isEmpty());
}

void TestMain::exitEndsAtOnce()
{
    Main* m = start();
    const octest::MainControls c(m);
    // Puts the program where the user has left Main for the renamer, the window that would ask
    // whether to quit if it were told to unload.
    m->Hide();
    oc::Windows::get<FileRenamer>()->Show();
    octest::choose(m, "ByBy");
    QVERIFY(m_windows->end().ended());
    QCOMPARE(m_windows->end().count(), 1);
    // Main is unloaded, but the renamer stays loaded, which shows that the end came without going
    // through the other windows.
    QVERIFY(!oc::Windows::isLoaded<Main>());
    // No other window's question or step ran.
    QVERIFY(m_windows->boxes().calls().isEmpty());
    QVERIFY(oc::Windows::isLoaded<FileRenamer>());
}

void TestMain::closeBoxEndsProgram()
{
    Main* m = start();
    const octest::MainControls c(m);
    m->close();
    QVERIFY(m_windows->end().ended());
    // No question is asked even though the renamer is loaded, unlike when the media window is
    // closed.
    QVERIFY(m_windows->boxes().calls().isEmpty());
}

void TestMain::missingDefaultPictureStillOpens()
{
    // Takes away the picture written by init() before the main window looks for it.
    QFile::remove(m_dir->path() + "/images/Lab.jpg");
    Main* m = start();
    const octest::MainControls c(m);
    QVERIFY(m->isVisible());
    QCOMPARE(c.Image1->Picture().Handle(), 0L);
    QVERIFY(m_windows->boxes().calls().isEmpty());
    // Clear Image is tried with the default picture still missing: it sets mode 1 as at the start,
    // and the program goes on.
    octest::choose(m, "mnuClear");
    QCOMPARE(c.Image1->PictureSizeMode(), 1);
    QVERIFY(!m_windows->end().ended());
}

void TestMain::defaultPictureIsWhatTheRenamerLeaves_data()
{
    QTest::addColumn<bool>("replaced");
    QTest::newRow("another picture renamed to it") << true;
    QTest::newRow("renamed away") << false;
}

void TestMain::defaultPictureIsWhatTheRenamerLeaves()
{
    // A batch cut short with the default picture, and another picture that
    // takes its name, under temporary names: the renamer's load step, during
    // the start-up sequence, finishes it before the frame gets its picture.
    QFETCH(bool, replaced);
    QTemporaryDir state;
    // Gives the rename journal a folder of its own. This has to come before the journal is made,
    // so that both the test and the program started below use the same one.
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    const QString images = m_dir->path() + "/images";
    octest::writePicture(images + "/Other.jpg", 320, 240, Qt::red);
    renamer::JournalBatch b;
    b.folder = images;
    // The batch renames Lab.jpg to Old.jpg. The identity is taken while the file still has its
    // first name, and it is there to be read because init() wrote it.
    b.entries.push_back({"Lab.jpg", "Old.jpg", *renamer::IdentityOf(images + "/Lab.jpg")});
    if (replaced)
        b.entries.push_back({"Other.jpg", "Lab.jpg", *renamer::IdentityOf(images + "/Other.jpg")});
    {
        // The inner block ends the journal's life, with its lock given back, before the program
        // starts and the renamer needs it.
        renamer::RenameJournal journal;
        QVERIFY(journal.lock());
        // The batch is entered in the journal before a file is moved.
        QVERIFY(journal.begin(b));
        for (int i = 0; i < int(b.entries.size()); ++i)
            QVERIFY(QFile::rename(images + "/" + b.entries[size_t(i)].from,
                                  images + "/" + b.tempName(i)));
        // Records that the temporary names are in place and stops there. The step to the final
        // names is left for the renamer to finish at start-up.
        journal.tempsPlaced(b.id);
        journal.unlock();
    }
    Main* m = start();
    const octest::MainControls c(m);
    QVERIFY(QFile::exists(images + "/Old.jpg"));
    // Lab.jpg exists afterwards only in the row where Other.jpg has taken its name.
    QCOMPARE(QFile::exists(images + "/Lab.jpg"), replaced);
    if (!replaced) {
        QCOMPARE(c.Image1->Picture().Handle(), 0L);
    } else {
        // 320 by 240 is the size of Other.jpg; the picture first called Lab.jpg was 640 by 480.
        QCOMPARE(c.Image1->Picture().pixelSize(), QSize(320, 240));
        const QImage shown = c.Image1->Picture().image();
        const QColor mid = shown.pixelColor(shown.width() / 2, shown.height() / 2);
        // JPEG changes colours slightly, so the middle pixel is tested for being clearly red and
        // not for an exact value.
        QVERIFY2(mid.red() > 200 && mid.green() < 60 && mid.blue() < 60, qPrintable(mid.name()));
    }
    // The mode is 1 in both rows, whether or not there is a picture to show.
    QCOMPARE(c.Image1->PictureSizeMode(), 1);
    qunsetenv("XDG_STATE_HOME");
}

QTEST_MAIN(TestMain)
#include "tst_main.moc"
