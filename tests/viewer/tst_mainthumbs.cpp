// SPDX-License-Identifier: GPL-3.0-or-later
#include "dirlist.h"
#include "filelist.h"
#include "formats.h"
#include "imageframe.h"
#include "mainfixture.h"
#include "program.h"
#include "propbag.h"
#include "rowgeometry.h"
#include "services.h"
#include "stripcontrols.h"
#include "testcase.h"
#include "testsupport.h"
#include "thumbbrowse.h"
#include "timer.h"
#include "windowfixture.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <optional>

// LoadThumbs and the strip's clicks in the real main window, over folders of
// the test's own.
class TestMainThumbs : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each test function, and around each data row of
    // one, so no test sees another's folder or window.
    void init();
    void cleanup();
    void stripIsDockedWithItsStoredValues();
    void fillsOneRowPerFileInListOrder();
    void onePictureOneRow();
    void emptyListClearsTheStrip();
    void damagedPictureGetsTextsWithoutThumbnail();
    void fileVanishingMidRunIsPassedOver();
    void shorterListMidRunStopsThere();
    void loadThumbsDuringItsOwnYieldRunsOnce();
    void rowClickedWhileFillingShowsItsPicture();
    void windowUnloadedDuringAYieldEndsTheRun();
    void pictureShowIsNotDisturbed();
    // Qt Test finds this by the _data suffix and calls it once; the test of the same name then
    // runs for each row it adds.
    void clickShowsPictureThroughFitRule_data();
    void clickShowsPictureThroughFitRule();
    void clickAnywhereAcrossTheRowSelectsIt();
    void rowsOutliveAChangeOfFolder();
    void clickOnVanishedPictureKeepsRunning();
    void fortyThousandFiles();
    void everyRowReachableAfterARestore();

  private:
    Main* start();
    // A failed QCOMPARE in here returns from this helper only. The calling test goes on with the
    // failure recorded.
    void loadFolder(const octest::MainControls& c, const QString& folder);
    QStringList captions(const octest::MainControls& c) const;
    QString folder(const QString& name);
    // Declared before m_windows, so it is also destroyed after it: the folder outlasts the windows
    // that were started over it.
    std::optional<QTemporaryDir> m_dir;
    std::optional<octest::WindowFixture> m_windows;
};

void TestMainThumbs::init()
{
    m_dir.emplace();
    // The picture is in place before setProgramFolder() names this folder, so a window started
    // later finds it from the beginning.
    QDir(m_dir->path()).mkdir("images");
    octest::writePicture(m_dir->path() + "/images/Lab.jpg", 64, 48, Qt::darkCyan);
    oc::setProgramFolder(m_dir->path());
    oc::setProgramTitle("Ocellan");
    m_windows.emplace();
}

void TestMainThumbs::cleanup()
{
    // The reverse of init(): the fixture goes first, then the temporary folder, whose destructor
    // deletes it with the files in it.
    m_windows.reset();
    m_dir.reset();
    TestCase::cleanup();
}

Main* TestMainThumbs::start()
{
    Main* m = oc::Windows::startUp<Main>();
    // An unexposed window gives a warning, not a failure. The test then runs on, and a check that
    // needs the window on screen is the one to fail.
    if (!QTest::qWaitForWindowExposed(m)) qWarning("Main not exposed");
    return m;
}

QString TestMainThumbs::folder(const QString& name)
{
    const QString path = m_dir->path() + "/" + name;
    // mkpath() also succeeds when the folder exists, so asking twice for a name gives the same
    // folder with its files kept.
    QDir().mkpath(path);
    return path;
}

void TestMainThumbs::loadFolder(const octest::MainControls& c, const QString& folder)
{
    // Only the directory list is set. The comparison below proves that File1 has followed it
    // before a test relies on the new names.
    c.Dir1->setPath(folder);
    QCOMPARE(c.File1->Path(), folder);
}

