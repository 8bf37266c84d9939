// SPDX-License-Identifier: GPL-3.0-or-later
#include "decodeahead.h"
#include "decodebudget.h"
#include "picture.h"
#include "testcase.h"
#include "testsupport.h"
#include "threadpriority.h"
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <memory>

using oc::DecodeAhead;
using Taken = DecodeAhead::Taken;

namespace {

// Runs DecodeAhead with small jobs whose calls can be counted, blocked or measured, then with real
// picture files. A test starts a list of paths with a job, the workers run the job ahead, and
// take() hands the pictures over on the test's own thread. Numbered paths let a job turn its path
// back into a place in the list, and a text inside each picture shows whose it is. The last tests
// use the process-wide decode budget, so they must leave it with nothing held.
QStringList numbered(int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(QString::number(i));
    return paths;
}

/// A picture that tells which path it was made for.
QImage pictureFor(const QString& path)
{
    // The pixels are never set, as only the text is compared.
    QImage image(1, 1, QImage::Format_RGB32);
    image.setText("path", path);
    return image;
}

} // namespace

// The workers that make the strip's pictures ahead of its rows.
class tst_decodeahead : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void picturesComeInTheListsOrderAndStayFewAhead_data();
    void picturesComeInTheListsOrderAndStayFewAhead();
    void pathsNeverAddedArePassedOver();
    void cancelStopsTheWork();
    void waitingYieldsToPendingEvents();
    void newStartDuringAWaitEndsIt();
    void noThreadsNoRun();
    void workersRunBelowTheInterface();
    void wholeSizeDecodesShareTheBudget_data();
    void wholeSizeDecodesShareTheBudget();
    void theFramesDecodeNeverWaitsForTheBudget();
};

void tst_decodeahead::picturesComeInTheListsOrderAndStayFewAhead_data()
{
    QTest::addColumn<int>("threads");
    QTest::newRow("one") << 1;
    QTest::newRow("two") << 2;
    QTest::newRow("eight") << 8;
}

void tst_decodeahead::picturesComeInTheListsOrderAndStayFewAhead()
{
    QFETCH(int, threads);
    DecodeAhead ahead;
    ahead.setThreadCount(threads);
    const int depth = ahead.depth();
    QCOMPARE(depth, 2 * threads);
    // These are atomic because the job runs on several workers at once. The -1 lets index 0 count
    // as progress.
    std::atomic<int> taken{0}, furthest{-1}, calls{0};
    const int count = 300;
    ahead.start(numbered(count), [&](const QString& path) {
        const int i = path.toInt();
        ++calls;
        int f = furthest;
        // Keeps the highest index seen. A failed exchange loads the current value into f, so if i
        // is 5 and another worker has just stored 6, the loop ends and the 6 stays.
        while (i > f && !furthest.compare_exchange_weak(f, i)) {
        }
        return pictureFor(path);
    });
    for (int i = 0; i < count; ++i) {
        QImage image;
        QCOMPARE(ahead.take(QString::number(i), &image), Taken::Done);
        QCOMPARE(image.text("path"), QString::number(i));
        // Never further ahead than the queue's depth (plus the row just taken).
        QVERIFY2(furthest <= taken + depth, qPrintable(QString("%1 %2").arg(furthest).arg(taken)));
        QVERIFY(ahead.pending() <= depth);
        // Counted only after the check, so the bound at row i is i + depth: with one thread and
        // row 0 just taken, jobs 1 and 2 may have begun but not 3.
        ++taken;
    }
    // Equal counts show that no path was made twice.
    QCOMPARE(calls.load(), count);
}

void tst_decodeahead::pathsNeverAddedArePassedOver()
{
    DecodeAhead ahead;
    ahead.setThreadCount(2);
    ahead.start({"a", "b", "c", "d"}, pictureFor);
    QImage image;
    QCOMPARE(ahead.take("a", &image), Taken::Done);
    // b's file was gone by its turn: the host goes on with c.
    QCOMPARE(ahead.take("c", &image), Taken::Done);
    QCOMPARE(image.text("path"), QString("c"));
    // Taking c dropped b for good. Neither this late request nor that for an unknown path may
    // disturb d, which is still to come.
    QCOMPARE(ahead.take("b", &image), Taken::NotExpected);
    QCOMPARE(ahead.take("elsewhere", &image), Taken::NotExpected);
    QCOMPARE(ahead.take("d", &image), Taken::Done);
    QCOMPARE(image.text("path"), QString("d"));
}

