// SPDX-License-Identifier: GPL-3.0-or-later
#include "keptdrawing.h"
#include "testcase.h"
#include <QImage>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <csignal>
#include <sys/resource.h>

using oc::KeptDrawing;

namespace {
// Each row's picture of its own pattern, at the given device pixel ratio.
QImage rowPicture(int i, qreal ratio)
{
    QImage image(QSize(30, 20) * ratio, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y,
                                QColor((x * 7 + i * 13) % 256, (y * 11) % 256, (i * 6) % 256));
    image.setDevicePixelRatio(ratio);
    return image;
}

QImage render(const KeptDrawing& d, const QRect& area)
{
    QImage img(area.size(), QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.translate(-area.topLeft());
    d.paint(p, area);
    return img;
}
} // namespace

class TestKeptDrawing : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void laterStepsCoverEarlierOnes();
    void replaysOnlyStepsInTheArea();
    void stepAcrossBandsIsReplayedOnce();
    void clearForgetsEverything();
    void nothingAboveTheTopIsKept();
    void picturesMovedOutRepaintAsDrawn_data();
    void picturesMovedOutRepaintAsDrawn();
    void picturesTheFileRefusesStayInMemory_data();
    void picturesTheFileRefusesStayInMemory();
};

void TestKeptDrawing::laterStepsCoverEarlierOnes()
{
    KeptDrawing d;
    d.fillBox(QRect(0, 0, 20, 20), Qt::red);
    QImage blue(10, 10, QImage::Format_RGB888);
    blue.fill(Qt::blue);
    d.drawImage(QPoint(5, 5), blue);
    d.fillBox(QRect(8, 8, 2, 2), Qt::green);
    const QImage img = render(d, QRect(0, 0, 20, 20));
    QCOMPARE(img.pixelColor(1, 1), QColor(Qt::red));
    QCOMPARE(img.pixelColor(6, 6), QColor(Qt::blue));
    QCOMPARE(img.pixelColor(9, 9), QColor(Qt::green));
    QCOMPARE(img.pixelColor(16, 16), QColor(Qt::red));
}

void TestKeptDrawing::replaysOnlyStepsInTheArea()
{
    KeptDrawing d;
    for (int row = 0; row < 100000; ++row)
        d.fillBox(QRect(0, row * 70, 100, 70), Qt::white);
    QCOMPARE(d.stepCount(), 100000);
    QCOMPARE(d.bottom(), 7000000);
    // A view of three rows replays three or four boxes, wherever it is.
    QVERIFY(d.stepsIn(QRect(0, 0, 100, 174)) <= 3);
    QVERIFY(d.stepsIn(QRect(0, 3500010, 100, 174)) <= 4);
    QCOMPARE(d.stepsIn(QRect(0, 7000000, 100, 174)), 0);
    QCOMPARE(render(d, QRect(0, 6999900, 100, 100)).pixelColor(50, 99), QColor(Qt::white));
}

void TestKeptDrawing::stepAcrossBandsIsReplayedOnce()
{
    KeptDrawing d;
    d.fillBox(QRect(0, 0, 10, 2000), Qt::red);
    d.drawText(QPointF(0, 250), "across", QFont(), Qt::black);
    QCOMPARE(d.stepsIn(QRect(0, 0, 10, 2000)), 2);
    const auto texts = d.texts(QRect(0, 200, 400, 200));
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts[0].text, QString("across"));
    QCOMPARE(texts[0].topLeft, QPointF(0, 250));
}

void TestKeptDrawing::clearForgetsEverything()
{
    KeptDrawing d;
    d.fillBox(QRect(0, 0, 10, 10), Qt::red);
    d.clear();
    QCOMPARE(d.stepCount(), 0);
    QCOMPARE(d.bottom(), 0);
    QCOMPARE(render(d, QRect(0, 0, 10, 10)).pixelColor(5, 5), QColor(Qt::black));
}

void TestKeptDrawing::nothingAboveTheTopIsKept()
{
    KeptDrawing d;
    QVERIFY(d.fillBox(QRect(0, -100, 10, 50), Qt::red).isEmpty());
    QVERIFY(d.fillBox(QRect(0, 5, 0, 5), Qt::red).isEmpty());
    QVERIFY(!d.fillBox(QRect(0, -10, 10, 20), Qt::red).isEmpty());
    QCOMPARE(d.stepCount(), 1);
    QCOMPARE(render(d, QRect(0, 0, 10, 20)).pixelColor(5, 5), QColor(Qt::red));
}

