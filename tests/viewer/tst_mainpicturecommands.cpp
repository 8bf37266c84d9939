// SPDX-License-Identifier: GPL-3.0-or-later
// Cut, Paste, Print and Delete of the viewer's main window.
#include "filelist.h"
#include "imageframe.h"
#include "mainfixture.h"
#include "pdfprobe.h"
#include "picture.h"
#include "services.h"
#include "testcase.h"
#include "trashsandbox.h"
#include "windowfixture.h"
#include <QApplication>
#include <QClipboard>
#include <QPrinter>
#include <QPrinterInfo>
#include <QtTest>
#include <optional>

using namespace oc;

namespace {

// Red rises with x, green with y, and blue flips between 0 and 255 on an 8-pixel checkerboard. In
// pattern(40, 30) the pixel (8, 0) has red 8 * 255 / 40 = 51, green 0 and blue 255.
QImage pattern(int w, int h)
{
    // Not a solid colour, so that a picture read at another size shows.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 255) / w, (y * 255) / h, ((x / 8 + y / 8) % 2) * 255));
    return img;
}

// QImage's == also compares the pixel format, so both sides of a comparison are brought to RGB32
// first. Otherwise equal pictures from a file and from the clipboard could differ by format alone.
QImage rgb(const QImage& img)
{
    return img.convertToFormat(QImage::Format_RGB32);
}

// Each channel is compared on its own and the limit is inclusive: against qRgb(255, 0, 255) a red
// of 231 still passes and 230 does not.
bool near(QRgb a, QRgb b, int tol = 24)
{
    return qAbs(qRed(a) - qRed(b)) <= tol && qAbs(qGreen(a) - qGreen(b)) <= tol &&
           qAbs(qBlue(a) - qBlue(b)) <= tol;
}

} // namespace

// One trash sandbox serves the whole run, while the window, the picture folder and the clipboard
// are set up anew for each test. The tests work through menu names and then look at the frame, the
// file list, the clipboard and the recorded message boxes.
class TestMainPictureCommands : public octest::TestCase {
    Q_OBJECT
    octest::TrashSandbox* m_box = nullptr;
    // Set by init() for each test; it holds small.bmp, large.jpg and other.jpg.
    QString m_folder;
    Main* m = nullptr;
    octest::MainControls c;

    // Selects by name, so the tests do not depend on the order of the list. A missing name gives
    // index -1 and is reported by name; the last check makes sure that the list agrees on what is
    // selected.
    void selectFile(const QString& name)
    {
        const int i = c.File1->names().indexOf(name);
        QVERIFY2(i >= 0, qPrintable(name));
        c.File1->setListIndex(i);
        QCOMPARE(c.File1->FileName(), name);
    }

  private Q_SLOTS:
    void initTestCase()
    {
        // The trash sandbox first: GLib reads HOME and XDG_DATA_HOME only once.
        m_box = new octest::TrashSandbox;
        // When a check fails in initTestCase(), Qt Test runs none of the test functions, so no
        // Delete is tried without a working sandbox.
        QVERIFY2(m_box->isValid(), "GLib read HOME / XDG_DATA_HOME before the sandbox set them");
    }
    void cleanupTestCase() { delete m_box; }

    // Runs before each test and each data row. The files have to be written before the window
    // opens on the folder, and the count of 3 confirms that the list has read them.
    void init()
    {
        m_windows.emplace();
        m_folder = m_box->makeFolder("pictures");
        octest::writePicture(m_folder + "/small.bmp", 120, 90, Qt::blue);
        pattern(1600, 1200).save(m_folder + "/large.jpg");
        octest::writePicture(m_folder + "/other.jpg", 50, 50, Qt::green);
        // The clipboard belongs to the whole application, so a picture left by the test before
        // would otherwise still be there to paste.
        QGuiApplication::clipboard()->clear();
        m = octest::openMain(m_box->root() + "/program", m_folder);
        c = octest::MainControls(m);
        QCOMPARE(c.File1->ListCount(), 3);
    }
    // m and c point into the window of the test that has just ended, so they are cleared along
    // with the fixture. This slot takes the place of the base class's cleanup(), which therefore
    // has to be called by name.
    void cleanup()
    {
        m_windows.reset();
        m = nullptr;
        c = {};
        TestCase::cleanup();
    }

