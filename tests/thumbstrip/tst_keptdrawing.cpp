// SPDX-License-Identifier: GPL-3.0-or-later
#include "keptdrawing.h"
#include "testcase.h"
#include <QImage>
#include <QPainter>
#include <QTest>

using oc::KeptDrawing;

namespace {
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

QTEST_MAIN(TestKeptDrawing)
#include "tst_keptdrawing.moc"
