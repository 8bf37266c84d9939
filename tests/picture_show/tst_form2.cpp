// SPDX-License-Identifier: GPL-3.0-or-later
// The show window: its load step, the ticks round the playlist, centring,
// pause and resume, the buttons and keys that end it, and its state, which
// outlives it.
#include "controls.h"
#include "dngfile.h"
#include "editorcontrols.h"
#include "form1.h"
#include "form2.h"
#include "heifphoto.h"
#include "orientedphoto.h"
#include "program.h"
#include "services.h"
#include "showpicture.h"
#include "showrules.h"
#include "showtestsupport.h"
#include "testcase.h"
#include "testsupport.h"
#include "timer.h"
#include "windowfixture.h"
#include <QBuffer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <optional>

using showtest::AccessLog;
using showtest::click;
using showtest::List1;
using showtest::stored;
using showtest::storePlaylist;
using showtest::Text1;

namespace {

// The controls, found by name as a user's tool finds them.
oc::Timer* Timer1(const Form2* s)
{
    return octest::control<oc::Timer>(s, "Timer1");
}
QLabel* Label1(const Form2* s)
{
    return octest::control<QLabel>(s, "Label1");
}
ShowPicture* Image1(const Form2* s)
{
    return octest::control<ShowPicture>(s, "Image1");
}

// Yellow as the label draws it, antialiased edges aside.
int yellowPixels(const QImage& img, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 200 && c.blue() < 80) ++n;
        }
    return n;
}

} // namespace