void tst_decodeahead::cancelStopsTheWork()
{
    // Lives outside the inner block because workers may still add to it until the destructor of
    // ahead has waited for them.
    std::atomic<int> calls{0};
    int depth = 0;
    {
        DecodeAhead ahead;
        ahead.setThreadCount(2);
        depth = ahead.depth();
        ahead.start(numbered(1000), [&](const QString& path) {
            ++calls;
            return pictureFor(path);
        });
        QImage image;
        QCOMPARE(ahead.take("0", &image), Taken::Done);
        ahead.cancel();
        QVERIFY(!ahead.isRunning());
        QCOMPARE(ahead.take("1", &image), Taken::NotExpected);
        // Leaving the scope waits for the pictures being made.
    }
    // With two threads the depth is 4, so at most 1 + 4 + 2 = 7 of the 1000 jobs may have run: the
    // picture taken, those ahead of it and one more for each worker.
    QVERIFY2(calls <= 1 + depth + 2, qPrintable(QString::number(calls)));
}

void tst_decodeahead::waitingYieldsToPendingEvents()
{
    // The picture can only be finished by a timer of the interface thread,
    // so take() returns only if it lets that timer run.
    auto gate = std::make_shared<QSemaphore>();
    DecodeAhead ahead;
    ahead.setThreadCount(1);
    // The job holds its own share of the semaphore, so the gate lasts as long as a worker may need
    // it.
    ahead.start({"slow"}, [gate](const QString& path) {
        gate->acquire();
        return pictureFor(path);
    });
    bool ticked = false;
    // Runs on this thread, and only while take() handles events. If take() merely blocked, the
    // gate would stay shut and the test would hang.
    QTimer::singleShot(20, &ahead, [&] {
        ticked = true;
        gate->release();
    });
    QImage image;
    QCOMPARE(ahead.take("slow", &image), Taken::Done);
    QVERIFY(ticked);
    QCOMPARE(image.text("path"), QString("slow"));
}

void tst_decodeahead::newStartDuringAWaitEndsIt()
{
    auto gate = std::make_shared<QSemaphore>();
    DecodeAhead ahead;
    ahead.setThreadCount(2);
    const auto job = [gate](const QString& path) {
        // Only this path waits, so one release is enough and the new list can be made freely.
        if (path == "slow") gate->acquire();
        return pictureFor(path);
    };
    ahead.start({"slow", "x"}, job);
    // Fires while take() waits for the slow picture. The gate opens only after start() has
    // returned, so start() must not wait for the old job that is still blocked.
    QTimer::singleShot(10, &ahead, [&] {
        ahead.start({"new"}, job);
        gate->release();
    });
    QImage image;
    // The path was expected when the wait began, so the answer is Cancelled and not NotExpected,
    // and the image is left null.
    QCOMPARE(ahead.take("slow", &image), Taken::Cancelled);
    QVERIFY(image.isNull());
    QCOMPARE(ahead.take("new", &image), Taken::Done);
    QCOMPARE(image.text("path"), QString("new"));
}

void tst_decodeahead::noThreadsNoRun()
{
    DecodeAhead ahead;
    ahead.setThreadCount(0);
    ahead.start({"a"}, pictureFor);
    QVERIFY(!ahead.isRunning());
    QImage image;
    // With nobody to make the picture, take() has to answer at once instead of waiting for it.
    QCOMPARE(ahead.take("a", &image), Taken::NotExpected);
}

// The interface thread keeps its priority; every worker gives way to it.
void tst_decodeahead::workersRunBelowTheInterface()
{
    const int own = oc::currentThreadPriority();
    DecodeAhead ahead;
    ahead.setThreadCount(3);
    // Both start beyond the value expected below, so a job has to have replaced them for the test
    // to pass.
    std::atomic<int> lowest{100}, highest{-100};
    ahead.start(numbered(30), [&](const QString& path) {
        const int p = oc::currentThreadPriority();
        lowest = std::min(lowest.load(), p);
        highest = std::max(highest.load(), p);
        return pictureFor(path);
    });
    QImage image;
    for (int i = 0; i < 30; ++i)
        QCOMPARE(ahead.take(QString::number(i), &image), Taken::Done);
    QCOMPARE(lowest.load(), 19);
    QCOMPARE(highest.load(), 19);
    // Starting and using the workers must not have changed the priority of the thread that takes
    // the pictures.
    QCOMPARE(oc::currentThreadPriority(), own);
}