    // With no file selected the frame is still in its start-up mode, Stretch, and Paste keeps it.
    // The picture stays 40 x 30 while the area it is drawn in fills the frame's contents.
    void pasteAfterStartUpIsStretched()
    {
        QGuiApplication::clipboard()->setImage(pattern(40, 30));
        octest::choose(m, "mnuPaste");
        QCOMPARE(c.Image1->PictureSizeMode(), int(ImageFrame::Stretch));
        QCOMPARE(c.Image1->Picture().pixelSize(), QSize(40, 30));
        QCOMPARE(rgb(c.Image1->Picture().image()), pattern(40, 30));
        QCOMPARE(c.Image1->pictureRect(), c.Image1->contentsRect());
    }

    // One row for each size mode the frame can be in before the Cut. The row without a file name
    // selects nothing and uses the picture shown at start-up.
    void cutThenPaste_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("mode");
        QTest::newRow("start-up picture, stretched") << QString() << int(ImageFrame::Stretch);
        QTest::newRow("small file, clipped") << "small.bmp" << int(ImageFrame::Clip);
        QTest::newRow("large file, zoomed") << "large.jpg" << int(ImageFrame::Zoom);
    }
    void cutThenPaste()
    {
        QFETCH(QString, file);
        QFETCH(int, mode);
        if (!file.isEmpty()) selectFile(file);
        const QString path =
            file.isEmpty() ? programFolder() + "/images/Lab.jpg" : m_folder + "/" + file;
        // Taken before the Cut, which empties the frame; the pasted picture is measured against it
        // below.
        const Picture shown = c.Image1->Picture();
        QVERIFY(!shown.isEmpty());
        QCOMPARE(c.Image1->PictureSizeMode(), mode);

        octest::choose(m, "mnuCut");
        QVERIFY(c.Image1->Picture().isEmpty());
        // The mode has to outlive the Cut, because Paste sets the picture back under the same
        // mode.
        QCOMPARE(c.Image1->PictureSizeMode(), mode);
        // The clipboard gets the picture at its own size, even where the frame
        // holds it decoded smaller.
        const QImage own = rgb(LoadPicture(path).image());
        QCOMPARE(rgb(QGuiApplication::clipboard()->image()), own);

        octest::choose(m, "mnuPaste");
        QCOMPARE(c.Image1->PictureSizeMode(), mode);
        // The sizes are those from before the Cut, although for large.jpg the frame held an image
        // less than 1600 pixels wide and now holds the full one.
        QCOMPARE(c.Image1->Picture().pixelSize(), shown.pixelSize());
        QCOMPARE(c.Image1->Picture().Width(), shown.Width());
        QCOMPARE(rgb(c.Image1->Picture().image()), own);
    }

    void cutOfAPictureNoLongerInItsFile()
    {
        // The file changed after it was shown: the clipboard gets what was shown.
        selectFile("large.jpg");
        const QImage shown = rgb(c.Image1->Picture().image());
        // The frame must hold a reduced image here. Only then do the shown picture and the one in
        // the file differ, so that the clipboard tells which of them Cut used.
        QVERIFY(shown.width() < 1600);
        octest::writePicture(m_folder + "/large.jpg", 300, 200, Qt::red);
        octest::choose(m, "mnuCut");
        QCOMPARE(rgb(QGuiApplication::clipboard()->image()), shown);
    }

    // The first Cut empties the frame. A new image then goes on the clipboard, so that the
    // clearing by the second Cut can be seen. Paste from the empty clipboard leaves the frame
    // empty and its mode unchanged, and no step opens a message box.
    void cutWithNoPicture()
    {
        octest::MessageBoxRecorder boxes;
        octest::choose(m, "mnuCut");
        QVERIFY(c.Image1->Picture().isEmpty());
        QGuiApplication::clipboard()->setImage(pattern(10, 10));
        // A second Cut finds the frame empty: the clipboard is cleared all the same.
        octest::choose(m, "mnuCut");
        QVERIFY(QGuiApplication::clipboard()->image().isNull());
        QVERIFY(c.Image1->Picture().isEmpty());
        octest::choose(m, "mnuPaste");
        QVERIFY(c.Image1->Picture().isEmpty());
        QCOMPARE(c.Image1->PictureSizeMode(), int(ImageFrame::Stretch));
        QCOMPARE(boxes.calls().size(), 0);
    }

    void deleteWithNothingSelected()
    {
        octest::MessageBoxRecorder boxes;
        QCOMPARE(c.File1->ListIndex(), -1);
        // The handle stands for the picture's identity: an equal handle afterwards shows that the
        // frame was not loaded again.
        const long handle = c.Image1->Picture().Handle();
        octest::choose(m, "mnuDelete");
        // Without the check the "file" would be the folder itself.
        QCOMPARE(boxes.calls().size(), 0);
        QCOMPARE(QDir(m_folder).entryList(QDir::Files).size(), 3);
        QVERIFY(!QFileInfo::exists(m_box->dataHome() + "/Trash"));
        QCOMPARE(c.Image1->Picture().Handle(), handle);
    }

    // Qt Test runs the slots in the order they are declared, and no test above this one trashes a
    // file. The first check relies on that.
    void deleteConfirmed()
    {
        // The user's data folder does not exist yet: the trash is made in its place.
        QVERIFY(!QFileInfo::exists(m_box->dataHome()));
        selectFile("small.bmp");
        const long shown = c.Image1->Picture().Handle();
        octest::MessageBoxRecorder boxes;
        boxes.answer({IdOk});
        octest::choose(m, "mnuDelete");

        QCOMPARE(boxes.calls().size(), 1);
        QVERIFY(boxes.calls()[0].text.contains("\"small.bmp\""));
        QCOMPARE(boxes.calls()[0].buttons, MbOkCancel + MbQuestion);
        QCOMPARE(boxes.calls()[0].title, programTitle());
        QVERIFY(!QFileInfo::exists(m_folder + "/small.bmp"));
        QCOMPARE(m_box->trashedFrom("small.bmp"), m_folder + "/small.bmp");
        QVERIFY(QDir(m_box->currentFolder()).isEmpty());
        QCOMPARE(c.File1->names(), QStringList({"large.jpg", "other.jpg"}));
        // Only the file goes: the frame keeps showing the deleted picture.
        QCOMPARE(c.Image1->Picture().Handle(), shown);
        // Focus comes back to the list when the box closes: no name gets picked by it.
        QFocusEvent focusBack(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(c.File1, &focusBack);
        QCOMPARE(c.File1->ListIndex(), -1);
        QCOMPARE(c.Image1->Picture().Handle(), shown);

        // Bringing the file back and loading it shows that the trash held the whole picture and
        // its old place.
        QVERIFY(m_box->restore("small.bmp"));
        QVERIFY(!LoadPicture(m_folder + "/small.bmp").isEmpty());
    }

    void deleteDeclinedOrRefused_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("trashBlocked");
        QTest::newRow("declined") << IdCancel << false;
        QTest::newRow("refused by the trash") << IdOk << true;
    }
    // Both rows must end alike: the file has the same bytes, the list still has three names and
    // nothing is selected. They differ in the number of boxes, one for the question and a second
    // one when the trash refuses.
    void deleteDeclinedOrRefused()
    {
        QFETCH(int, answer);
        QFETCH(bool, trashBlocked);
        // A plain file where the trash should be: no trash can take the file,
        // as on a volume without one.
        const QString trash = m_box->dataHome() + "/Trash";
        const QString aside = m_box->root() + "/Trash.aside";
        if (trashBlocked) {
            QDir().mkpath(m_box->dataHome());
            // The sandbox is shared, so a trash left by an earlier test is moved aside and not
            // overwritten.
            if (QFileInfo::exists(trash)) QVERIFY(QDir().rename(trash, aside));
            octest::writeFile(trash, "not a folder");
        }
        const QByteArray before = [this] {
            QFile f(m_folder + "/other.jpg");
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        selectFile("other.jpg");
        octest::MessageBoxRecorder boxes;
        // The first answer is for the question, the second closes the refusal box. When the user
        // declines, the second is not used.
        boxes.answer({answer, IdOk});
        octest::choose(m, "mnuDelete");
        // The trash is put back before the results are checked, since a failed check leaves the
        // function at once and later tests would find the plain file in its place.
        if (trashBlocked) {
            QFile::remove(trash);
            if (QFileInfo::exists(aside)) QVERIFY(QDir().rename(aside, trash));
        }

        QFile f(m_folder + "/other.jpg");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QCOMPARE(c.File1->ListCount(), 3);
        QCOMPARE(c.File1->ListIndex(), -1); // refreshed all the same
        QCOMPARE(boxes.calls().size(), trashBlocked ? 2 : 1);
        if (trashBlocked) {
            const MessageBoxCall& refusal = boxes.calls()[1];
            QVERIFY(refusal.text.contains("\"other.jpg\""));
            QVERIFY(refusal.text.contains("not been deleted"));
            QCOMPARE(refusal.buttons, MbOkOnly + MbExclamation);
        }
    }

    void printToPdfFile()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("main.pdf");
        // The program gets its printer from this function, so the test can hand it one that writes
        // a PDF. The path is captured by value because the function object can outlive the local
        // variable.
        oc::services().printer = [pdf] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return p;
        };
        QImage magenta(30, 20, QImage::Format_RGB32);
        magenta.fill(qRgb(255, 0, 255));
        QGuiApplication::clipboard()->setImage(magenta);
        octest::choose(m, "mnuPaste"); // stretched over the whole frame
        octest::MessageBoxRecorder boxes;
        octest::choose(m, "mnuPrint");

        QCOMPARE(boxes.calls().size(), 0);
        QCOMPARE(octest::pdfPageCount(pdf), 1);
        const QList<QImage> images = octest::pdfImages(pdf);
        QCOMPARE(images.size(), 1);
        const QImage page = images.first();
        const QImage screen = rgb(m->client()->grab().toImage());
        // Equal sizes let one point in client coordinates address the same spot in the page and in
        // the screen picture.
        QCOMPARE(page.size(), screen.size());
        const QPoint frame = c.Image1->geometry().center();
        // The list's centre is mapped to the client area, whatever widgets lie between the two.
        const QPoint list = c.File1->mapTo(m->client(), c.File1->rect().center());
        QVERIFY(near(page.pixel(frame), qRgb(255, 0, 255)));
        // Were the whole page magenta, the check at the frame would pass as well. The list has to
        // differ from magenta and match the screen, which shows that the window was printed and
        // not just the picture.
        QVERIFY(!near(page.pixel(list), qRgb(255, 0, 255)));
        QVERIFY(near(page.pixel(list), screen.pixel(list)));
    }

    void printWithNoPrinter()
    {
        if (!QPrinterInfo::defaultPrinter().isNull()) QSKIP("this machine has a default printer");
        octest::MessageBoxRecorder boxes;
        const long handle = c.Image1->Picture().Handle();
        // The counts of top-level widgets before and after must agree, so a dialog left open by
        // Print would show.
        const auto windows = QApplication::topLevelWidgets().size();
        octest::choose(m, "mnuPrint");
        QCOMPARE(boxes.calls().size(), 0);
        QCOMPARE(QApplication::topLevelWidgets().size(), windows);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(c.Image1->Picture().Handle(), handle);
    }

  private:
    // Optional, so that each test can build and drop its own fixture while the test object lives
    // on.
    std::optional<octest::WindowFixture> m_windows;
};

QTEST_MAIN(TestMainPictureCommands)
#include "tst_mainpicturecommands.moc"