QStringList TestMainThumbs::captions(const octest::MainControls& c) const
{
    QStringList rows;
    // Rows are numbered from 1 and upperBound() is the last valid number, so the loop includes it.
    // An empty strip has bound 0 and gives an empty list.
    for (int i = 1; i <= c.tb->upperBound(); ++i)
        rows.append(c.tb->entry(i).ThumbCaption);
    return rows;
}

void TestMainThumbs::stripIsDockedWithItsStoredValues()
{
    Main* m = start();
    const octest::MainControls c(m);
    oc::ThumbBrowse* tb = c.tb;
    QCOMPARE(tb->objectName(), QString("tb"));
    QCOMPARE(tb->width(), 149);
    // Docked on the right: the strip's right edge meets that of the client area.
    QCOMPARE(tb->x() + tb->width(), m->client()->width());
    QCOMPARE(tb->height(), m->client()->height());
    QCOMPARE(tb->ThumbWidth(), 70);
    QCOMPARE(tb->ThumbHeight(), 60);
    QCOMPARE(tb->ThumbBorder(), 5);
    QCOMPARE(tb->ColorLight(), oc::SysScrollBar);
    QCOMPARE(tb->ColorDark(), oc::SysScrollBar);
    // Its own background shows in the band left of the rows.
    QCOMPARE(tb->grab(QRect(1, 1, 1, 1)).toImage().pixelColor(0, 0),
             oc::toQColor(oc::SysButtonFace));
    // One step scrolls by one row: the thumbnail height of 60 and the border of 5 make 65.
    QCOMPARE(octest::stripScrollBar(tb)->singleStep(), 65);
    // The bar ends at the strip's edge, as 131 + 18 is 149. The pane below spans 3 to 134, so its
    // last three columns share their place with the bar.
    QCOMPARE(octest::stripScrollBar(tb)->geometry(), QRect(131, 0, 18, tb->height()));
    QCOMPARE(octest::rowsPane(tb)->geometry(), QRect(3, 0, 131, tb->height()));
    // Saved again, the form data holds the four values that differ from the defaults.
    oc::PropBag saved;
    tb->WriteProperties(saved);
    // ThumbHeight is missing because its 60 is the default. The comparison also holds the order in
    // which the keys are written.
    QCOMPARE(saved.keys(), (QStringList{"ThumbWidth", "ThumbBorder", "ColorLight", "ColorDark"}));
    // It follows the window's height; its width stays.
    m->showNormal();
    // showNormal() comes first so that the new size applies to a window that is not maximised. The
    // strip's height is then awaited, since the resize may reach it through later events.
    m->resize(900, 500);
    QTRY_COMPARE(tb->height(), m->client()->height());
    QCOMPARE(tb->width(), 149);
    QCOMPARE(tb->x() + tb->width(), m->client()->width());
}

