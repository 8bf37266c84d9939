// SPDX-License-Identifier: GPL-3.0-or-later
// The folder picture show of the viewer's main window, driven tick by tick.
#include "drivelist.h"
#include "filelist.h"
#include "imageframe.h"
#include "mainfixture.h"
#include "picture.h"
#include "testcase.h"
#include "timer.h"
#include "windowfixture.h"
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace oc;

using Pictures = QList<QPair<QString, QSize>>;

// The tests call fire() on Timer2 themselves and so do not wait for its interval. Each one opens
// the window on a folder of its own through open(), starts the show from the menu and checks after
// each tick which file the frame holds and whether the timer is still on.
class TestMainPictureShow : public octest::TestCase {
    Q_OBJECT
    QTemporaryDir m_root;
    QString m_folder;
    Main* m = nullptr;
    octest::MainControls c;

    // Each call uses a new numbered folder under m_root, "1", then "2", so no files carry over
    // between tests. The names must differ: a repeated one would overwrite its file and the count
    // check would fail.
    void open(const Pictures& pictures)
    {
        m_folder = m_root.path() + "/" + QString::number(++m_run);
        QDir().mkpath(m_folder);
        for (const auto& [name, size] : pictures)
            octest::writePicture(m_folder + "/" + name, size.width(), size.height(), Qt::cyan);
        m = octest::openMain(m_root.path() + "/program", m_folder);
        c = octest::MainControls(m);
        QCOMPARE(c.File1->ListCount(), pictures.size());
    }
    // Read from the picture in the frame and not from the list's selection, so it tells what is
    // really displayed.
    QString shownName() const { return QFileInfo(c.Image1->Picture().sourcePath()).fileName(); }
    bool listsEnabled() const
    {
        return c.Drive1->isEnabled() && c.Dir1->isEnabled() && c.File1->isEnabled() &&
               c.Select1->isEnabled();
    }
    // Not the opposite of listsEnabled(): with only some of the four controls locked, both return
    // false.
    bool listsDisabled() const
    {
        return !c.Drive1->isEnabled() && !c.Dir1->isEnabled() && !c.File1->isEnabled() &&
               !c.Select1->isEnabled();
    }
    int m_run = 0;

  private Q_SLOTS:
    // The window is not opened here, since each test first has to choose its pictures; open() does
    // that.
    void init() { m_windows.emplace(); }
    void cleanup()
    {
        m_windows.reset();
        m = nullptr;
        c = {};
        TestCase::cleanup();
    }

    // Start only turns the timer on and locks the lists. The first picture comes with the first
    // tick, so the handle is still that of the start-up picture.
    void startLocksTheListsAndShowsNothingYet()
    {
        open({{"a.bmp", {20, 20}}});
        const long before = c.Image1->Picture().Handle();
        QCOMPARE(c.Timer2->Interval(), 4000);
        QVERIFY(!c.Timer2->Enabled());
        octest::choose(m, "mnuStart");
        QVERIFY(c.Timer2->Enabled());
        QVERIFY(listsDisabled());
        QCOMPARE(c.Image1->Picture().Handle(), before);
    }

    // The rows compare HIMETRIC with twips as plain numbers. 300 px wide gives 7,938, over 7,215,
    // so Zoom. 272 x 300 px gives about 7,197 x 7,938, inside both limits, so Clip. 100 x 400 px
    // is about 10,583 high, over 8,295, so Zoom.
    void runOverTheList_data()
    {
        // The fit rule goes over each picture: the frame is 7,215 x 8,295 twips;
        // 300 px is 7,938 HIMETRIC.
        QTest::addColumn<Pictures>("pictures");
        QTest::addColumn<QList<int>>("modes");
        QTest::newRow("no names") << Pictures{} << QList<int>{};
        QTest::newRow("one name") << Pictures{{"only.jpg", {300, 200}}}
                                  << QList<int>{ImageFrame::Zoom};
        // The rows must be in the order of the list: c.jpg before the IMG names, so letter case
        // does not count, and IMG_2 before IMG_10, so digits compare as numbers.
        QTest::newRow("three names")
            << Pictures{{"c.jpg", {60, 60}}, {"IMG_2.bmp", {100, 400}}, {"IMG_10.bmp", {272, 300}}}
            << QList<int>{ImageFrame::Clip, ImageFrame::Zoom, ImageFrame::Clip};
    }
    void runOverTheList()
    {
        QFETCH(Pictures, pictures);
        QFETCH(QList<int>, modes);
        open(pictures);
        const QStringList order = c.File1->names();
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(order[i], pictures[i].first);
        const long startUp = c.Image1->Picture().Handle();
        octest::choose(m, "mnuStart");
        for (int i = 0; i < order.size(); ++i) {
            // Checked before each tick, so a run that stops before its last name fails here.
            QVERIFY(c.Timer2->Enabled());
            c.Timer2->fire();
            QCOMPARE(shownName(), order[i]);
            QCOMPARE(c.Image1->PictureSizeMode(), modes[i]);
        }
        // With no names the first tick finds nothing to show; it stops the timer and leaves the
        // start-up picture.
        if (order.isEmpty()) {
            c.Timer2->fire();
            QCOMPARE(c.Image1->Picture().Handle(), startUp);
        }
        // Stopped right after the last name, which stays; the lists stay locked until Stop.
        QVERIFY(!c.Timer2->Enabled());
        QVERIFY(listsDisabled());
        const long last = c.Image1->Picture().Handle();
        // A further tick after the end must change nothing: the picture stays and the timer stays
        // off.
        c.Timer2->fire();
        QCOMPARE(c.Image1->Picture().Handle(), last);
        QVERIFY(!c.Timer2->Enabled());
        octest::choose(m, "mnuStop");
        QVERIFY(listsEnabled());
        QCOMPARE(c.Image1->Picture().Handle(), last);
    }

