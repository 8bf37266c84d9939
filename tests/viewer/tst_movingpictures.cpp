// SPDX-License-Identifier: GPL-3.0-or-later
// Moving pictures in the viewer: they play in the frame and in the folder
// picture show, sized, placed and fitted as a still picture of their size,
// and the strip and the shared thumbnail show their first frame.
#include "colourphoto.h"
#include "frameplayer.h"
#include "mainfixture.h"
#include "movingpicture.h"
#include "rowgeometry.h"
#include "testcase.h"
#include "testsupport.h"
#include "thumbbrowse.h"
#include "thumbpane.h"
#include "windowfixture.h"
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

namespace {

// The colour at the middle of what the frame draws, as the screen shows it.
QColor shownInTheFrame(oc::ImageFrame* frame)
{
    return frame->grab().toImage().pixelColor(frame->pictureRect().center());
}

// Writes a moving picture of the kind, frames of the colours, each shown
// for the delay.
QString writeMoving(const QString& path, const QString& kind, QSize size,
                    const QList<QColor>& colours, int delayMs)
{
    if (kind == "gif")
        return octest::writeGif(path, octest::plainFrames(size, colours, delayMs / 10));
    return octest::writeAvifSequence(path, octest::plainPictures(size, colours), delayMs,
                                     kind == "avif beside a still");
}

} // namespace

class TestMovingPictures : public octest::TestCase {
    Q_OBJECT
    std::optional<QTemporaryDir> m_dir;
    std::optional<octest::WindowFixture> m_windows;
    QString pictures() const { return m_dir->path() + "/pictures"; }
    Main* start()
    {
        Main* m = octest::openMain(m_dir->path() + "/program", pictures());
        if (!QTest::qWaitForWindowExposed(m)) qWarning("Main not exposed");
        return m;
    }