void tst_decodeahead::wholeSizeDecodesShareTheBudget_data()
{
    // room: the budget in whole decodes of one picture; format: the files'.
    QTest::addColumn<double>("room");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("mostAtOnce"); // 0: nothing held at all
    // With room for 1.5 decodes a second one would need 2.0 and has to wait; with 2.5 two fit and
    // a third doesn't.
    QTest::newRow("one at a time") << 1.5 << "png" << 1;
    QTest::newRow("two at a time") << 2.5 << "png" << 2;
    // A JPEG can be decoded straight to a smaller size, so it takes nothing from the budget and
    // the peak stays 0.
    QTest::newRow("JPEG decodes reduced") << 1.5 << "jpg" << 0;
}

void tst_decodeahead::wholeSizeDecodesShareTheBudget()
{
    QFETCH(double, room);
    QFETCH(QString, format);
    QFETCH(int, mostAtOnce);
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < 12; ++i)
        paths.append(octest::writePicture(dir.filePath(QString("p%1.%2").arg(i).arg(format)), 800,
                                          600, Qt::blue));
    const qint64 one = oc::wholeDecodeBytes(800 * 600);
    oc::DecodeBudget& budget = oc::DecodeBudget::shared();
    // The budget is shared by the whole process, so its limit is put back for the tests that
    // follow.
    const qint64 before = budget.limit();
    budget.setLimit(qint64(room * double(one)));
    // Forgets the peak of earlier decodes, which would otherwise count in this row.
    budget.resetPeak();
    {
        DecodeAhead ahead;
        // Eight workers for twelve files are far more than the budget admits, so it is the budget
        // and not the thread count that limits the decodes.
        ahead.setThreadCount(8);
        ahead.start(paths, [](const QString& path) {
            return oc::LoadPicture(path, QSize(70, 60), Qt::IgnoreAspectRatio).image();
        });
        for (const QString& path : paths) {
            QImage image;
            QCOMPARE(ahead.take(path, &image), Taken::Done);
            QVERIFY(!image.isNull());
        }
    }
    // Read after the block above has ended and its workers are done, so no decode can still raise
    // the peak or hold a share.
    const qint64 peak = budget.peak();
    budget.setLimit(before);
    QCOMPARE(budget.held(), 0);
    if (mostAtOnce == 0) {
        QCOMPARE(peak, 0);
    } else {
        // The lower bound shows that the decodes did go through the budget; without it, a loader
        // that never asked for room would pass.
        QVERIFY2(peak >= one, qPrintable(QString::number(peak)));
        QVERIFY2(peak <= mostAtOnce * one, qPrintable(QString::number(peak)));
    }
}

// With the whole budget taken, a worker's whole-size decode waits for room,
// while the same decode on the interface thread (the frame's) goes ahead.
void tst_decodeahead::theFramesDecodeNeverWaitsForTheBudget()
{
    QTemporaryDir dir;
    const QString path = octest::writePicture(dir.filePath("big.png"), 800, 600, Qt::green);
    oc::DecodeBudget& budget = oc::DecodeBudget::shared();
    budget.acquire(budget.limit());
    // Nothing could release the budget during this call, so a decode that waited here would never
    // return. The size is that of the file, not the 100 by 100 asked for.
    QCOMPARE(oc::LoadPicture(path, QSize(100, 100)).pixelSize(), QSize(800, 600));

    DecodeAhead ahead;
    ahead.setThreadCount(1);
    ahead.start({path}, [](const QString& p) { return oc::LoadPicture(p, QSize(70, 60)).image(); });
    // Stays -1 if the timer never runs, which the check for 0 below would catch.
    int madeWhileHeld = -1;
    QTimer::singleShot(100, &ahead, [&] {
        // Read before the release: 0 means that the worker had no picture ready while the budget
        // was full.
        madeWhileHeld = ahead.pending();
        budget.release(budget.limit());
    });
    QImage image;
    QCOMPARE(ahead.take(path, &image), Taken::Done);
    QCOMPARE(madeWhileHeld, 0);
    QVERIFY(!image.isNull());
    // Both the share taken by hand and that of the worker's decode have been given back.
    QCOMPARE(budget.held(), 0);
}

QTEST_GUILESS_MAIN(tst_decodeahead)
#include "tst_decodeahead.moc"