    // Three files, so that after two ticks the show is still running and Stop has something to
    // end.
    void stopThenStartBeginsAgain()
    {
        open({{"a.bmp", {20, 20}}, {"b.bmp", {20, 20}}, {"c.bmp", {20, 20}}});
        octest::choose(m, "mnuStart");
        c.Timer2->fire();
        c.Timer2->fire();
        QCOMPARE(shownName(), "b.bmp");
        octest::choose(m, "mnuStop");
        QVERIFY(!c.Timer2->Enabled());
        QVERIFY(listsEnabled());
        QCOMPARE(shownName(), "b.bmp");
        octest::choose(m, "mnuStart");
        c.Timer2->fire();
        QCOMPARE(shownName(), "a.bmp");
        // Start while running also begins again from the first name.
        c.Timer2->fire();
        octest::choose(m, "mnuStart");
        c.Timer2->fire();
        QCOMPARE(shownName(), "a.bmp");
    }

    // The show keeps a position, not a name. After a.bmp it stands at index 1, and under the JPG
    // filter the list is x, y, z, so the next tick shows y.jpg and x.jpg is passed over. Index 2
    // does not exist in the empty GIF list.
    void eachTickReadsTheListAfresh()
    {
        open({{"a.bmp", {20, 20}},
              {"b.bmp", {20, 20}},
              {"c.bmp", {20, 20}},
              {"x.jpg", {20, 20}},
              {"y.jpg", {20, 20}},
              {"z.jpg", {20, 20}}});
        octest::choose(m, "mnuStart");
        c.Timer2->fire();
        QCOMPARE(shownName(), "a.bmp");
        octest::choose(m, "mnuJPG");
        c.Timer2->fire();
        QCOMPARE(shownName(), "y.jpg");
        // A filter that leaves no name at the show's position ends the run.
        octest::choose(m, "mnuGif");
        c.Timer2->fire();
        QVERIFY(!c.Timer2->Enabled());
        QCOMPARE(shownName(), "y.jpg");
        QVERIFY(listsDisabled());
    }

    void unreadablePictureKeepsItsTurn()
    {
        open({{"a.bmp", {20, 20}}, {"c.bmp", {30, 30}}});
        octest::writeFile(m_folder + "/b.jpg", "this is no picture");
        // b.jpg was written after the window had read the folder, so the list has to be refreshed
        // to place it between a.bmp and c.bmp.
        c.File1->Refresh();
        octest::MessageBoxRecorder boxes;
        octest::choose(m, "mnuStart");
        c.Timer2->fire();
        const long a = c.Image1->Picture().Handle();
        QCOMPARE(shownName(), "a.bmp");
        c.Timer2->fire(); // b.jpg: the frame keeps a.bmp, the run goes on
        QCOMPARE(c.Image1->Picture().Handle(), a);
        QVERIFY(c.Timer2->Enabled());
        c.Timer2->fire();
        QCOMPARE(shownName(), "c.bmp");
        QVERIFY(!c.Timer2->Enabled());
        QCOMPARE(boxes.calls().size(), 0);
    }

    void positionPastSixteenBits()
    {
        // 32,769 names: the show's position passes 32,767 and goes on.
        open({});
        const int n = 32769;
        // Writes p00000.bmp to p32766.bmp, all empty. Padding to five digits keeps the list order
        // equal to the index, so the two real pictures sit at positions 32,767 and 32,768.
        for (int i = 0; i < n - 2; ++i)
            octest::writeFile(m_folder + QString("/p%1.bmp").arg(i, 5, 10, QChar('0')), {});
        octest::writePicture(m_folder + "/p32767.bmp", 10, 10, Qt::red);
        octest::writePicture(m_folder + "/p32768.bmp", 10, 10, Qt::blue);
        c.File1->Refresh();
        QCOMPARE(c.File1->ListCount(), n);
        octest::choose(m, "mnuStart");
        // The empty files cannot be loaded: their ticks pass and show nothing.
        const long before = c.Image1->Picture().Handle();
        // These 32,767 ticks use up positions 0 to 32,766. The next one is at 32,767, the largest
        // signed 16-bit value, and the last is one past it.
        for (int i = 0; i < n - 2; ++i)
            c.Timer2->fire();
        QCOMPARE(c.Image1->Picture().Handle(), before);
        QVERIFY(c.Timer2->Enabled());
        c.Timer2->fire();
        QCOMPARE(shownName(), "p32767.bmp");
        QVERIFY(c.Timer2->Enabled());
        c.Timer2->fire();
        QCOMPARE(shownName(), "p32768.bmp");
        QVERIFY(!c.Timer2->Enabled());
    }

  private:
    std::optional<octest::WindowFixture> m_windows;
};

QTEST_MAIN(TestMainPictureShow)
#include "tst_mainpictureshow.moc"
