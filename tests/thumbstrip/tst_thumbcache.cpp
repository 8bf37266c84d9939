// SPDX-License-Identifier: GPL-3.0-or-later
#include "hangguard.h"
#include "stripcontrols.h"
#include "testcase.h"
#include "testsupport.h"
#include "thumbbrowse.h"
#include "thumbcache.h"
#include "thumbnaillocation.h"
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using oc::ThumbBrowse;
using oc::ThumbCache;

namespace {

// Gives -1 when the path can't be read, which no expected mode equals, so a missing file fails the
// comparison. The mask keeps the setuid, setgid and sticky bits too: 02700 does not pass as 0700.
int modeOf(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
}

// Whole seconds, the unit the tests expect in the Thumb::MTime text. Two writes within one second
// give the same value, so tests that need a difference set the time themselves.
qint64 mtimeOf(const QString& path)
{
    return QFileInfo(path).lastModified().toSecsSinceEpoch();
}

void setMTime(const QString& path, qint64 secs)
{
    // ReadWrite keeps the file's content, which plain WriteOnly would empty. A QVERIFY that fails
    // in a helper returns from the helper alone; the calling test is marked failed but runs on.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::fromSecsSinceEpoch(secs), QFileDevice::FileModificationTime));
}

/// A shown strip as a newly placed one (80 x 60 thumbnails, rows 70 high).
struct Strip {
    QWidget host;
    // Owned by host as its child widget and deleted with it, so it needs no delete of its own.
    ThumbBrowse* tb;
    Strip()
    {
        tb = new ThumbBrowse(&host);
        tb->setObjectName("tb");
        tb->InitProperties();
        tb->setGeometry(0, 0, 432, 174);
        host.resize(452, 194);
        host.show();
        if (!QTest::qWaitForWindowExposed(&host)) qWarning("host not exposed");
    }
    /// What a host's run does: the paths announced, then one row each.
    void fill(const QStringList& paths, int threads = 4)
    {
        tb->setDecodeThreads(threads);
        // Tests call fill again on the same strip and then look at row 1, so the rows of the run
        // before must be gone by the time new ones are added.
        tb->Cls();
        tb->expectThumbs(paths);
        for (const QString& p : paths)
            tb->AddThumb(p, QFileInfo(p).fileName(), std::int32_t(QFileInfo(p).size()), 45000);
        // Callers check colours and cache files straight after fill without waiting, so they
        // depend on the pictures being finished by the end of this call.
        tb->endThumbs();
    }
    /// The middle of row n's thumbnail.
    QColor thumbColour(int n) const
    {
        // Rows count from 1. x = 40 is the middle of the 80 wide thumbnail and y the middle of its
        // row: row 1 is read at y = 35, row 3 at 2 * 70 + 35 = 175.
        return octest::rowsPane(tb)
            ->grab(QRect(40, (n - 1) * 70 + 35, 1, 1))
            .toImage()
            .pixelColor(0, 0);
    }
};

// JPEG compression and scaling shift colours a little, so each channel may be off by up to 39.
// Against Qt::red, a red value of 216 passes and 215 does not.
bool near(const QColor& a, Qt::GlobalColor b)
{
    const QColor c(b);
    return std::abs(a.red() - c.red()) < 40 && std::abs(a.green() - c.green()) < 40 &&
           std::abs(a.blue() - c.blue()) < 40;
}

} // namespace