// Checks order, filter and the stored facts of each row against the disk. The names are picked for
// the order: a plain character comparison would put the capitals first and IMG_10 before IMG_2,
// while the expected list ignores case and counts 2 before 10.
void TestMainThumbs::fillsOneRowPerFileInListOrder()
{
    const QString dir = folder("pics");
    for (const char* n : {"IMG_10.jpg", "IMG_2.JPG", "a.bmp", "skip.txt"})
        octest::writePicture(dir + "/" + QString(n), 40, 30);
    // Qt writes no GIF: a one-pixel one by hand.
    octest::writeFile(dir + "/b.gif",
                      QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                                 ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;",
                                 35));
    // Proves that Qt can read the handmade file, so that its row stands for a sound picture and
    // not for a damaged one.
    QVERIFY(!QImage(dir + "/b.gif").isNull());
    {
        // setFileTime() needs an open file, and ReadWrite opens it without emptying it. The block
        // closes it before the folder is listed.
        QFile gif(dir + "/b.gif");
        QVERIFY(gif.open(QIODevice::ReadWrite));
        QVERIFY(gif.setFileTime(QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9)),
                                QFileDevice::FileModificationTime));
    }
    Main* m = start();
    const octest::MainControls c(m);
    loadFolder(c, dir);
    octest::choose(m, "mnuThumbs");
    // Two comparisons for two claims: this one says the strip follows the file list, the next says
    // what that list has to be, with skip.txt left out.
    QCOMPARE(captions(c), c.File1->names());
    QCOMPARE(captions(c), (QStringList{"a.bmp", "b.gif", "IMG_2.JPG", "IMG_10.jpg"}));
    for (int i = 1; i <= 4; ++i) {
        const oc::ThumbEntry& e = c.tb->entry(i);
        QCOMPARE(e.ThumbPath, oc::fullPath(dir, e.ThumbCaption));
        // The size is in bytes. The cast gives both sides one type, which QCOMPARE needs.
        QCOMPARE(qint64(e.ThumbSize), QFileInfo(e.ThumbPath).size());
        QCOMPARE(e.ThumbDate, oc::FileDateTime(e.ThumbPath));
    }
    // Row 2 is b.gif. Its date was set by hand above, so this check does not lean on
    // FileDateTime() as the one in the loop does.
    QCOMPARE(oc::fromOleDate(c.tb->entry(2).ThumbDate),
             QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9)));
    QCOMPARE(c.tb->entry(1).Width, 40); // the bitmap's facts
    // The GIF is one pixel wide, yet its row holds 0: a width is stored for the bitmap and not for
    // this file.
    QCOMPARE(c.tb->entry(2).Width, 0);
    // The first file's thumbnail is in the top row.
    QCOMPARE(octest::rowsPane(c.tb)->grab(QRect(35, 30, 1, 1)).toImage().pixelColor(0, 0),
             QColor(Qt::red));
    // Rows of 65 pixels: the strip overflows from its ninth row on only.
    QCOMPARE(c.tb->RunningHeight(), 4 * 65);
}

void TestMainThumbs::onePictureOneRow()
{
    const QString dir = folder("one");
    octest::writePicture(dir + "/only.jpg", 10, 10);
    Main* m = start();
    const octest::MainControls c(m);
    loadFolder(c, dir);
    octest::choose(m, "mnuThumbs");
    QCOMPARE(captions(c), QStringList{"only.jpg"});
    // A single row of 65 pixels fits the strip, so there is nothing to scroll.
    QVERIFY(octest::stripScrollBar(c.tb)->isHidden());
}

// Fills the strip until it overflows, then runs again over an empty folder. Rows, scroll bar and
// kept drawing must all go back to nothing, not just the count.
void TestMainThumbs::emptyListClearsTheStrip()
{
    const QString full = folder("full");
    for (int i = 0; i < 20; ++i)
        octest::writePicture(full + QString("/p%1.jpg").arg(i), 8, 8);
    Main* m = start();
    const octest::MainControls c(m);
    loadFolder(c, full);
    octest::choose(m, "mnuThumbs");
    QCOMPARE(c.tb->upperBound(), 20);
    // Twenty rows are 1,300 pixels, more than the strip's height. Without this check the hidden
    // bar at the end would prove nothing.
    QVERIFY(!octest::stripScrollBar(c.tb)->isHidden());
    loadFolder(c, folder("empty"));
    octest::choose(m, "mnuThumbs");
    QCOMPARE(c.tb->upperBound(), 0);
    QVERIFY(octest::stripScrollBar(c.tb)->isHidden());
    QCOMPARE(octest::rowsPane(c.tb)->keptDrawing().stepCount(), 0);
}

