// SPDX-License-Identifier: GPL-3.0-or-later
#include "decodeahead.h"
#include "testcase.h"
#include <QSemaphore>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <memory>

using oc::DecodeAhead;
using Taken = DecodeAhead::Taken;

namespace {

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
    QCOMPARE(depth, 4 * threads);
    std::atomic<int> taken{0}, furthest{-1}, calls{0};
    const int count = 300;
    ahead.start(numbered(count), [&](const QString& path) {
        const int i = path.toInt();
        ++calls;
        int f = furthest;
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
        ++taken;
    }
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
    QCOMPARE(ahead.take("b", &image), Taken::NotExpected);
    QCOMPARE(ahead.take("elsewhere", &image), Taken::NotExpected);
    QCOMPARE(ahead.take("d", &image), Taken::Done);
    QCOMPARE(image.text("path"), QString("d"));
}

void tst_decodeahead::cancelStopsTheWork()
{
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
    QVERIFY2(calls <= 1 + depth + 2, qPrintable(QString::number(calls)));
}

void tst_decodeahead::waitingYieldsToPendingEvents()
{
    // The picture can only be finished by a timer of the interface thread,
    // so take() returns only if it lets that timer run.
    auto gate = std::make_shared<QSemaphore>();
    DecodeAhead ahead;
    ahead.setThreadCount(1);
    ahead.start({"slow"}, [gate](const QString& path) {
        gate->acquire();
        return pictureFor(path);
    });
    bool ticked = false;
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
        if (path == "slow") gate->acquire();
        return pictureFor(path);
    };
    ahead.start({"slow", "x"}, job);
    QTimer::singleShot(10, &ahead, [&] {
        ahead.start({"new"}, job);
        gate->release();
    });
    QImage image;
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
    QCOMPARE(ahead.take("a", &image), Taken::NotExpected);
}

QTEST_GUILESS_MAIN(tst_decodeahead)
#include "tst_decodeahead.moc"