// The rows' pictures through the desktop's shared thumbnail cache, in a cache
// folder of each test's own.
class tst_thumbcache : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void init();
    void cleanup();
    void sizeFolderCoversTheThumbnail_data();
    void sizeFolderCoversTheThumbnail();
    void entriesOfASmallFolder();
    void secondRunReadsTheCacheWithoutDecoding();
    void badEntriesAreReplaced_data();
    void badEntriesAreReplaced();
    void othersThumbnailsAreUsed();
    void undecodablePictureIsRecordedAsFailed();
    void picturesInsideTheCacheAreNotCached();
    void unwritableCacheStillDrawsRows();
    void entriesThatAreNoFiles_data();
    void entriesThatAreNoFiles();
    void oversizedEntriesAreRemade_data();
    void oversizedEntriesAreRemade();
    void foreignFoldersAreNotUsed_data();
    void foreignFoldersAreNotUsed();

  private:
    QString root() const { return m_cache->path() + "/thumbnails"; }
    // Builds the path without creating anything. The name depends on the picture's URI alone, so a
    // picture rewritten under the same path keeps the same entry, and the time has to tell the two
    // apart.
    QString entry(const QString& picture, const QString& size = "normal") const
    {
        return root() + "/" + size + "/" + oc::thumbnailName(oc::fileUri(picture));
    }
    /// A thumbnail of picture, in colour, as another program would leave it.
    void plant(const QString& file, const QString& picture, QSize size, Qt::GlobalColor colour)
    {
        QDir().mkpath(QFileInfo(file).path());
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        // Both texts match the picture, so a test that plants this entry and sees it refused knows
        // the reason lies elsewhere, in its size or its folder.
        image.setText("Thumb::URI", oc::fileUri(picture));
        image.setText("Thumb::MTime", QString::number(mtimeOf(picture)));
        QVERIFY(image.save(file, "png"));
    }
    // Replaced for each test and data row, so no entry carries over; destroying a QTemporaryDir
    // removes its folder from disk.
    std::unique_ptr<QTemporaryDir> m_cache;
    std::unique_ptr<QTemporaryDir> m_pictures;
};

void tst_thumbcache::init()
{
    m_cache = std::make_unique<QTemporaryDir>();
    m_pictures = std::make_unique<QTemporaryDir>();
    // A Strip is given no cache path, so it has to find the folder through this variable. It must
    // be set before the test body makes a Strip, and must agree with root().
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache->path()));
}

void tst_thumbcache::cleanup()
{
    m_pictures.reset();
    m_cache.reset();
    // This override hides the base class's slot from the test runner, so the base version has to
    // be called by hand.
    TestCase::cleanup();
}

void tst_thumbcache::sizeFolderCoversTheThumbnail_data()
{
    // The folder expected is the smallest whose side is not below the one asked for, so rows sit
    // on both sides of the limits: 256 still fits large, 257 needs the next one, and 1025 exceeds
    // the largest, 1024.
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("folder");
    QTest::newRow("strip at ratio 1") << 80 << "normal";
    QTest::newRow("normal's own size") << 128 << "normal";
    QTest::newRow("strip at ratio 2") << 160 << "large";
    QTest::newRow("large's own size") << 256 << "large";
    QTest::newRow("x-large") << 257 << "x-large";
    QTest::newRow("xx-large") << 1024 << "xx-large";
    QTest::newRow("beyond every folder") << 1025 << "";
}

void tst_thumbcache::sizeFolderCoversTheThumbnail()
{
    QFETCH(int, side);
    QFETCH(QString, folder);
    QCOMPARE(ThumbCache::sizeFolder(side), folder);
}

void tst_thumbcache::entriesOfASmallFolder()
{
    const QString dir = m_pictures->path();
    // Spaces, # and square brackets need care in a URI, so these names also check that the entry's
    // name and its Thumb::URI text are built from the same escaped form.
    const QStringList paths = {octest::writePicture(dir + "/wide photo.jpg", 400, 300, Qt::red),
                               octest::writePicture(dir + "/tall#2.png", 150, 600, Qt::blue),
                               octest::writePicture(dir + "/small[1].bmp", 40, 30, Qt::green)};
    // 400 x 300 shrinks by 128 / 400 to 128 x 96, and 150 x 600 by 128 / 600 to 32 x 128. 40 x 30
    // already fits and stays as it is.
    const QList<QSize> sizes = {QSize(128, 96), QSize(32, 128), QSize(40, 30)};
    Strip s;
    s.fill(paths);
    QCOMPARE(s.tb->upperBound(), 3);
    // The cache's place starts out empty, so these folders were made by the run itself and their
    // modes are its own choice.
    QCOMPARE(modeOf(root()), 0700);
    QCOMPARE(modeOf(root() + "/normal"), 0700);
    for (int i = 0; i < paths.size(); ++i) {
        const QString file = entry(paths[i]);
        QVERIFY2(QFile::exists(file), qPrintable(file));
        QCOMPARE(modeOf(file), 0600);
        QImageReader reader(file);
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage image = reader.read();
        QCOMPARE(image.text("Thumb::URI"), oc::fileUri(paths[i]));
        QCOMPARE(image.text("Thumb::MTime"), QString::number(mtimeOf(paths[i])));
        QCOMPARE(image.text("Thumb::Size"), QString::number(QFileInfo(paths[i]).size()));
        // Fitted into 128 pixels with the proportions kept, never enlarged.
        QCOMPARE(image.size(), sizes[i]);
    }
    // Nothing half-written is left beside the entries.
    QCOMPARE(QDir(root() + "/normal").entryList(QDir::Files).size(), 3);
    QVERIFY(near(s.thumbColour(1), Qt::red));
    QVERIFY(near(s.thumbColour(2), Qt::blue));
    QVERIFY(near(s.thumbColour(3), Qt::green));
}