// One sound bitmap followed by a text under a picture's name and a bitmap cut off after 40 bytes.
// Both bad files keep their rows and texts, and neither brings up a message box.
void TestMainThumbs::damagedPictureGetsTextsWithoutThumbnail()
{
    const QString dir = folder("damaged");
    octest::writePicture(dir + "/a.bmp", 30, 30, Qt::red);
    octest::writeFile(dir + "/b.jpg", "not a picture at all");
    QByteArray cut;
    {
        // writePicture() hands back the path, so the whole bitmap is written and opened in one go.
        // The block closes the file before its shortened bytes are written over it.
        QFile f(octest::writePicture(dir + "/c.bmp", 30, 30, Qt::blue));
        QVERIFY(f.open(QIODevice::ReadOnly));
        cut = f.read(40); // the headers and no pixels
    }
    octest::writeFile(dir + "/c.bmp", cut);
    Main* m = start();
    const octest::MainControls c(m);
    loadFolder(c, dir);
    octest::choose(m, "mnuThumbs");
    QCOMPARE(captions(c), (QStringList{"a.bmp", "b.jpg", "c.bmp"}));
    const QColor rowColour = oc::toQColor(oc::SysScrollBar);
    // Samples one point inside a row's thumbnail. Rows are 65 pixels high, so row 2 is read at 1 *
    // 65 + 30 = 95 and row 3 at 160.
    auto thumbPixel = [&](int row) {
        return octest::rowsPane(c.tb)
            ->grab(QRect(35, (row - 1) * 65 + 30, 1, 1))
            .toImage()
            .pixelColor(0, 0);
    };
    QCOMPARE(thumbPixel(1), QColor(Qt::red));
    // With no thumbnail painted, the row's own background shows through. Both row colours are the
    // scroll bar colour, so odd and even rows compare with the same value.
    QCOMPARE(thumbPixel(2), rowColour);
    QCOMPARE(thumbPixel(3), rowColour);
    // The area covers row 2, from 65 to 129, and is far wider than the pane so that no text is cut
    // out of the count.
    QCOMPARE(octest::rowsPane(c.tb)->keptDrawing().texts(QRect(0, 65, 1000, 65)).size(), 3);
    QCOMPARE(c.tb->entry(2).ThumbSize, 20);
    // A bitmap keeps its width in bytes 18 to 21, within the 40 that were kept.
    QCOMPARE(c.tb->entry(3).Width, 30); // its header still answers
    QVERIFY(m_windows->boxes().calls().isEmpty());
}

void TestMainThumbs::fileVanishingMidRunIsPassedOver()
{
    const QString dir = folder("vanish");
    for (const char* n : {"1.jpg", "2.jpg", "3.jpg", "4.jpg"})
        octest::writePicture(dir + "/" + n, 8, 8);
    Main* m = start();
    const octest::MainControls c(m);
    loadFolder(c, dir);
    // Runs in the first yield, while the list still names the file.
    int listedWhenRemoved = 0;
    // choose() runs LoadThumbs to its end before it returns, so a zero timer set beforehand fires
    // inside the run, as soon as that yields to the event loop.
    QTimer::singleShot(0, m, [&] {
        QFile::remove(dir + "/3.jpg");
        listedWhenRemoved = c.File1->ListCount();
    });
    octest::choose(m, "mnuThumbs");
    // Shows that the timer did fire, and that the run met a name whose file was gone. A list
    // already refreshed would have given 3 and tested something else.
    QCOMPARE(listedWhenRemoved, 4);
    // The missing file leaves no gap: 4.jpg takes row 3.
    QCOMPARE(captions(c), (QStringList{"1.jpg", "2.jpg", "4.jpg"}));
    // The list follows the disk by itself afterwards; the strip keeps its rows.
    QTRY_COMPARE(c.File1->ListCount(), 3);
    QCOMPARE(captions(c), (QStringList{"1.jpg", "2.jpg", "4.jpg"}));
    QVERIFY(m_windows->boxes().calls().isEmpty());
    QVERIFY(!m_windows->end().ended());
}