void TestKeptDrawing::picturesMovedOutRepaintAsDrawn_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("aside");
    for (const bool aside : {true, false}) {
        const char* how = aside ? "written aside" : "written in the call";
        QTest::addRow("ratio 1, %s", how) << qreal(1) << 3 << 40 << aside;
        QTest::addRow("ratio 2, %s", how) << qreal(2) << 3 << 40 << aside;
        // Room for many: they go out several at a time.
        QTest::addRow("ratio 1, room for 32, %s", how) << qreal(1) << 32 << 300 << aside;
    }
}

void TestKeptDrawing::picturesMovedOutRepaintAsDrawn()
{
    // Rows of pictures, each of its own pattern, drawn into a drawing with
    // room for about three of them in memory and into one with room for all.
    QFETCH(qreal, ratio);
    QFETCH(int, held);
    QFETCH(int, count);
    QFETCH(bool, aside);
    KeptDrawing small, large;
    small.setWritesAside(aside);
    const int one = int(std::lround(30 * ratio)) * 3 * int(std::lround(20 * ratio)) + 64;
    small.setMemoryBudget(held * one);
    for (int i = 0; i < count; ++i) {
        const QImage image = rowPicture(i, ratio);
        for (KeptDrawing* d : {&small, &large}) {
            d->fillBox(QRect(0, i * 25, 60, 25), i % 2 ? Qt::white : Qt::gray);
            d->drawImage(QPoint(2, i * 25 + 2), image);
        }
        // Pictures on their way to the file are still held: one batch at a
        // time, an eighth of the budget.
        QVERIFY(small.bytesInMemory() <= small.memoryBudget() * 9 / 8 + 2 * one);
    }
    QCOMPARE(large.spilledCount(), 0);
    QVERIFY(small.spilledCount() >= count - held - 1);
    // Read back, in any order and again, they are what was drawn: the last
    // batch perhaps still on its way, then every one from the file.
    const int end = count * 25;
    QCOMPARE(render(small, QRect(0, 0, 60, end)), render(large, QRect(0, 0, 60, end)));
    small.finishWrites();
    for (const QRect& area : {QRect(0, 0, 60, end), QRect(0, end / 2, 60, 100), QRect(0, 0, 60, 60),
                              QRect(0, end - 300, 60, 300)})
        QCOMPARE(render(small, area), render(large, area));
    QCOMPARE(render(small, QRect(0, 0, 60, end)), render(large, QRect(0, 0, 60, end)));

    small.clear();
    QCOMPARE(small.spilledCount(), 0);
    QCOMPARE(small.bytesInMemory(), 0);
    QImage red(30, 20, QImage::Format_RGB888);
    red.fill(Qt::red);
    for (int i = 0; i < 40; ++i)
        small.drawImage(QPoint(0, i * 20), red);
    QVERIFY(small.spilledCount() > 0);
    QCOMPARE(render(small, QRect(0, 0, 30, 200)).pixelColor(5, 185), QColor(Qt::red));
}

void TestKeptDrawing::picturesTheFileRefusesStayInMemory_data()
{
    QTest::addColumn<bool>("aside");
    QTest::newRow("written aside") << true;
    QTest::newRow("written in the call") << false;
}

void TestKeptDrawing::picturesTheFileRefusesStayInMemory()
{
    QFETCH(bool, aside);
    // A file size limit makes the scratch file refuse what goes past it, as a
    // full disk would: the pictures must stay in memory, drawn as they were.
    rlimit saved{};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    tiny.rlim_cur = 1;
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &tiny) == 0);
    KeptDrawing small, large;
    small.setWritesAside(aside);
    const int one = 30 * 3 * 20 + 64;
    small.setMemoryBudget(3 * one);
    const int count = 40;
    for (int i = 0; i < count; ++i) {
        const QImage image = rowPicture(i, 1);
        for (KeptDrawing* d : {&small, &large})
            d->drawImage(QPoint(0, i * 20), image);
    }
    small.finishWrites();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    QCOMPARE(small.spilledCount(), 0);
    QCOMPARE(small.bytesInMemory(), large.bytesInMemory());
    QCOMPARE(render(small, QRect(0, 0, 30, count * 20)),
             render(large, QRect(0, 0, 30, count * 20)));
}

QTEST_MAIN(TestKeptDrawing)
#include "tst_keptdrawing.moc"