void tst_thumbcache::secondRunReadsTheCacheWithoutDecoding()
{
    const QString a = octest::writePicture(m_pictures->path() + "/a.jpg", 300, 200, Qt::red);
    const QString b = octest::writePicture(m_pictures->path() + "/b.jpg", 300, 200, Qt::red);
    Strip s;
    s.fill({a, b});
    QVERIFY(near(s.thumbColour(1), Qt::red));

    // a's bytes are no picture any more but its time is the same: only the
    // cache can give its row the red thumbnail.
    const qint64 aTime = mtimeOf(a);
    octest::writeFile(a, QByteArray(5000, 'x'));
    // Writing the bytes moved the time forward; without putting it back the entry would count as
    // outdated and the row would lose its red thumbnail.
    setMTime(a, aTime);
    // b is another picture under the same name, of a later time.
    octest::writePicture(b, 300, 200, Qt::blue);
    // The rewrite may fall in the same second as the first one, which would leave the old entry
    // valid. Ten seconds more makes the times differ for certain.
    setMTime(b, mtimeOf(b) + 10);
    // The pass with 0 threads replaces b's outdated entry, so the pass with 4 finds valid entries
    // for both pictures.
    for (int threads : {0, 4}) {
        s.fill({a, b}, threads);
        QVERIFY2(near(s.thumbColour(1), Qt::red), qPrintable(QString::number(threads)));
        QVERIFY2(near(s.thumbColour(2), Qt::blue), qPrintable(QString::number(threads)));
    }
    const QImage image(entry(b));
    QCOMPARE(image.text("Thumb::MTime"), QString::number(mtimeOf(b)));
    QVERIFY(near(image.pixelColor(10, 10), Qt::blue));
}

void tst_thumbcache::badEntriesAreReplaced_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("older time") << "stale";
    QTest::newRow("another picture's URI") << "uri";
    QTest::newRow("no PNG at all") << "garbage";
    QTest::newRow("cut short") << "truncated";
}

void tst_thumbcache::badEntriesAreReplaced()
{
    QFETCH(QString, kind);
    const QString pic = octest::writePicture(m_pictures->path() + "/p.jpg", 300, 200, Qt::red);
    const QString file = entry(pic);
    QDir().mkpath(QFileInfo(file).path());
    // The size a proper entry for a 300 x 200 picture has, 200 * 128 / 300 = 85 rounded down, so
    // the fault picked by the data row is the one reason to refuse it.
    QImage green(128, 85, QImage::Format_RGB32);
    green.fill(Qt::green);
    green.setText("Thumb::URI", kind == "uri" ? oc::fileUri(pic + "x") : oc::fileUri(pic));
    green.setText("Thumb::MTime", QString::number(mtimeOf(pic) - (kind == "stale" ? 60 : 0)));
    QByteArray bytes;
    {
        // The buffer writes through a pointer to bytes, so it is closed and gone before bytes is
        // changed below.
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        QImageWriter(&buf, "png").write(green);
    }
    if (kind == "garbage") bytes = QByteArray(3000, '\x7f');
    // The first half still begins like a proper PNG, so recognising the format is not enough to
    // notice this damage.
    if (kind == "truncated") bytes.truncate(bytes.size() / 2);
    octest::writeFile(file, bytes);

    Strip s;
    s.fill({pic});
    // Green here would mean the bad entry was drawn; red can come from the picture alone.
    QVERIFY(near(s.thumbColour(1), Qt::red));
    const QImage image(file);
    QCOMPARE(image.text("Thumb::URI"), oc::fileUri(pic));
    QCOMPARE(image.text("Thumb::MTime"), QString::number(mtimeOf(pic)));
    QVERIFY(near(image.pixelColor(5, 5), Qt::red));
}