void TestMainThumbs::shorterListMidRunStopsThere()
{
    const QString a = folder("a"), b = folder("b");
    for (int i = 1; i <= 5; ++i)
        octest::writePicture(a + QString("/a%1.jpg").arg(i), 8, 8);
    for (int i = 1; i <= 2; ++i)
        octest::writePicture(b + QString("/b%1.jpg").arg(i), 8, 8);
    Main* m = start();
    const octest::MainControls c(m);
    loadFolder(c, a);
    // The switch comes after the first row. Position 2 of the new list is b2.jpg, so b1.jpg gets
    // no row, and position 3 lies past the list's two names.
    QTimer::singleShot(0, m, [&] { c.Dir1->setPath(b); });
    octest::choose(m, "mnuThumbs");
    // Each step reads the list as it is then: the second row comes from the
    // new folder, and the run ends where that list does.
    QCOMPARE(captions(c), (QStringList{"a1.jpg", "b2.jpg"}));
    // The path is built from the folder as it is at that step, not from the one the run began
    // with.
    QCOMPARE(c.tb->entry(2).ThumbPath, oc::fullPath(b, "b2.jpg"));
}

void TestMainThumbs::loadThumbsDuringItsOwnYieldRunsOnce()
{
    const QString dir = folder("again");
    for (int i = 1; i <= 6; ++i)
        octest::writePicture(dir + QString("/p%1.jpg").arg(i), 8, 8);
    Main* m = start();
    const octest::MainControls c(m);
    loadFolder(c, dir);
    int nested = 0;
    // The inner choose() runs within a yield of the outer one and returns first. The outer run
    // then resumes with its own position while the strip already holds six rows.
    QTimer::singleShot(0, m, [&] {
        ++nested;
        octest::choose(m, "mnuThumbs");
    });
    octest::choose(m, "mnuThumbs");
    // Without this the test would also pass if the timer had not fired and a single plain run had
    // filled the strip.
    QCOMPARE(nested, 1);
    // The second run cleared the strip and filled it; the first, resumed past
    // its end, added nothing more.
    QCOMPARE(captions(c),
             (QStringList{"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg", "p6.jpg"}));
}

void TestMainThumbs::rowClickedWhileFillingShowsItsPicture()
{
    const QString dir = folder("busy");
    // Sorts first and so becomes row 1. Its 50 by 40 pixels tell it from the other eight pictures,
    // which are 8 by 8.
    octest::writePicture(dir + "/a.bmp", 50, 40, Qt::red);
    for (int i = 1; i <= 8; ++i)
        octest::writePicture(dir + QString("/b%1.bmp").arg(i), 8, 8);
    Main* m = start();
    const octest::MainControls c(m);
    loadFolder(c, dir);
    // Stays at -1 if no click arrives, which the range check after the run turns into a failure.
    int rowsWhenClicked = -1;
    connect(c.tb, &oc::ThumbBrowse::ThumbClick, [&] { rowsWhenClicked = c.tb->upperBound(); });
    QTimer::singleShot(0, m, [&] {
        // The user's click on the first row, delivered in a later yield.
        const QPointF at(20, 30);
        // The events are posted, not sent, so they wait in the queue until the run yields again.
        // Qt owns them from here and deletes them after delivery.
        QCoreApplication::postEvent(
            octest::rowsPane(c.tb),
            new QMouseEvent(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, {}));
        QCoreApplication::postEvent(
            octest::rowsPane(c.tb),
            new QMouseEvent(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, {}));
    });
    octest::choose(m, "mnuThumbs");
    // Below nine means that the click was handled before the last row was added. The run must
    // still complete all nine.
    QVERIFY(rowsWhenClicked >= 1 && rowsWhenClicked < 9);
    QCOMPARE(c.tb->upperBound(), 9);
    QCOMPARE(c.Image1->Picture().sourcePath(), oc::fullPath(dir, "a.bmp"));
    QCOMPARE(c.Image1->Picture().pixelSize(), QSize(50, 40));
}

