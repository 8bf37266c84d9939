// SPDX-License-Identifier: GPL-3.0-or-later
#include "dirlist.h"
#include "filelist.h"
#include "imageframe.h"
#include "main.h"
#include "program.h"
#include "services.h"
#include "testcase.h"
#include "testsupport.h"
#include "thumbbrowse.h"
#include "windowfixture.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <optional>

namespace {

/// One row as the strip stores it, every field.
QString describe(const oc::ThumbEntry& e)
{
    // The date is a number of days, so eight decimals go below a millisecond and two files a
    // second apart give different texts.
    return QString("%1|%2|%3|%4|%5x%6x%7x%8")
        .arg(e.ThumbPath, e.ThumbCaption)
        .arg(e.ThumbSize)
        .arg(e.ThumbDate, 0, 'f', 8)
        .arg(e.Width)
        .arg(e.Height)
        .arg(e.Planes)
        .arg(e.Colors);
}

/// A camera-sized picture of noise: slow to decode even scaled down.
void writeNoisyJpeg(const QString& path, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    // The fixed seed gives the same noise each time, so a picture written again has the same
    // pixels.
    QRandomGenerator rnd(7);
    for (int y = 0; y < h; ++y) {
        // scanLine() returns bytes. In this format a pixel is one 32-bit value, so the line can be
        // filled as an array of w numbers.
        auto* line = reinterpret_cast<quint32*>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = rnd.generate() | 0xff000000u;
    }
    img.save(path, "JPG", 95);
}

} // namespace

// LoadThumbs in the real main window while the strip makes the rows'
// pictures ahead on worker threads: the rows, their order, the re-entrant
// runs and the answering window are what they are without it.
class tst_mainthumbsahead : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void init();
    void cleanup();
    void rowsAreTheSameWithoutDecodingAhead();
    void loadThumbsChosenTwiceDuringARun();
    void folderChangedDuringARun_data();
    void folderChangedDuringARun();
    void windowAnswersAClickWhileARowWaits();

  private:
    // A copy of what the strip holds, as texts and as pixels. It outlives the window, so runs made
    // in different windows can be compared after these are destroyed.
    struct Rows {
        QStringList entries;
        QImage pane;
    };
    Main* start();
    void freshCache();
    void showFolder(Main* m, const QString& folder);
    Rows rowsOf(Main* m);
    QString folder(const QString& name);
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_cache;
    std::optional<octest::WindowFixture> m_windows;
};

void tst_mainthumbsahead::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QDir(m_dir->path()).mkdir("images");
    octest::writePicture(m_dir->path() + "/images/Lab.jpg", 64, 48, Qt::darkCyan);
    oc::setProgramFolder(m_dir->path());
    oc::setProgramTitle("Ocellan");
    m_windows.emplace();
    // Set before any test starts its window, so the first run already has an empty cache.
    freshCache();
}

void tst_mainthumbsahead::cleanup()
{
    // Windows go first, while the cache and picture folders they were using still exist.
    m_windows.reset();
    m_cache.reset();
    m_dir.reset();
    TestCase::cleanup();
}

void tst_mainthumbsahead::freshCache()
{
    // Each run decodes every picture itself: nothing comes from a cache.
    m_cache = std::make_unique<QTemporaryDir>();
    // Qt's standard paths take the cache folder from this variable on Unix desktops. It has to be
    // set before the window that is to use it starts.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache->path()));
}

Main* tst_mainthumbsahead::start()
{
    Main* m = oc::Windows::startUp<Main>();
    if (!QTest::qWaitForWindowExposed(m)) qWarning("Main not exposed");
    return m;
}

QString tst_mainthumbsahead::folder(const QString& name)
{
    const QString path = m_dir->path() + "/" + name;
    QDir().mkpath(path);
    return path;
}

void tst_mainthumbsahead::showFolder(Main* m, const QString& folder)
{
    octest::control<oc::DirList>(m, "Dir1")->setPath(folder);
    QCOMPARE(octest::control<oc::FileList>(m, "File1")->Path(), folder);
}

tst_mainthumbsahead::Rows tst_mainthumbsahead::rowsOf(Main* m)
{
    auto* tb = octest::control<oc::ThumbBrowse>(m, "tb");
    Rows rows;
    // Row numbers run from 1 up to and including upperBound().
    for (int i = 1; i <= tb->upperBound(); ++i)
        rows.entries.append(describe(tb->entry(i)));
    auto* pane = octest::control<QWidget>(tb, "picThumbPane");
    // The height asked for is that of all rows together, not that of the visible strip.
    rows.pane = pane->grab(QRect(0, 0, pane->width(), tb->RunningHeight())).toImage();
    return rows;
}