void tst_thumbcache::othersThumbnailsAreUsed()
{
    // Another program's thumbnail of a red picture, drawn in green, large
    // enough for the strip: the strip takes it as it is.
    const QString pic = octest::writePicture(m_pictures->path() + "/p.jpg", 300, 200, Qt::red);
    QDir().mkpath(root() + "/normal");
    // This entry has an alpha channel and no Thumb::Size text, unlike the strip's own, so neither
    // may be a reason to refuse it.
    QImage green(128, 85, QImage::Format_ARGB32);
    green.fill(Qt::green);
    green.setText("Thumb::URI", oc::fileUri(pic));
    green.setText("Thumb::MTime", QString::number(mtimeOf(pic)));
    green.setText("Software", "another program");
    QVERIFY(green.save(entry(pic), "png"));
    Strip s;
    s.fill({pic});
    QVERIFY(near(s.thumbColour(1), Qt::green));
}

void tst_thumbcache::undecodablePictureIsRecordedAsFailed()
{
    const QString pic = m_pictures->path() + "/damaged.jpg";
    QByteArray bytes = octest::jpegBytes(QImage(300, 200, QImage::Format_RGB32));
    // Keeps the two-byte marker that starts a JPEG and zeroes the rest at the same length: the
    // file still looks like a JPEG at its start but holds no picture.
    bytes.replace(2, bytes.size() - 2, QByteArray(bytes.size() - 2, '\0'));
    octest::writeFile(pic, bytes);
    Strip s;
    s.fill({pic});
    // A picture that can't be decoded still gets its row.
    QCOMPARE(s.tb->upperBound(), 1);
    // The failure record has the same file name as the thumbnail would have, but lies in a folder
    // of this program's own under fail.
    const QString failure = root() + "/fail/" + ThumbCache::programFolderName() + "/" +
                            oc::thumbnailName(oc::fileUri(pic));
    QVERIFY2(QFile::exists(failure), qPrintable(failure));
    QCOMPARE(modeOf(failure), 0600);
    QCOMPARE(modeOf(root() + "/fail"), 0700);
    QCOMPARE(modeOf(QFileInfo(failure).path()), 0700);
    const QImage image(failure);
    QCOMPARE(image.text("Thumb::URI"), oc::fileUri(pic));
    QCOMPARE(image.text("Thumb::MTime"), QString::number(mtimeOf(pic)));
    QVERIFY(!QFile::exists(entry(pic)));

    // Mended with its time unchanged, it is not tried again; once its time
    // changes, it is.
    const qint64 was = mtimeOf(pic);
    octest::writePicture(pic, 300, 200, Qt::red);
    // The picture is good now, but its time again equals the one in the failure record, so the
    // record still applies.
    setMTime(pic, was);
    s.fill({pic});
    QVERIFY(!near(s.thumbColour(1), Qt::red));
    // The recorded time no longer matches, which voids the failure; the picture is decoded and
    // gets a normal entry.
    setMTime(pic, was + 5);
    s.fill({pic});
    QVERIFY(near(s.thumbColour(1), Qt::red));
    QVERIFY(QFile::exists(entry(pic)));
}