class TestForm2 : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase()
    {
        oc::setProgramTitle("Picturade");
        QVERIFY(m_dir.isValid());
        m_p1 = octest::writePicture(m_dir.filePath("one.bmp"), 60, 40, Qt::red);
        m_p2 = octest::writePicture(m_dir.filePath("two.bmp"), 20, 80, Qt::green);
        m_p3 = octest::writePicture(m_dir.filePath("three.jpg"), 90, 30, Qt::blue);
    }
    void init()
    {
        showtest::emptyStore();
        // As at program start: the state outlives every window, not the program.
        showState() = ShowState{};
        m_windows.emplace();
    }
    void cleanup()
    {
        m_windows.reset();
        TestCase::cleanup();
    }

    void opensFullScreenBlackAndBorderless()
    {
        storePlaylist({m_p1});
        stored("settings", "showfile", "1");
        Form2* s = start();
        QCOMPARE(s->objectName(), QString("Form2"));
        QCOMPARE(s->windowTitle(), QString("Form2"));
        QVERIFY(s->windowFlags() & Qt::FramelessWindowHint);
        // A tool window: task bars leave it out.
        QCOMPARE(s->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(s->windowState() & Qt::WindowFullScreen);
        QCOMPARE(s->geometry(), QGuiApplication::primaryScreen()->geometry());
        QCOMPARE(Label1(s)->text(), QString("Please Wait"));
        QCOMPARE(Label1(s)->pos(), QPoint(0, 0));
        QVERIFY(Label1(s)->isVisible());
        QCOMPARE(Label1(s)->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        const QImage shot = s->grab().toImage();
        QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::black));
        QVERIFY(yellowPixels(shot, Label1(s)->geometry()) > 10);
    }

    void loadReadsTheDelayThenTheCount()
    {
        storePlaylist({m_p1, m_p2, m_p3});
        stored("settings", "delay", "2");
        Form1* f = oc::Windows::startUp<Form1>();
        AccessLog log;
        click(f, "Command5");
        Form2* s = oc::Windows::find<Form2>();
        QCOMPARE(log.lines(), QStringList({"read settings/delay", "read pictures/HowMany"}));
        QCOMPARE(Timer1(s)->Interval(), 2000);
        QVERIFY(Timer1(s)->Enabled());
        QCOMPARE(showState().PictureCount, 3);
        QCOMPARE(showState().NextPicture, 1);
        QCOMPARE(showState().PauseShow, false);
        QVERIFY(!f->isVisible());
    }

    // The delay comes from the store, brought into 1..65 seconds; a delay
    // typed but not saved does not reach the show.
    void delayFromTheStore_data()
    {
        QTest::addColumn<QString>("delay");
        QTest::addColumn<int>("interval");
        QTest::newRow("2") << "2" << 2000;
        QTest::newRow("65") << "65" << 65000;
        QTest::newRow("2.5 to even") << "2.5" << 2000;
        QTest::newRow("0 would never tick") << "0" << 1000;
        QTest::newRow("-7") << "-7" << 1000;
        QTest::newRow("66 past the timer") << "66" << 65000;
        QTest::newRow("not a number") << "abc" << 5000;
        QTest::newRow("absent") << QString() << 5000;
    }
    void delayFromTheStore()
    {
        QFETCH(QString, delay);
        QFETCH(int, interval);
        storePlaylist({m_p1});
        if (!delay.isNull()) stored("settings", "delay", delay);
        Form1* f = oc::Windows::startUp<Form1>();
        Text1(f)->setText("9");
        click(f, "Command5");
        QCOMPARE(Timer1(oc::Windows::find<Form2>())->Interval(), interval);
    }

    void ticksGoRoundTheList()
    {
        storePlaylist({m_p1, m_p2, m_p3});
        stored("settings", "showfile", "1");
        Form2* s = start();
        AccessLog log;
        const QStringList paths = {m_p1, m_p2, m_p3, m_p1, m_p2};
        const QList<QSize> sizes = {{60, 40}, {20, 80}, {90, 30}, {60, 40}, {20, 80}};
        for (int i = 0; i < paths.size(); ++i) {
            log.clear();
            Timer1(s)->fire();
            QCOMPARE(log.lines(), QStringList({"read pictures/" + QString::number(i % 3 + 1)}));
            QCOMPARE(showState().CurrentPicture, paths[i]);
            QCOMPARE(Label1(s)->text(), paths[i]);
            QCOMPARE(Image1(s)->size(), sizes[i]);
            QVERIFY(Image1(s)->isVisible());
        }
        QCOMPARE(showState().NextPicture, 3);
        const QImage shot = s->grab().toImage();
        QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::green));
        QCOMPARE(shot.pixelColor(shot.width() / 2 + 30, shot.height() / 2), QColor(Qt::black));
        QVERIFY(yellowPixels(shot, Label1(s)->geometry()) > 10);
    }

    void oneEntryShowsAgainAtEveryTick()
    {
        storePlaylist({m_p2});
        Form2* s = start();
        AccessLog log;
        for (int i = 0; i < 3; ++i)
            Timer1(s)->fire();
        QCOMPARE(log.lines(),
                 QStringList({"read pictures/1", "read pictures/1", "read pictures/1"}));
        QCOMPARE(showState().NextPicture, 1);
    }

    // Each half of the picture is a whole number of twips, halves to even:
    // a picture 15 twips (1 pixel) across goes 8 twips left of the middle,
    // one 45 twips (3 pixels) across 22 twips.
    void centring_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<int>("halfWidth");
        QTest::addColumn<int>("halfHeight");
        QTest::newRow("15 x 45 twips") << QSize(1, 3) << 8 << 22;
        QTest::newRow("45 x 15 twips") << QSize(3, 1) << 22 << 8;
        QTest::newRow("640 x 480 at its own size") << QSize(640, 480) << 4800 << 3600;
    }
    void centring()
    {
        QFETCH(QSize, pixels);
        QFETCH(int, halfWidth);
        QFETCH(int, halfHeight);
        const QString path = octest::writePicture(
            m_dir.filePath(QString("c%1x%2.bmp").arg(pixels.width()).arg(pixels.height())),
            pixels.width(), pixels.height(), Qt::white);
        storePlaylist({path});
        Form2* s = start();
        Timer1(s)->fire();
        const QSize client = s->client()->size();
        const double left = client.width() * 15 / 2.0 - halfWidth;
        const double top = client.height() * 15 / 2.0 - halfHeight;
        QCOMPARE(Image1(s)->pos(), QPoint(int(std::lround(left / 15)), int(std::lround(top / 15))));
        QCOMPARE(Image1(s)->size(), pixels);
        // Only what the screen shows is decoded.
        QCOMPARE(Image1(s)->decodedPart(), Image1(s)->rect() & QRect(-Image1(s)->pos(), client));
    }

    // A picture larger than the screen is shown whole, reduced with its
    // proportions kept, centred on black, and decoded already reduced (by
    // the decoder's halvings, never below the shown size).
    void largePictureFitsTheScreenWhole_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("4000 x 3000") << QSize(4000, 3000);
        QTest::newRow("4000 x 2000, wide") << QSize(4000, 2000);
        QTest::newRow("900 x 4000, tall") << QSize(900, 4000);
        QTest::newRow("wider only") << QSize(1700, 200);
    }
    void largePictureFitsTheScreenWhole()
    {
        QFETCH(QSize, pixels);
        const QString path =
            m_dir.filePath(QString("large%1x%2.jpg").arg(pixels.width()).arg(pixels.height()));
        QVERIFY(octest::cornersPicture(pixels).save(path));
        storePlaylist({path});
        stored("settings", "showfile", "0");
        Form2* s = start();
        Timer1(s)->fire();
        const QSize client = s->client()->size();
        const QSize shown = pixels.scaled(client, Qt::KeepAspectRatio);
        QVERIFY(shown.width() < pixels.width());
        QCOMPARE(Image1(s)->size(), shown);
        QVERIFY(Image1(s)->isVisible());
        const QRect at(Image1(s)->pos(), shown);
        QCOMPARE(at.center(), QRect(QPoint(0, 0), client).center());
        const QSize decoded = Image1(s)->decodedImage().size();
        QVERIFY2(decoded.width() >= shown.width() && decoded.height() >= shown.height() &&
                     decoded.width() < pixels.width(),
                 qPrintable(QString("decoded %1 x %2").arg(decoded.width()).arg(decoded.height())));

        const QImage shot = s->grab().toImage();
        QCOMPARE(octest::cornersSeen(shot, at), QString("red green blue yellow"));
        // Black round it, where the picture does not reach.
        if (at.top() > 2) QCOMPARE(shot.pixelColor(client.width() / 2, 1), QColor(Qt::black));
        if (at.left() > 2) QCOMPARE(shot.pixelColor(1, client.height() / 2), QColor(Qt::black));
    }

    // A photo taken with the camera turned shows upright, each corner where
    // it belongs, at its own size or reduced.
    void photosUpright_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("upright");
        for (int o = 1; o <= 8; ++o) {
            QTest::newRow(qPrintable(QString("%1, small").arg(o))) << o << QSize(96, 64);
            QTest::newRow(qPrintable(QString("%1, larger than the screen").arg(o)))
                << o << QSize(1800, 1000);
        }
    }
    void photosUpright()
    {
        QFETCH(int, orientation);
        QFETCH(QSize, upright);
        const QString path = octest::writeOrientedPhoto(
            m_dir.filePath(QString("turned%1-%2.jpg").arg(orientation).arg(upright.width())),
            orientation, upright);
        storePlaylist({path});
        stored("settings", "showfile", "0");
        Form2* s = start();
        Timer1(s)->fire();
        const QSize client = s->client()->size();
        const QSize shown = showrules::shownSize(upright, client);
        QCOMPARE(Image1(s)->size(), shown);
        const QImage shot = s->grab().toImage();
        QCOMPARE(octest::cornersSeen(shot, QRect(Image1(s)->pos(), shown)),
                 QString("red green blue yellow"));
    }

    // Phones' HEIC and AVIF photos show as JPEG photos do: upright, at their
    // own size or reduced to fit the screen.
    void heifPhotosShown_data()
    {
        QTest::addColumn<octest::HeifCoding>("coding");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("upright");
        QTest::newRow("heic turned, small") << octest::HeifCoding::Hevc << 6 << QSize(96, 64);
        QTest::newRow("heic turned, larger than the screen")
            << octest::HeifCoding::Hevc << 8 << QSize(1800, 1000);
        QTest::newRow("avif, larger than the screen")
            << octest::HeifCoding::Av1 << 1 << QSize(1800, 1000);
    }
    void heifPhotosShown()
    {
        QFETCH(octest::HeifCoding, coding);
        QFETCH(int, orientation);
        QFETCH(QSize, upright);
        const QImage pixels =
            octest::storedForOrientation(octest::cornersPicture(upright), orientation);
        const QString path = octest::writeHeif(
            m_dir.filePath(coding == octest::HeifCoding::Av1 ? "photo.avif" : "photo.heic"),
            octest::HeifPhoto(pixels, coding, orientation));
        storePlaylist({path});
        stored("settings", "showfile", "0");
        Form2* s = start();
        Timer1(s)->fire();
        QVERIFY(Image1(s)->isVisible());
        const QSize shown = showrules::shownSize(upright, s->client()->size());
        QCOMPARE(Image1(s)->size(), shown);
        const QImage shot = s->grab().toImage();
        QCOMPARE(octest::cornersSeen(shot, QRect(Image1(s)->pos(), shown)),
                 QString("red green blue yellow"));
    }

    // A camera's RAW file shows by its embedded preview, upright as the RAW
    // says, at the camera picture's size or reduced to fit the screen.
    void rawPhotosShown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("upright");
        QTest::addColumn<QSize>("previewUpright");
        QTest::newRow("dng turned, small") << "photo.dng" << 6 << QSize(96, 64) << QSize(96, 64);
        QTest::newRow("CR2 name, larger than the screen, smaller preview")
            << "photo.CR2" << 3 << QSize(1800, 1000) << QSize(450, 250);
    }
    void rawPhotosShown()
    {
        QFETCH(QString, name);
        QFETCH(int, orientation);
        QFETCH(QSize, upright);
        QFETCH(QSize, previewUpright);
        octest::DngPhoto photo;
        photo.orientation = orientation;
        photo.preview =
            octest::storedForOrientation(octest::cornersPicture(previewUpright), orientation);
        photo.sensor = orientation >= 5 ? upright.transposed() : upright;
        const QString path = octest::writeDng(m_dir.filePath(name), photo);
        storePlaylist({path});
        stored("settings", "showfile", "0");
        Form2* s = start();
        Timer1(s)->fire();
        QVERIFY(Image1(s)->isVisible());
        const QSize shown = showrules::shownSize(upright, s->client()->size());
        QCOMPARE(Image1(s)->size(), shown);
        const QImage shot = s->grab().toImage();
        QCOMPARE(octest::cornersSeen(shot, QRect(Image1(s)->pos(), shown)),
                 QString("red green blue yellow"));
    }

    // The show asks the editor's box as it opens, not the store: a box
    // changed by hand and not yet written counts, and only an unticked box
    // hides the path (a greyed one shows it).
    void showFileBoxAsTheShowOpens_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<bool>("shown");
        QTest::newRow("unticked") << 0 << false;
        QTest::newRow("ticked") << 1 << true;
        QTest::newRow("greyed") << 2 << true;
    }
    void showFileBoxAsTheShowOpens()
    {
        QFETCH(int, box);
        QFETCH(bool, shown);
        storePlaylist({m_p1});
        stored("settings", "showfile", shown ? "0" : "1");
        Form1* f = oc::Windows::startUp<Form1>();
        auto* check = octest::control<oc::CheckBox>(f, "Check1");
        {
            const QSignalBlocker quiet(check); // changed, but its option not written
            check->setValue(box);
        }
        click(f, "Command5");
        Form2* s = oc::Windows::find<Form2>();
        QVERIFY(s);
        QCOMPARE(Label1(s)->isVisible(), shown);
        Timer1(s)->fire();
        QCOMPARE(Label1(s)->isVisible(), shown);
    }

    // A picture as large as the screen reaches the corner: the path is drawn
    // above it, readable.
    void labelStaysAboveThePicture()
    {
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        const QString path = octest::writePicture(m_dir.filePath("screen-sized.bmp"),
                                                  screen.width(), screen.height(), Qt::blue);
        storePlaylist({path});
        stored("settings", "showfile", "1");
        Form2* s = start();
        Timer1(s)->fire();
        QVERIFY(Image1(s)->isVisible());
        QCOMPARE(Image1(s)->pos(), QPoint(0, 0));
        const QImage shot = s->grab().toImage();
        QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::blue));
        QVERIFY(yellowPixels(shot, Label1(s)->geometry()) > 10);
    }

    // The label follows pause and resume whether or not it is shown; an
    // unticked show-file box keeps it hidden throughout.
    void pauseAndResume_data()
    {
        QTest::addColumn<bool>("showFile");
        QTest::newRow("file name shown") << true;
        QTest::newRow("file name hidden") << false;
    }
    void pauseAndResume()
    {
        QFETCH(bool, showFile);
        storePlaylist({m_p1, m_p2});
        stored("settings", "showfile", showFile ? "1" : "0");
        Form2* s = start();
        QCOMPARE(Label1(s)->isVisible(), showFile);
        AccessLog log;
        const QPoint background(s->width() - 5, s->height() - 5);

        // Before the first tick: nothing to name yet, and the screen stays black.
        QTest::mouseClick(s->client(), Qt::RightButton, {}, background);
        QCOMPARE(Label1(s)->text(), QString("Paused on "));
        QVERIFY(showState().PauseShow);
        Timer1(s)->fire();
        QVERIFY(log.lines().isEmpty());
        QVERIFY(!Image1(s)->isVisible() || !Image1(s)->hasPicture());
        QVERIFY(Timer1(s)->Enabled()); // the timer runs on; its ticks do nothing
        QTest::mouseClick(s->client(), Qt::RightButton, {}, background);
        QCOMPARE(Label1(s)->text(), QString("Resumeing on "));
        QVERIFY(!showState().PauseShow);

        Timer1(s)->fire();
        QCOMPARE(Label1(s)->text(), m_p1);
        // Over the picture, the same.
        QTest::mouseClick(Image1(s), Qt::RightButton, {}, QPoint(2, 2));
        QCOMPARE(Label1(s)->text(), "Paused on " + m_p1);
        Timer1(s)->fire();
        QCOMPARE(showState().CurrentPicture, m_p1);
        QVERIFY(Image1(s)->isVisible());
        QTest::mouseClick(s->client(), Qt::RightButton, {}, background);
        QCOMPARE(Label1(s)->text(), "Resumeing on " + m_p1);
        Timer1(s)->fire();
        QCOMPARE(Label1(s)->text(), m_p2);
        QCOMPARE(log.lines(), QStringList({"read pictures/1", "read pictures/2"}));
        QCOMPARE(Label1(s)->isVisible(), showFile);
    }

    void buttons_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("ends");
        QTest::newRow("left over the picture") << "picture" << Qt::LeftButton << true;
        QTest::newRow("left over the background") << "background" << Qt::LeftButton << true;
        QTest::newRow("left over the label") << "label" << Qt::LeftButton << false;
        QTest::newRow("right over the label") << "label" << Qt::RightButton << false;
        QTest::newRow("middle over the picture") << "picture" << Qt::MiddleButton << false;
        QTest::newRow("middle over the background") << "background" << Qt::MiddleButton << false;
    }
    void buttons()
    {
        QFETCH(QString, where);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, ends);
        storePlaylist({m_p1});
        stored("settings", "showfile", "1");
        Form1* f = oc::Windows::startUp<Form1>();
        click(f, "Command5");
        Form2* s = oc::Windows::find<Form2>();
        Timer1(s)->fire();
        const QString before = Label1(s)->text();
        if (where == "picture") QTest::mouseClick(Image1(s), button, {}, QPoint(5, 5));
        if (where == "background")
            QTest::mouseClick(s->client(), button, {}, QPoint(s->width() - 3, s->height() - 3));
        if (where == "label") QTest::mouseClick(Label1(s), button, {}, QPoint(3, 3));
        QCOMPARE(!oc::Windows::isLoaded<Form2>(), ends);
        QCOMPARE(f->isVisible(), ends);
        if (!ends) {
            QCOMPARE(Label1(s)->text(), before);
            QVERIFY(!showState().PauseShow);
        }
        QVERIFY(!m_windows->end().ended());
    }

    // Any key that types a character ends the show; keys that type nothing do not.
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ends");
        QTest::newRow("a") << int(Qt::Key_A) << true;
        QTest::newRow("7") << int(Qt::Key_7) << true;
        QTest::newRow("space") << int(Qt::Key_Space) << true;
        QTest::newRow("escape") << int(Qt::Key_Escape) << true;
        QTest::newRow("return") << int(Qt::Key_Return) << true;
        QTest::newRow("left arrow") << int(Qt::Key_Left) << false;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << false;
        QTest::newRow("F1") << int(Qt::Key_F1) << false;
        QTest::newRow("shift alone") << int(Qt::Key_Shift) << false;
        QTest::newRow("control alone") << int(Qt::Key_Control) << false;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(bool, ends);
        storePlaylist({m_p1});
        Form1* f = oc::Windows::startUp<Form1>();
        click(f, "Command5");
        Form2* s = oc::Windows::find<Form2>();
        QTest::keyClick(s, Qt::Key(key));
        QCOMPARE(!oc::Windows::isLoaded<Form2>(), ends);
        QCOMPARE(f->isVisible(), ends);
    }

    // The editor shows again as it was: nothing is read again.
    void endingBringsTheEditorBackUnchanged()
    {
        storePlaylist({m_p1, m_p2});
        Form1* f = oc::Windows::startUp<Form1>();
        Text1(f)->setText("42");
        click(f, "Command5");
        AccessLog log;
        QTest::keyClick(oc::Windows::find<Form2>(), Qt::Key_Q);
        QVERIFY(log.lines().isEmpty());
        QVERIFY(f->isVisible());
        QCOMPARE(Text1(f)->text(), QString("42"));
        QCOMPARE(List1(f)->count(), 2);
    }

    // A left button that arrives during a tick is handled in the tick's
    // yield: the show ends there, and nothing of the tick follows.
    void leftButtonDuringTheTickEndsTheShowInside()
    {
        storePlaylist({m_p1, m_p2});
        Form1* f = oc::Windows::startUp<Form1>();
        click(f, "Command5");
        QPointer<Form2> s = oc::Windows::find<Form2>();
        const QPointF at(s->width() - 4, s->height() - 4);
        QCoreApplication::postEvent(s->client(),
                                    new QMouseEvent(QEvent::MouseButtonRelease, at,
                                                    s->client()->mapToGlobal(at), Qt::LeftButton,
                                                    Qt::NoButton, Qt::NoModifier));
        Timer1(s)->fire();
        QVERIFY(!oc::Windows::isLoaded<Form2>());
        QVERIFY(f->isVisible());
        QCOMPARE(showState().CurrentPicture, m_p1);
        QCOMPARE(showState().NextPicture, 2);
        QTRY_VERIFY(s.isNull());
    }

    // The state outlives the window; the next opening starts again from
    // entry 1, not paused, with fresh controls and the stored delay.
    void stateOutlivesTheWindow()
    {
        storePlaylist({m_p1, m_p2, m_p3});
        stored("settings", "delay", "3");
        stored("settings", "showfile", "1");
        Form2* s = start();
        Timer1(s)->fire();
        Timer1(s)->fire();
        QTest::mouseClick(s->client(), Qt::RightButton, {},
                          QPoint(s->width() - 3, s->height() - 3));
        QTest::mouseClick(s->client(), Qt::LeftButton, {}, QPoint(s->width() - 3, s->height() - 3));
        QVERIFY(!oc::Windows::isLoaded<Form2>());
        QCOMPARE(showState().CurrentPicture, m_p2);
        QCOMPARE(showState().NextPicture, 3);
        QVERIFY(showState().PauseShow);

        stored("settings", "delay", "4");
        click(oc::Windows::get<Form1>(), "Command5");
        Form2* again = oc::Windows::find<Form2>();
        QVERIFY(again && again != s);
        QVERIFY(!showState().PauseShow);
        QCOMPARE(showState().NextPicture, 1);
        QCOMPARE(showState().CurrentPicture, m_p2);
        QCOMPARE(Label1(again)->text(), QString("Please Wait"));
        QCOMPARE(Timer1(again)->Interval(), 4000);
        QTest::mouseClick(again->client(), Qt::RightButton, {},
                          QPoint(again->width() - 3, again->height() - 3));
        QCOMPARE(Label1(again)->text(), "Paused on " + m_p2);
    }

    // Entries that name no picture leave the screen black with their text in
    // the label, and the show goes on to the next.
    void entriesWithoutAPictureDoNotStopTheShow()
    {
        const QString moved = m_dir.filePath("moved-away.jpg");
        const QString damaged = m_dir.filePath("damaged.jpg");
        octest::writeFile(damaged, "not a picture at all");
        // Files of the further types cut short: their headers read, their
        // pixels do not.
        QStringList cut;
        for (const char* type : {"png", "webp", "tiff"}) {
            QByteArray bytes;
            QBuffer buf(&bytes);
            buf.open(QIODevice::WriteOnly);
            QVERIFY(octest::cornersPicture(QSize(64, 48)).save(&buf, type));
            cut.append(m_dir.filePath(QString("cut.") + type));
            octest::writeFile(cut.last(), bytes.left(bytes.size() / 2));
        }
        const QStringList texts = QStringList({"0", "", moved, damaged}) + cut;
        storePlaylist(QStringList{QString()} + texts.mid(1) + QStringList{m_p1});
        stored("settings", "showfile", "1");
        Form2* s = start();
        for (const QString& t : texts) {
            Timer1(s)->fire();
            QCOMPARE(showState().CurrentPicture, t);
            QCOMPARE(Label1(s)->text(), t);
            QVERIFY(!Image1(s)->isVisible());
            const QImage shot = s->grab().toImage();
            QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::black));
        }
        Timer1(s)->fire();
        QVERIFY(Image1(s)->isVisible());
        QCOMPARE(Label1(s)->text(), m_p1);
        QCOMPARE(showState().NextPicture, 1);
        QVERIFY(!m_windows->end().ended());
        QVERIFY(oc::Windows::isLoaded<Form2>());
    }

    // An empty playlist: every tick reads entry 1, which holds "0" when it
    // was never written and "" after a clear; the show stays black and open.
    void emptyPlaylist_data()
    {
        QTest::addColumn<bool>("cleared");
        QTest::newRow("never written") << false;
        QTest::newRow("cleared") << true;
    }
    void emptyPlaylist()
    {
        QFETCH(bool, cleared);
        if (cleared) {
            storePlaylist({m_p1});
            Form1* f = oc::Windows::get<Form1>();
            click(f, "Command4");
        }
        Form2* s = start();
        AccessLog log;
        for (int i = 0; i < 3; ++i)
            Timer1(s)->fire();
        QCOMPARE(log.lines(),
                 QStringList({"read pictures/1", "read pictures/1", "read pictures/1"}));
        QCOMPARE(showState().CurrentPicture, cleared ? QString("") : QString("0"));
        QCOMPARE(showState().NextPicture, 1);
        QVERIFY(!Image1(s)->isVisible());
        QVERIFY(oc::Windows::isLoaded<Form2>());
        QVERIFY(!m_windows->end().ended());
    }

    // Still for a second, the pointer hides; a move brings it back and counts
    // the second again; the buttons act on the first click all the same.
    void pointerHidesWhenStill()
    {
        storePlaylist({m_p1, m_p2});
        Form2* s = start();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        auto* still = octest::control<oc::Timer>(s, "PointerTimer");
        QCOMPARE(still->Interval(), 1000);
        QVERIFY(still->Enabled());
        QVERIFY(s->cursor().shape() != Qt::BlankCursor);
        still->fire();
        QCOMPARE(s->cursor().shape(), Qt::BlankCursor);
        QCOMPARE(Image1(s)->cursor().shape(), Qt::BlankCursor);
        QVERIFY(!still->Enabled());
        // Over the picture or the black around it, a move is a move.
        Timer1(s)->fire();
        QVERIFY(Image1(s)->isVisible());
        QTest::mouseMove(Image1(s), QPoint(5, 5));
        QTRY_VERIFY(s->cursor().shape() != Qt::BlankCursor);
        QVERIFY(still->Enabled());
        still->fire();
        QCOMPARE(s->cursor().shape(), Qt::BlankCursor);
        QTest::mouseMove(s->client(), QPoint(s->width() - 9, s->height() - 9));
        QTRY_VERIFY(s->cursor().shape() != Qt::BlankCursor);
        still->fire();
        // Hidden, the right button pauses at once, and the left one ends the show.
        QTest::mouseClick(s->client(), Qt::RightButton, {},
                          QPoint(s->width() - 9, s->height() - 9));
        QVERIFY(showState().PauseShow);
        QTest::mouseClick(s->client(), Qt::LeftButton, {}, QPoint(s->width() - 9, s->height() - 9));
        QVERIFY(!oc::Windows::isLoaded<Form2>());
    }

  private:
    Form2* start()
    {
        Form1* f = oc::Windows::startUp<Form1>();
        click(f, "Command5");
        Form2* s = oc::Windows::find<Form2>();
        Q_ASSERT(s);
        return s;
    }

    QTemporaryDir m_dir;
    QString m_p1, m_p2, m_p3;
    std::optional<octest::WindowFixture> m_windows;
};

QTEST_MAIN(TestForm2)
#include "tst_form2.moc"
