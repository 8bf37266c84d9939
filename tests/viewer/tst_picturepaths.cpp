// SPDX-License-Identifier: GPL-3.0-or-later
// Every road by which either program opens a picture file, met by a name
// that is no regular file: a pipe (which blocks whoever opens it to read
// until a writer comes), a link to one, a device and a folder. Each must be a
// picture that cannot be loaded, and come back at once.
#include "dirlist.h"
#include "filelist.h"
#include "form1.h"
#include "form2.h"
#include "hangguard.h"
#include "imageframe.h"
#include "main.h"
#include "picture.h"
#include "picturepart.h"
#include "program.h"
#include "services.h"
#include "settings.h"
#include "showpicture.h"
#include "showstore.h"
#include "testcase.h"
#include "testsupport.h"
#include "thumbbrowse.h"
#include "timer.h"
#include "window.h"
#include "windowfixture.h"
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>
#include <sys/stat.h>

namespace {

// Long enough for a slow machine to load a small picture many times over.
constexpr int kBoundMs = 5000;

enum class Kind { Fifo, LinkToFifo, NullDevice, ZeroDevice, Folder };

/// Puts a non-regular entry of the given kind at `path`; returns the pipe to
/// free when the kind has one.
QString makeEntry(Kind kind, const QString& path, const QString& scratch)
{
    QFile::remove(path);
    QDir(path).removeRecursively();
    const QString pipe = scratch + "/pipe";
    QFile::remove(pipe);
    switch (kind) {
    case Kind::Fifo:
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0) qFatal("mkfifo failed");
        return path;
    case Kind::LinkToFifo:
        if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) != 0) qFatal("mkfifo failed");
        QFile::link(pipe, path);
        return pipe;
    case Kind::NullDevice:
        QFile::link("/dev/null", path);
        return {};
    case Kind::ZeroDevice:
        QFile::link("/dev/zero", path);
        return {};
    case Kind::Folder:
        QDir().mkpath(path);
        return {};
    }
    return {};
}

QImage pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, (x / 8 + y / 8) % 2 * 255));
    return img;
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestPicturePaths : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void init() { m_windows.emplace(); }
    void cleanup()
    {
        m_windows.reset();
        TestCase::cleanup();
    }

    void nonRegularIsNoPicture_data();
    void nonRegularIsNoPicture();

  private:
    QTemporaryDir m_dir;
    std::optional<octest::WindowFixture> m_windows;
    int m_case = 0;
};

void TestPicturePaths::nonRegularIsNoPicture_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("road");
    const QList<QPair<const char*, Kind>> kinds = {{"fifo", Kind::Fifo},
                                                   {"link to fifo", Kind::LinkToFifo},
                                                   {"/dev/null", Kind::NullDevice},
                                                   {"/dev/zero", Kind::ZeroDevice},
                                                   {"folder", Kind::Folder}};
    const QStringList roads = {"LoadPicture",    "PictureFileSize",  "LoadPicturePart",
                               "strip AddThumb", "Main File1 click", "Main Cut",
                               "show tick"};
    for (const auto& [name, kind] : kinds)
        for (const QString& road : roads)
            QTest::addRow("%s, %s", name, qPrintable(road)) << kind << road;
}