void tst_thumbcache::picturesInsideTheCacheAreNotCached()
{
    // Someone browses the cache itself: its thumbnails are shown, and none of
    // them gets a thumbnail of its own.
    Strip s;
    const QString outside = octest::writePicture(m_pictures->path() + "/p.jpg", 300, 200, Qt::red);
    s.fill({outside});
    const QString inside = entry(outside);
    s.fill({inside});
    QVERIFY(near(s.thumbColour(1), Qt::red));
    // A thumbnail made of the thumbnail would show up here as a second file.
    QCOMPARE(QDir(root() + "/normal").entryList(QDir::Files),
             QStringList{QFileInfo(inside).fileName()});
    // Being left out of the cache must not be recorded as a failure either.
    QVERIFY(!QDir(root() + "/fail").exists());
}

void tst_thumbcache::unwritableCacheStillDrawsRows()
{
    // The cache's place is taken by a plain file.
    octest::writeFile(root(), "not a folder");
    const QString pic = octest::writePicture(m_pictures->path() + "/p.jpg", 300, 200, Qt::blue);
    Strip s;
    s.fill({pic});
    QVERIFY(near(s.thumbColour(1), Qt::blue));
    QVERIFY(QFileInfo(root()).isFile());
}

void tst_thumbcache::entriesThatAreNoFiles_data()
{
    QTest::addColumn<bool>("linked");
    QTest::newRow("a pipe under the entry's name") << false;
    QTest::newRow("a link to a pipe") << true;
}

void tst_thumbcache::entriesThatAreNoFiles()
{
    // A pipe opened for reading waits for a writer that never comes; the
    // guard plays that writer when the read hangs.
    QFETCH(bool, linked);
    const QString pic = octest::writePicture(m_pictures->path() + "/p.jpg", 300, 200, Qt::red);
    const QString file = entry(pic);
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    // Unlinked, the pipe itself sits under the entry's name. Linked, it lies among the pictures
    // and the entry is a symbolic link to it, so a check that looks at the link alone would not
    // see a pipe.
    const QString fifo = linked ? m_pictures->path() + "/pipe" : file;
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    if (linked) QVERIFY(QFile::link(fifo, file));

    // The cache is called directly, without a strip, so a hang happens in this thread and inside
    // the guard's scope.
    const ThumbCache cache(root(), ThumbCache::programFolderName());
    QImage image;
    {
        const octest::HangGuard guard(3000, {fifo});
        image = cache.thumbnail(pic, 80);
        QVERIFY2(!guard.fired(), "the entry was opened as a file and waited for a writer");
    }
    // Asked for 80, the cache returns the whole entry at its folder's size, not a copy scaled to
    // 80.
    QCOMPARE(image.size(), QSize(128, 85));
    QVERIFY(near(image.pixelColor(64, 40), Qt::red));
    // The entry made in its place is a plain file.
    const QFileInfo made(file);
    // isFile() follows links, so on its own it would also accept a link to a plain file.
    QVERIFY(made.isFile() && !made.isSymLink());
    QVERIFY(near(QImage(file).pixelColor(5, 5), Qt::red));
}

void tst_thumbcache::oversizedEntriesAreRemade_data()
{
    // A thumbnail larger than its size folder allows is no thumbnail of
    // the cache: it is not decoded, and a new one takes its place.
    QTest::addColumn<int>("asked");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QSize>("planted");
    QTest::addColumn<bool>("used");
    // Each side is held to the folder's limit by itself: 128 x 128 just fits, while one pixel too
    // many in width or in height is enough for refusal. Asking for 200 leads to large, where the
    // limit is 256.
    QTest::newRow("normal, 128 x 85") << 80 << "normal" << QSize(128, 85) << true;
    QTest::newRow("normal, 128 x 128") << 80 << "normal" << QSize(128, 128) << true;
    QTest::newRow("normal, 129 x 85") << 80 << "normal" << QSize(129, 85) << false;
    QTest::newRow("normal, 100 x 129") << 80 << "normal" << QSize(100, 129) << false;
    QTest::newRow("normal, 2000 x 2000") << 80 << "normal" << QSize(2000, 2000) << false;
    QTest::newRow("large, 256 x 170") << 200 << "large" << QSize(256, 170) << true;
    QTest::newRow("large, 257 x 170") << 200 << "large" << QSize(257, 170) << false;
}