void TestMainThumbs::windowUnloadedDuringAYieldEndsTheRun()
{
    // As when the media window, shown from a yield, is closed and takes the
    // main window with it: the window goes while its run is still adding rows.
    const QString dir = folder("unload");
    for (int i = 1; i <= 6; ++i)
        octest::writePicture(dir + QString("/p%1.jpg").arg(i), 8, 8);
    Main* m = start();
    const octest::MainControls c(m);
    loadFolder(c, dir);
    // Turns null when the strip is destroyed. The plain pointer in c would go on naming memory
    // that is gone.
    const QPointer<oc::ThumbBrowse> strip(c.tb);
    int rowsWhenUnloaded = -1;
    QTimer::singleShot(0, m, [&] {
        // Read before the unload, since afterwards there is no strip to ask.
        rowsWhenUnloaded = c.tb->upperBound();
        QVERIFY(oc::Windows::unload(m, oc::UnloadReason::Code));
    });
    octest::choose(m, "mnuThumbs");
    // The unload came after the first row and before the last, so the run was cut short. From here
    // on the checks use the guarded pointer, the window registry and the fixture, not m or c.
    QVERIFY(rowsWhenUnloaded >= 1 && rowsWhenUnloaded < 6);
    QVERIFY(!oc::Windows::isLoaded<Main>());
    QVERIFY(strip.isNull());
    QVERIFY(m_windows->boxes().calls().isEmpty());
    QVERIFY(!m_windows->end().ended());
}

// The picture show and LoadThumbs go through the same files, and each has to keep its own place.
// The test looks at the picture after a run without a tick, after a tick inside a run, and after
// one more tick.
void TestMainThumbs::pictureShowIsNotDisturbed()
{
    const QString dir = folder("show");
    for (int i = 1; i <= 5; ++i)
        octest::writePicture(dir + QString("/p%1.jpg").arg(i), 8, 8);
    Main* m = start();
    const octest::MainControls c(m);
    loadFolder(c, dir);
    auto shown = [&] { return QFileInfo(c.Image1->Picture().sourcePath()).fileName(); };
    // Three ticks: the show stands at its fourth name.
    for (int i = 0; i < 3; ++i)
        c.Timer2->fire();
    QCOMPARE(shown(), QString("p3.jpg"));
    octest::choose(m, "mnuThumbs");
    QCOMPARE(shown(), QString("p3.jpg"));
    // A picture-show tick during the yields moves the show alone: it shows
    // the fourth name, and the strip still gets every row.
    QTimer::singleShot(0, m, [&] { c.Timer2->fire(); });
    octest::choose(m, "mnuThumbs");
    QCOMPARE(c.Image1->Picture().sourcePath(), oc::fullPath(dir, "p4.jpg"));
    QCOMPARE(captions(c), (QStringList{"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg"}));
    // LoadThumbs left the show where the tick put it.
    c.Timer2->fire();
    // Ticks three, four and five showed p3, p4 and p5 with two full runs in between, so no name
    // was skipped or repeated.
    QCOMPARE(shown(), QString("p5.jpg"));
}

void TestMainThumbs::clickShowsPictureThroughFitRule_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("mode");
    // 400 pixels are 10,583 HIMETRIC, more than the frame's 7,215 twips.
    QTest::newRow("large: zoom") << QSize(400, 300) << 3;
    // A quarter of the 400 above, so about 2,646 HIMETRIC, which is under the limit.
    QTest::newRow("small: clip") << QSize(100, 100) << 0;
    // The width is that of the row before, which was clipped, so the height alone must be enough
    // to bring on the zoom.
    QTest::newRow("too high only: zoom") << QSize(100, 340) << 3;
}