void TestPicturePaths::nonRegularIsNoPicture()
{
    QFETCH(Kind, kind);
    QFETCH(QString, road);
    const QString folder = m_dir.path() + "/case" + QString::number(++m_case);
    QVERIFY(QDir().mkpath(folder));
    // The strip reads a bitmap's header itself; every other road goes by JPEG.
    const QString path = folder + (road == "strip AddThumb" ? "/p.bmp" : "/p.jpg");

    if (road == "LoadPicture" || road == "PictureFileSize" || road == "LoadPicturePart") {
        const QString pipe = makeEntry(kind, path, folder);
        octest::HangGuard guard(kBoundMs, {pipe});
        if (road == "LoadPicture") {
            QVERIFY(oc::LoadPicture(path).isEmpty());
            QVERIFY(oc::LoadPicture(path, QSize(100, 100)).isEmpty());
        } else if (road == "PictureFileSize") {
            QVERIFY(!oc::PictureFileSize(path).isValid());
        } else {
            QVERIFY(oc::LoadPicturePart(path, QRect(0, 0, 10, 10)).isNull());
        }
        QVERIFY2(!guard.fired(), "the load hung");
    } else if (road == "strip AddThumb") {
        QWidget host;
        auto* tb = new oc::ThumbBrowse(&host);
        tb->setObjectName("tb");
        tb->InitProperties();
        tb->setGeometry(0, 0, 200, 300);
        host.show();
        const QString pipe = makeEntry(kind, path, folder);
        {
            octest::HangGuard guard(kBoundMs, {pipe});
            tb->AddThumb(path, "p.bmp", 1, 45000);
            QVERIFY2(!guard.fired(), "adding the row hung");
        }
        QCOMPARE(tb->upperBound(), 1);
        QCOMPARE(tb->entry(1).Width, 0);
    } else if (road == "Main File1 click" || road == "Main Cut") {
        octest::MessageBoxRecorder boxes;
        const QString program = m_dir.path() + "/program";
        QDir().mkpath(program + "/images");
        octest::writePicture(program + "/images/Lab.jpg", 64, 48, Qt::yellow);
        oc::setProgramFolder(program);
        // Larger than the frame, so the frame holds it decoded smaller and
        // Cut reads the file again for the clipboard.
        QVERIFY(pattern(1600, 1200).save(path));
        Main* m = oc::Windows::startUp<Main>();
        octest::control<oc::DirList>(m, "Dir1")->setPath(folder);
        auto* file1 = octest::control<oc::FileList>(m, "File1");
        auto* image1 = octest::control<oc::ImageFrame>(m, "Image1");
        QCOMPARE(file1->ListCount(), 1);
        const auto click = [file1] {
            const QRect row = file1->visualRect(file1->model()->index(0, 0));
            QTest::mouseClick(file1->viewport(), Qt::LeftButton, {}, row.center());
        };
        if (road == "Main File1 click") {
            // Listed as a picture, then put in its place before the click.
            const QString pipe = makeEntry(kind, path, folder);
            {
                octest::HangGuard guard(kBoundMs, {pipe});
                click();
                QVERIFY2(!guard.fired(), "the click hung");
            }
            QVERIFY(image1->Picture().isEmpty());
            QCOMPARE(boxes.texts(), QStringList{"Could not find the requested file."});
        } else {
            click();
            QVERIFY(boxes.texts().isEmpty());
            const QSize shown = image1->Picture().image().size();
            QVERIFY(shown.width() < 1600);
            const QString pipe = makeEntry(kind, path, folder);
            {
                octest::HangGuard guard(kBoundMs, {pipe});
                octest::control<QAction>(m, "mnuCut")->trigger();
                QVERIFY2(!guard.fired(), "Cut hung");
            }
            // What the frame showed goes to the clipboard.
            QCOMPARE(QGuiApplication::clipboard()->image().size(), shown);
        }
    } else if (road == "show tick") {
        oc::setProgramTitle("Picturade");
        QFile::remove(oc::settingsFilePath(ShowStore::Application));
        oc::WriteSetting(ShowStore::Application, "pictures", "1", path);
        oc::WriteSetting(ShowStore::Application, "pictures", "HowMany", "1");
        const QString pipe = makeEntry(kind, path, folder);
        oc::Window* editor = oc::Windows::startUp<Form1>();
        octest::control<QPushButton>(editor, "Command5")->click();
        Form2* show = oc::Windows::find<Form2>();
        QVERIFY(show);
        {
            octest::HangGuard guard(kBoundMs, {pipe});
            octest::control<oc::Timer>(show, "Timer1")->fire();
            QVERIFY2(!guard.fired(), "the tick hung");
        }
        // The screen stays black with the entry's text, and the show goes on.
        QCOMPARE(octest::control<QLabel>(show, "Label1")->text(), path);
        QVERIFY(!octest::control<ShowPicture>(show, "Image1")->isVisible());
        QVERIFY(!octest::control<ShowPicture>(show, "Image1")->hasPicture());
    } else {
        QFAIL("unknown road");
    }
}

QTEST_MAIN(TestPicturePaths)
#include "tst_picturepaths.moc"