  private Q_SLOTS:
    void init()
    {
        m_dir.emplace();
        QDir().mkpath(pictures());
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir->path() + "/cache"));
        m_windows.emplace();
    }
    void cleanup()
    {
        m_windows.reset();
        m_dir.reset();
        octest::TestCase::cleanup();
    }

    void playsInTheFrame_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("fileDelay");
        QTest::addColumn<int>("shownDelay");
        QTest::newRow("gif, clipped") << "gif"
                                      << "b.gif" << QSize(40, 30) << 50 << 50;
        QTest::newRow("gif, larger than the frame: zoomed")
            << "gif"
            << "b.gif" << QSize(900, 700) << 60 << 60;
        QTest::newRow("gif without delays") << "gif"
                                            << "b.gif" << QSize(40, 30) << 0 << 100;
        QTest::newRow("avif, the sequence alone") << "avif sequence"
                                                  << "b.avif" << QSize(64, 48) << 60 << 60;
        QTest::newRow("avif beside a still") << "avif beside a still"
                                             << "b.avif" << QSize(64, 48) << 40 << 40;
    }
    // Clicked, a moving picture shows where and as large as a still picture
    // of its size, and its frames follow each other there, pass after pass.
    void playsInTheFrame()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(int, fileDelay);
        QFETCH(int, shownDelay);
        octest::writePicture(pictures() + "/a.bmp", size.width(), size.height(), Qt::cyan);
        writeMoving(pictures() + "/" + name, kind, size, {Qt::red, Qt::blue}, fileDelay);
        Main* m = start();
        const octest::MainControls c(m);
        QCOMPARE(c.File1->names(), (QStringList{"a.bmp", name}));
        c.File1->setListIndex(0);
        const int stillMode = c.Image1->PictureSizeMode();
        const QRect stillPlace = c.Image1->pictureRect();

        c.File1->setListIndex(1);
        QVERIFY(m_windows->boxes().calls().isEmpty());
        QCOMPARE(c.Image1->Picture().pixelSize(), size);
        QCOMPARE(c.Image1->PictureSizeMode(), stillMode);
        QCOMPARE(c.Image1->pictureRect(), stillPlace);
        QVERIFY(octest::near(shownInTheFrame(c.Image1), Qt::red, 8));
        for (const QColor& next : {QColor(Qt::blue), QColor(Qt::red), QColor(Qt::blue)})
            QTRY_VERIFY2_WITH_TIMEOUT(octest::near(shownInTheFrame(c.Image1), next, 8),
                                      qPrintable(shownInTheFrame(c.Image1).name()), 5000);
        QVERIFY(c.Image1->player());
        QCOMPARE(c.Image1->player()->frameDelay(), shownDelay);
        QCOMPARE(c.Image1->player()->frame().size(), c.Image1->pictureRect().size());
        QCOMPARE(c.Image1->pictureRect(), stillPlace);
    }

    // Each name's turn in the folder picture show: a moving picture plays
    // until the next tick, which shows the next picture and stops it.
    void folderShowPlaysEachInTurn()
    {
        writeMoving(pictures() + "/a.gif", "gif", {40, 30}, {Qt::red, Qt::blue}, 50);
        writeMoving(pictures() + "/b.avif", "avif sequence", {40, 30}, {Qt::green, Qt::yellow}, 50);
        octest::writePicture(pictures() + "/c.bmp", 40, 30, Qt::cyan);
        Main* m = start();
        const octest::MainControls c(m);
        QCOMPARE(c.File1->names(), (QStringList{"a.gif", "b.avif", "c.bmp"}));
        octest::choose(m, "mnuStart");
        // Only the test's ticks: the show's own would come in the middle.
        QVERIFY(c.Timer2->setInterval(65535));
        const QList<QList<QColor>> turns{{Qt::red, Qt::blue}, {Qt::green, Qt::yellow}};
        for (int i = 0; i < turns.size(); ++i) {
            c.Timer2->fire();
            QCOMPARE(QFileInfo(c.Image1->Picture().sourcePath()).fileName(), c.File1->names()[i]);
            for (const QColor& next : {turns[i][1], turns[i][0], turns[i][1]})
                QTRY_VERIFY2_WITH_TIMEOUT(octest::near(shownInTheFrame(c.Image1), next, 8),
                                          qPrintable(shownInTheFrame(c.Image1).name()), 5000);
        }
        c.Timer2->fire();
        QCOMPARE(QFileInfo(c.Image1->Picture().sourcePath()).fileName(), QString("c.bmp"));
        QVERIFY(!c.Image1->player()->isPlaying());
        for (int i = 0; i < 3; ++i) {
            QTest::qWait(60);
            QVERIFY(octest::near(shownInTheFrame(c.Image1), Qt::cyan, 8));
        }
        octest::choose(m, "mnuStop");
    }

    // The strip and the thumbnail it keeps in the shared cache show a
    // moving picture's first frame.
    void thumbnailsOfTheFirstFrame()
    {
        writeMoving(pictures() + "/a.gif", "gif", {120, 90}, {Qt::red, Qt::blue}, 50);
        writeMoving(pictures() + "/b.avif", "avif sequence", {120, 90}, {Qt::green, Qt::blue}, 50);
        Main* m = start();
        const octest::MainControls c(m);
        octest::choose(m, "mnuThumbs");
        const QList<QColor> first{Qt::red, Qt::green};
        auto* pane = octest::control<oc::ThumbPane>(m, "picThumbPane");
        const oc::RowGeometry g{c.tb->ThumbWidth(), c.tb->ThumbHeight(), c.tb->ThumbBorder()};
        const QImage rows = pane->grab().toImage();
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(c.tb->entry(i + 1).ThumbCaption, c.File1->names()[i]);
            const QColor got = rows.pixelColor(g.thumbRect(i + 1).toRect().center());
            QVERIFY2(octest::near(got, first[i], 8), qPrintable(got.name()));
        }
        int kept = 0;
        QDirIterator entries(m_dir->path() + "/cache/thumbnails", {"*.png"}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QImage entry(entries.next());
            if (entries.filePath().contains("/fail/")) continue;
            const bool gif = entry.text("Thumb::URI").endsWith("/a.gif");
            const QColor got = entry.pixelColor(entry.width() / 2, entry.height() / 2);
            QVERIFY2(octest::near(got, gif ? first[0] : first[1], 8), qPrintable(got.name()));
            ++kept;
        }
        QCOMPARE(kept, 2);
    }
};

QTEST_MAIN(TestMovingPictures)
#include "tst_movingpictures.moc"
