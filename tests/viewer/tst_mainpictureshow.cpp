// SPDX-License-Identifier: GPL-3.0-or-later
// The folder picture show of the viewer's main window, driven tick by tick.
#include "drivelist.h"
#include "filelist.h"
#include "imageframe.h"
#include "mainfixture.h"
#include "picture.h"
#include "testcase.h"
#include "timer.h"
#include <QComboBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace oc;

using Pictures = QList<QPair<QString, QSize>>;

class TestMainPictureShow : public octest::TestCase {
    Q_OBJECT
    QTemporaryDir m_root;
    QString m_folder;
    Main* m = nullptr;

    void open(const Pictures& pictures)
    {
        m_folder = m_root.path() + "/" + QString::number(++m_run);
        QDir().mkpath(m_folder);
        for (const auto& [name, size] : pictures)
            octest::writePicture(m_folder + "/" + name, size.width(), size.height(), Qt::cyan);
        m = octest::openMain(m_root.path() + "/program", m_folder);
        QCOMPARE(m->File1->ListCount(), pictures.size());
    }
    QString shownName() const { return QFileInfo(m->Image1->Picture().sourcePath()).fileName(); }
    bool listsEnabled() const
    {
        return m->Drive1->isEnabled() && m->Dir1->isEnabled() && m->File1->isEnabled() &&
               m->Select1->isEnabled();
    }
    bool listsDisabled() const
    {
        return !m->Drive1->isEnabled() && !m->Dir1->isEnabled() && !m->File1->isEnabled() &&
               !m->Select1->isEnabled();
    }
    int m_run = 0;

  private Q_SLOTS:
    void cleanup()
    {
        Windows::destroyAll();
        m = nullptr;
        TestCase::cleanup();
    }

    void startLocksTheListsAndShowsNothingYet()
    {
        open({{"a.bmp", {20, 20}}});
        const long before = m->Image1->Picture().Handle();
        QCOMPARE(m->Timer2->Interval(), 4000);
        QVERIFY(!m->Timer2->Enabled());
        m->mnuStartClick();
        QVERIFY(m->Timer2->Enabled());
        QVERIFY(listsDisabled());
        QCOMPARE(m->Image1->Picture().Handle(), before);
    }

    void runOverTheList_data()
    {
        // The fit rule goes over each picture: the frame is 7,215 x 8,295 twips;
        // 300 px is 7,938 HIMETRIC.
        QTest::addColumn<Pictures>("pictures");
        QTest::addColumn<QList<int>>("modes");
        QTest::newRow("no names") << Pictures{} << QList<int>{};
        QTest::newRow("one name") << Pictures{{"only.jpg", {300, 200}}}
                                  << QList<int>{ImageFrame::Zoom};
        QTest::newRow("three names")
            << Pictures{{"c.jpg", {60, 60}}, {"IMG_2.bmp", {100, 400}}, {"IMG_10.bmp", {272, 300}}}
            << QList<int>{ImageFrame::Clip, ImageFrame::Zoom, ImageFrame::Clip};
    }
    void runOverTheList()
    {
        QFETCH(Pictures, pictures);
        QFETCH(QList<int>, modes);
        open(pictures);
        const QStringList order = m->File1->names();
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(order[i], pictures[i].first);
        const long startUp = m->Image1->Picture().Handle();
        m->mnuStartClick();
        for (int i = 0; i < order.size(); ++i) {
            QVERIFY(m->Timer2->Enabled());
            m->Timer2->fire();
            QCOMPARE(shownName(), order[i]);
            QCOMPARE(m->Image1->PictureSizeMode(), modes[i]);
        }
        if (order.isEmpty()) {
            m->Timer2->fire();
            QCOMPARE(m->Image1->Picture().Handle(), startUp);
        }
        // Stopped right after the last name, which stays; the lists stay locked until Stop.
        QVERIFY(!m->Timer2->Enabled());
        QVERIFY(listsDisabled());
        const long last = m->Image1->Picture().Handle();
        m->Timer2->fire();
        QCOMPARE(m->Image1->Picture().Handle(), last);
        QVERIFY(!m->Timer2->Enabled());
        m->mnuStopClick();
        QVERIFY(listsEnabled());
        QCOMPARE(m->Image1->Picture().Handle(), last);
    }