void tst_thumbcache::oversizedEntriesAreRemade()
{
    QFETCH(int, asked);
    QFETCH(QString, folder);
    QFETCH(QSize, planted);
    QFETCH(bool, used);
    const QString pic = octest::writePicture(m_pictures->path() + "/p.jpg", 600, 400, Qt::red);
    const QString file = entry(pic, folder);
    plant(file, pic, planted, Qt::green);
    const ThumbCache cache(root(), ThumbCache::programFolderName());
    const QImage image = cache.thumbnail(pic, asked);
    const int side = ThumbCache::folderSize(folder);
    // The picture is 600 x 400, so a new thumbnail is two thirds as high as wide: 128 * 2 / 3 = 85
    // for normal and 256 * 2 / 3 = 170 for large.
    QCOMPARE(image.size(), used ? planted : QSize(side, side * 2 / 3));
    QVERIFY(
        near(image.pixelColor(image.width() / 2, image.height() / 2), used ? Qt::green : Qt::red));
    const QImage onDisk(file);
    // The file and the returned image must agree in both cases: a planted entry in use stays
    // untouched, a refused one has been overwritten.
    QCOMPARE(onDisk.size(), image.size());
    QVERIFY(near(onDisk.pixelColor(5, 5), used ? Qt::green : Qt::red));
}

void tst_thumbcache::foreignFoldersAreNotUsed_data()
{
    // Which of the cache's folders is not the user's alone, and how.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("how");
    // The four folders combine with three ways to twelve rows. An unfit fail folder alone is
    // expected to keep even a good entry in normal from being used.
    const QString program = "fail/" + ThumbCache::programFolderName();
    for (const QString& folder : {QString(), QString("normal"), QString("fail"), program})
        for (const char* how : {"0777", "0770", "another user's"})
            QTest::addRow("%s %s", qPrintable(folder.isEmpty() ? "thumbnails" : folder), how)
                << folder << QString(how);
}

void tst_thumbcache::foreignFoldersAreNotUsed()
{
    QFETCH(QString, folder);
    QFETCH(QString, how);
    if (how == "another user's" && ::geteuid() != 0)
        QSKIP("only the superuser can give a folder to another user");
    const QString pic = octest::writePicture(m_pictures->path() + "/p.jpg", 300, 200, Qt::red);
    const QString file = entry(pic);
    // The entry is valid in itself, so the folder's owner or mode is what decides.
    plant(file, pic, {128, 85}, Qt::green);
    const QString failures = root() + "/fail/" + ThumbCache::programFolderName();
    // Makes sure that each of the four folders exists before one of them is changed below.
    QVERIFY(QDir().mkpath(failures));
    const QByteArray target = QFile::encodeName(root() + (folder.isEmpty() ? "" : "/" + folder));
    if (how == "another user's")
        QCOMPARE(::chown(target.constData(), 65534, 65534), 0);
    else
        QCOMPARE(::chmod(target.constData(), how == "0777" ? 0777 : 0770), 0);

    // The planted thumbnail is not drawn, and nothing is written there.
    const ThumbCache cache(root(), ThumbCache::programFolderName());
    const QImage image = cache.thumbnail(pic, 80);
    // The planted entry has this same size, so the colour on the next line is what shows that the
    // picture was decoded afresh.
    QCOMPARE(image.size(), QSize(128, 85));
    QVERIFY(near(image.pixelColor(64, 40), Qt::red));
    // Still green on disk: the fresh thumbnail was returned but did not replace the planted one.
    QVERIFY(near(QImage(file).pixelColor(5, 5), Qt::green));
    QCOMPARE(QDir(failures).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(root() + "/normal").entryList(QDir::Files),
             QStringList{QFileInfo(file).fileName()});

    // Once the folder is the user's own again, the cache is used.
    QCOMPARE(::chown(target.constData(), ::geteuid(), ::getegid()), 0);
    QCOMPARE(::chmod(target.constData(), 0700), 0);
    // The same cache object is asked again, so the folders must be checked anew on this call and
    // not just once when the object is made.
    QVERIFY(near(cache.thumbnail(pic, 80).pixelColor(64, 40), Qt::green));
}

QTEST_MAIN(tst_thumbcache)
#include "tst_thumbcache.moc"