// Runs the same folder with no worker, one and six, and expects equal rows and equal pixels. The
// run with 0 threads is the reference. The leading letters fix the order, so that each kind of bad
// file has good ones around it.
void tst_mainthumbsahead::rowsAreTheSameWithoutDecodingAhead()
{
    const QString dir = folder("mixed");
    octest::writePicture(dir + "/a good.jpg", 200, 150, Qt::red);
    octest::writeFile(dir + "/b damaged.jpg", QByteArray(4000, '\x55'));
    octest::writePicture(dir + "/c gone.jpg", 50, 50, Qt::green);
    writeNoisyJpeg(dir + "/d large.jpg", 2400, 1800);
    octest::writePicture(dir + "/e bitmap.bmp", 30, 20, Qt::blue);
    octest::writeFile(dir + "/f empty.jpg", QByteArray());
    QByteArray cut = octest::jpegBytes(QImage(300, 200, QImage::Format_RGB32));
    // Keeps the first third, so the file begins like a real JPEG and breaks off later, unlike the
    // damaged one, which is wrong from its first byte.
    cut.truncate(cut.size() / 3);
    octest::writeFile(dir + "/g cut short.jpg", cut);
    octest::writePicture(dir + "/h last.dib", 90, 10, Qt::yellow);

    QList<Rows> runs;
    for (int threads : {0, 1, 6}) {
        freshCache();
        Main* m = start();
        auto* tb = octest::control<oc::ThumbBrowse>(m, "tb");
        // Set before the menu is chosen, so the whole run works with this number of threads.
        tb->setDecodeThreads(threads);
        showFolder(m, dir);
        // Gone after the listing, before its turn.
        QVERIFY(QFile::rename(dir + "/c gone.jpg", m_dir->path() + "/c.jpg"));
        // No events are handled between the rename and this call, so File1 still names the missing
        // file and the run has to pass over it.
        octest::control<QAction>(m, "mnuThumbs")->trigger();
        // Nothing made ahead may be left over once the run has ended, whatever the number of
        // threads.
        QCOMPARE(tb->decodedAhead(), 0);
        runs.append(rowsOf(m));
        oc::Windows::destroyAll();
        // Put back so that the next round lists eight files again.
        QVERIFY(QFile::rename(m_dir->path() + "/c.jpg", dir + "/c gone.jpg"));
    }
    // Eight files less the one moved away.
    QCOMPARE(runs[0].entries.size(), 7);
    QVERIFY(!runs[0].entries.join('\n').contains("c gone"));
    for (int i = 1; i < runs.size(); ++i) {
        QCOMPARE(runs[i].entries, runs[0].entries);
        QCOMPARE(runs[i].pane, runs[0].pane);
    }
}

void tst_mainthumbsahead::loadThumbsChosenTwiceDuringARun()
{
    const QString dir = folder("again");
    QStringList names;
    for (int i = 1; i <= 12; ++i) {
        names.append(QString("p%1.jpg").arg(i));
        // The colours alternate, so two neighbouring rows with swapped pictures would show in the
        // pane comparison.
        octest::writePicture(dir + "/" + names.last(), 160, 120,
                             i % 2 ? Qt::magenta : Qt::darkGreen);
    }
    Main* m = start();
    auto* tb = octest::control<oc::ThumbBrowse>(m, "tb");
    auto* mnuThumbs = octest::control<QAction>(m, "mnuThumbs");
    showFolder(m, dir);
    mnuThumbs->trigger();
    // An undisturbed run, kept as the measure for the nested ones.
    const Rows plain = rowsOf(m);

    freshCache();
    int nested = 0;
    // A std::function, so that the lambda can name itself when it sets the next timer. The first
    // call sets that timer and starts run two; the timer fires in run two and starts run three,
    // which ends first, then two, then one.
    std::function<void()> again = [&] {
        // Chosen once in the first run's yields and once in the second's.
        if (++nested < 2) QTimer::singleShot(0, m, again);
        mnuThumbs->trigger();
    };
    QTimer::singleShot(0, m, again);
    mnuThumbs->trigger();
    QCOMPARE(nested, 2);
    QStringList captions;
    for (int i = 1; i <= tb->upperBound(); ++i)
        captions.append(tb->entry(i).ThumbCaption);
    // Twelve names, none missing or doubled, although three runs filled the same strip.
    QCOMPARE(captions, names);
    const Rows twice = rowsOf(m);
    QCOMPARE(twice.entries, plain.entries);
    QCOMPARE(twice.pane, plain.pane);
    QCOMPARE(tb->decodedAhead(), 0);
}