    void stopThenStartBeginsAgain()
    {
        open({{"a.bmp", {20, 20}}, {"b.bmp", {20, 20}}, {"c.bmp", {20, 20}}});
        m->mnuStartClick();
        m->Timer2->fire();
        m->Timer2->fire();
        QCOMPARE(shownName(), "b.bmp");
        m->mnuStopClick();
        QVERIFY(!m->Timer2->Enabled());
        QVERIFY(listsEnabled());
        QCOMPARE(shownName(), "b.bmp");
        m->mnuStartClick();
        m->Timer2->fire();
        QCOMPARE(shownName(), "a.bmp");
        // Start while running also begins again from the first name.
        m->Timer2->fire();
        m->mnuStartClick();
        m->Timer2->fire();
        QCOMPARE(shownName(), "a.bmp");
    }

    void eachTickReadsTheListAfresh()
    {
        open({{"a.bmp", {20, 20}},
              {"b.bmp", {20, 20}},
              {"c.bmp", {20, 20}},
              {"x.jpg", {20, 20}},
              {"y.jpg", {20, 20}},
              {"z.jpg", {20, 20}}});
        m->mnuStartClick();
        m->Timer2->fire();
        QCOMPARE(shownName(), "a.bmp");
        m->mnuJPGClick();
        m->Timer2->fire();
        QCOMPARE(shownName(), "y.jpg");
        // A filter that leaves no name at the show's position ends the run.
        m->mnuGifClick();
        m->Timer2->fire();
        QVERIFY(!m->Timer2->Enabled());
        QCOMPARE(shownName(), "y.jpg");
        QVERIFY(listsDisabled());
    }

    void unreadablePictureKeepsItsTurn()
    {
        open({{"a.bmp", {20, 20}}, {"c.bmp", {30, 30}}});
        octest::writeFile(m_folder + "/b.jpg", "this is no picture");
        m->File1->Refresh();
        octest::MessageBoxRecorder boxes;
        m->mnuStartClick();
        m->Timer2->fire();
        const long a = m->Image1->Picture().Handle();
        QCOMPARE(shownName(), "a.bmp");
        m->Timer2->fire(); // b.jpg: the frame keeps a.bmp, the run goes on
        QCOMPARE(m->Image1->Picture().Handle(), a);
        QVERIFY(m->Timer2->Enabled());
        m->Timer2->fire();
        QCOMPARE(shownName(), "c.bmp");
        QVERIFY(!m->Timer2->Enabled());
        QCOMPARE(boxes.calls().size(), 0);
    }

    void positionPastSixteenBits()
    {
        // 32,769 names: the show's position passes 32,767 and goes on.
        open({});
        const int n = 32769;
        for (int i = 0; i < n - 2; ++i)
            octest::writeFile(m_folder + QString("/p%1.bmp").arg(i, 5, 10, QChar('0')), {});
        octest::writePicture(m_folder + "/p32767.bmp", 10, 10, Qt::red);
        octest::writePicture(m_folder + "/p32768.bmp", 10, 10, Qt::blue);
        m->File1->Refresh();
        QCOMPARE(m->File1->ListCount(), n);
        m->mnuStartClick();
        m->ShowIndex = 32767;
        m->Timer2->fire();
        QCOMPARE(shownName(), "p32767.bmp");
        QVERIFY(m->Timer2->Enabled());
        m->Timer2->fire();
        QCOMPARE(shownName(), "p32768.bmp");
        QVERIFY(!m->Timer2->Enabled());
    }
};

QTEST_MAIN(TestMainPictureShow)
#include "tst_mainpictureshow.moc"