void TestMainThumbs::clickShowsPictureThroughFitRule()
{
    QFETCH(QSize, size);
    const QString dir = folder("fit");
    octest::writePicture(dir + "/x.jpg", size.width(), size.height(), Qt::green);
    Main* m = start();
    const octest::MainControls c(m);
    loadFolder(c, dir);
    octest::choose(m, "mnuThumbs");
    // mouseClick() delivers press and release before it returns, so the frame can be checked on
    // the next line.
    QTest::mouseClick(octest::rowsPane(c.tb), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(c.Image1->Picture().pixelSize(), size);
    // QTEST compares with the "mode" column of the current data row.
    QTEST(c.Image1->PictureSizeMode(), "mode");
    QVERIFY(m_windows->boxes().calls().isEmpty());
}

void TestMainThumbs::clickAnywhereAcrossTheRowSelectsIt()
{
    const QString dir = folder("across");
    // The two widths differ by one pixel, and that is how the size checks below tell which row was
    // chosen.
    octest::writePicture(dir + "/1.bmp", 30, 30, Qt::red);
    octest::writePicture(dir + "/2.bmp", 31, 30, Qt::blue);
    Main* m = start();
    const octest::MainControls c(m);
    loadFolder(c, dir);
    octest::choose(m, "mnuThumbs");
    // Over the thumbnail, the band above it and the caption; the first and last line.
    for (const QPoint& at :
         {QPoint(1, 0), QPoint(35, 1), QPoint(35, 30), QPoint(100, 64), QPoint(130, 40)}) {
        // Emptied before each click. Otherwise a click without effect would pass on the picture
        // left by the one before it.
        c.Image1->setPicture(oc::Picture());
        QTest::mouseClick(octest::rowsPane(c.tb), Qt::LeftButton, {}, at);
        QCOMPARE(c.Image1->Picture().pixelSize(), QSize(30, 30));
    }
    QTest::mouseClick(octest::rowsPane(c.tb), Qt::RightButton, {}, QPoint(10, 65));
    QCOMPARE(c.Image1->Picture().pixelSize(), QSize(31, 30));
}

void TestMainThumbs::rowsOutliveAChangeOfFolder()
{
    const QString a = folder("first"), b = folder("second");
    octest::writePicture(a + "/keep.bmp", 33, 22, Qt::red);
    octest::writePicture(b + "/other.jpg", 8, 8);
    Main* m = start();
    const octest::MainControls c(m);
    loadFolder(c, a);
    octest::choose(m, "mnuThumbs");
    loadFolder(c, b);
    octest::choose(m, "mnuJPG");
    // Neither the new folder nor the menu choice that follows it touches the strip, which changes
    // when LoadThumbs runs.
    QCOMPARE(captions(c), QStringList{"keep.bmp"});
    QTest::mouseClick(octest::rowsPane(c.tb), Qt::LeftButton, {}, QPoint(10, 10));
    // The row still leads to its own picture. File1 now lists the second folder, so a lookup by
    // position there would have given the 8 by 8 other.jpg.
    QCOMPARE(c.Image1->Picture().pixelSize(), QSize(33, 22));
}

// The file goes after its row was made. A click on that row leaves the frame empty, with handle 0
// and size mode 0, and the program runs on without a message.
void TestMainThumbs::clickOnVanishedPictureKeepsRunning()
{
    const QString dir = folder("gone");
    octest::writePicture(dir + "/x.bmp", 20, 20);
    Main* m = start();
    const octest::MainControls c(m);
    loadFolder(c, dir);
    octest::choose(m, "mnuThumbs");
    QVERIFY(QFile::remove(dir + "/x.bmp"));
    QTest::mouseClick(octest::rowsPane(c.tb), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(c.Image1->Picture().Handle(), 0L);
    QCOMPARE(c.Image1->PictureSizeMode(), 0);
    QVERIFY(m_windows->boxes().calls().isEmpty());
    QVERIFY(!m_windows->end().ended());
}

void TestMainThumbs::fortyThousandFiles()
{
    // Past any 16-bit position: every file gets its row, the last one too.
    const QString dir = folder("many");
    const int count = 40000;
    for (int i = 0; i < count; ++i) {
        // Opening for writing is enough to create the file. It stays empty, so the run has rows to
        // add but no pictures to decode.
        QFile f(dir + QString("/f%1.gif").arg(i));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Loaded but not shown, so that no yield repaints the strip.
    Main* m = oc::Windows::get<Main>();
    const octest::MainControls c(m);
    loadFolder(c, dir);
    QCOMPARE(c.File1->ListCount(), count);
    QElapsedTimer t;
    t.start();
    octest::choose(m, "mnuThumbs");
    // The time is logged for the reader and not checked, so a slow machine does not fail the test.
    qInfo("40,000 rows in %lld ms", t.elapsed());
    QCOMPARE(c.tb->upperBound(), count);
    // File names count from 0 and rows from 1, so row 40,000 holds f39999.gif.
    QCOMPARE(c.tb->entry(count).ThumbCaption, QString("f%1.gif").arg(count - 1));
    // The rows take 40,000 * 65 = 2,600,000 pixels. The bar's range is that less the visible
    // height, which puts the last row at the bottom edge.
    QCOMPARE(octest::stripScrollBar(c.tb)->maximum(), count * 65 - c.tb->height());
    // The last row scrolls into view and answers a click.
    octest::stripScrollBar(c.tb)->setValue(octest::stripScrollBar(c.tb)->maximum());
    QString clicked;
    connect(c.tb, &oc::ThumbBrowse::ThumbClick,
            [&](oc::ThumbClickArgs* e) { clicked = e->Entry.ThumbCaption; });
    // Five pixels above the strip's bottom edge, turned into the pane's coordinates, which is
    // where the click is sent. At full scroll this point is in the last row.
    const QPoint bottom = octest::rowsPane(c.tb)->mapFrom(c.tb, QPoint(50, c.tb->height() - 5));
    QTest::mouseClick(octest::rowsPane(c.tb), Qt::LeftButton, {}, bottom);
    QCOMPARE(clicked, QString("f%1.gif").arg(count - 1));
}

// Leaving the maximised state shrinks the strip; scrolling still reaches
// the last of its rows, drawn.
void TestMainThumbs::everyRowReachableAfterARestore()
{
    const QString dir = folder("thirty");
    for (int i = 1; i < 30; ++i)
        octest::writePicture(dir + QString("/p%1.jpg").arg(i, 2, 10, QChar('0')), 16, 16);
    // Blue sets the last row apart from the others, which have the helper's default colour. A
    // wrong row under the sampled point would not pass for it.
    octest::writePicture(dir + "/p30.jpg", 16, 16, Qt::blue);
    Main* m = start();
    const octest::MainControls c(m);
    // The test is about the way from tall to short, so it waits until the window really is
    // maximised before filling the strip.
    QTRY_VERIFY(m->isMaximized());
    loadFolder(c, dir);
    octest::choose(m, "mnuThumbs");
    QCOMPARE(c.tb->upperBound(), 30);
    const int maximisedHeight = c.tb->height();
    m->showNormal();
    m->resize(600, 300);
    // The new layout may come with later events. The scroll range is read only after the strip has
    // become shorter.
    QTRY_VERIFY(c.tb->height() < maximisedHeight);
    QVERIFY(!octest::stripScrollBar(c.tb)->isHidden());
    octest::stripScrollBar(c.tb)->setValue(octest::stripScrollBar(c.tb)->maximum());
    const oc::RowGeometry g{c.tb->ThumbWidth(), c.tb->ThumbHeight(), c.tb->ThumbBorder()};
    // The geometry gives the middle of row 30 in the pane's coordinates. Mapping it to the strip
    // takes in how far the pane is scrolled.
    const QPoint lastThumb =
        octest::rowsPane(c.tb)->mapTo(c.tb, g.thumbRect(30).center().toPoint());
    // Checked before the pixel is read, because a point outside the grabbed image has no colour to
    // compare.
    QVERIFY2(c.tb->rect().contains(lastThumb), "the last row lies beyond the strip's reach");
    const QColor drawn = c.tb->grab().toImage().pixelColor(lastThumb);
    QVERIFY2(drawn.blue() > 200 && drawn.red() < 60 && drawn.green() < 60,
             qPrintable(drawn.name())); // blue, give or take the JPEG's rounding
}

// Supplies main(). The .moc file is included after it because the Q_OBJECT class is declared in
// this source file and not in a header.
QTEST_MAIN(TestMainThumbs)
#include "tst_mainthumbs.moc"