void tst_mainthumbsahead::folderChangedDuringARun_data()
{
    QTest::addColumn<int>("second");
    // Set against the five files of the first folder: two names end the run early, while nine
    // leave names over that get no row.
    QTest::newRow("shorter list") << 2;
    QTest::newRow("longer list") << 9;
}

void tst_mainthumbsahead::folderChangedDuringARun()
{
    QFETCH(int, second);
    const QString a = folder("a"), b = folder("b");
    for (int i = 1; i <= 5; ++i)
        octest::writePicture(a + QString("/a%1.jpg").arg(i), 64, 48, Qt::red);
    for (int i = 1; i <= second; ++i)
        octest::writePicture(b + QString("/b%1.jpg").arg(i), 64, 48, Qt::blue);
    QList<Rows> runs;
    for (int threads : {0, 4}) {
        freshCache();
        Main* m = start();
        octest::control<oc::ThumbBrowse>(m, "tb")->setDecodeThreads(threads);
        showFolder(m, a);
        // Fires in the run's first yield, when work on the first folder's pictures may already
        // have been handed to the workers.
        QTimer::singleShot(0, m, [&] { octest::control<oc::DirList>(m, "Dir1")->setPath(b); });
        octest::control<QAction>(m, "mnuThumbs")->trigger();
        runs.append(rowsOf(m));
        // The window goes before the next round, so that start() makes a new one with its own
        // thread setting.
        oc::Windows::destroyAll();
    }
    // The loop's end stays that of the first list, its names come from the
    // list as it is at each step.
    QVERIFY(runs[0].entries.size() >= 2 && runs[0].entries.size() <= 5);
    // The last row comes from the second folder, so the switch did take effect during the run.
    QVERIFY(runs[0].entries.last().contains("/b/"));
    QCOMPARE(runs[1].entries, runs[0].entries);
    QCOMPARE(runs[1].pane, runs[0].pane);
}

void tst_mainthumbsahead::windowAnswersAClickWhileARowWaits()
{
    const QString dir = folder("wait");
    octest::writePicture(dir + "/p1.jpg", 40, 30, Qt::red);
    // Twelve million pixels of noise keep the single worker busy long enough for several ticks.
    writeNoisyJpeg(dir + "/p2.jpg", 4000, 3000);
    Main* m = start();
    auto* tb = octest::control<oc::ThumbBrowse>(m, "tb");
    auto* pane = octest::control<QWidget>(tb, "picThumbPane");
    // One worker: row 2's picture is still being made when row 1 is done.
    tb->setDecodeThreads(1);
    showFolder(m, dir);
    int rowsWhenClicked = -1;
    connect(tb, &oc::ThumbBrowse::ThumbClick, [&] { rowsWhenClicked = tb->upperBound(); });
    // Row 2 is stored and drawn but for its picture while it waits.
    int ticksAtTwoRows = 0;
    // Keeps ticks outside the run from being counted.
    bool running = false;
    QTimer ticker;
    ticker.setInterval(2);
    connect(&ticker, &QTimer::timeout, [&] {
        if (!running || tb->upperBound() != 2) return;
        // The third tick in a row can only come from the wait's own yields.
        if (++ticksAtTwoRows != 3) return;
        // Thirty pixels down is inside row 1, whose picture is finished, while row 2 still waits.
        const QPointF at(20, 30);
        QCoreApplication::postEvent(pane, new QMouseEvent(QEvent::MouseButtonPress, at, at,
                                                          Qt::LeftButton, Qt::LeftButton, {}));
        QCoreApplication::postEvent(pane, new QMouseEvent(QEvent::MouseButtonRelease, at, at,
                                                          Qt::LeftButton, Qt::NoButton, {}));
    });
    ticker.start();
    running = true;
    octest::control<QAction>(m, "mnuThumbs")->trigger();
    running = false;
    ticker.stop();
    // Fewer than three ticks would mean that the window was not answering during the wait. The
    // message gives the number reached.
    QVERIFY2(ticksAtTwoRows >= 3, qPrintable(QString::number(ticksAtTwoRows)));
    // The click was handled with both rows stored, and it showed the first row's picture.
    QCOMPARE(rowsWhenClicked, 2);
    QCOMPARE(tb->upperBound(), 2);
    QCOMPARE(octest::control<oc::ImageFrame>(m, "Image1")->Picture().sourcePath(),
             oc::fullPath(dir, "p1.jpg"));
}

QTEST_MAIN(tst_mainthumbsahead)
#include "tst_mainthumbsahead.moc"
