// SPDX-License-Identifier: GPL-3.0-or-later
// Printing a window: what it shows reaches the page, at its screen size or
// reduced to fit; no printer, or a printer that fails, shows nothing.
#include "pdfprobe.h"
#include "printform.h"
#include "services.h"
#include "testcase.h"
#include <QApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

using namespace oc;

namespace {
// Two halves of distinct colours, the right one a child widget.
struct TwoColours : QWidget {
    // The right half is a child widget, so a print that drew only the window itself and not its
    // children would show one colour throughout.
    TwoColours()
    {
        resize(240, 160);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(255, 0, 255));
        setPalette(p);
        auto* right = new QWidget(this);
        right->setGeometry(120, 0, 120, 160);
        right->setAutoFillBackground(true);
        p.setColor(QPalette::Window, QColor(0, 255, 255));
        right->setPalette(p);
    }
};

// Each channel may be off by up to 23, so a slight colour shift on the way into the PDF and back
// does not fail the test, while the two halves remain far apart.
bool near(QRgb a, QColor b)
{
    return qAbs(qRed(a) - b.red()) < 24 && qAbs(qGreen(a) - b.green()) < 24 &&
           qAbs(qBlue(a) - b.blue()) < 24;
}
} // namespace

class TestPrintForm : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void target_data()
    {
        QTest::addColumn<QSizeF>("shown");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QSizeF>("printable");
        QTest::addColumn<QRectF>("expected");
        // 96 screen pixels are one inch on paper.
        QTest::newRow("fits: screen size")
            << QSizeF(192, 96) << 600 << QSizeF(4800, 6000) << QRectF(0, 0, 1200, 600);
        // 768 / 96 * 600 = 4800 and 960 / 96 * 600 = 6000: the limit itself still counts as
        // fitting, with no reduction.
        QTest::newRow("exactly the page")
            << QSizeF(768, 960) << 600 << QSizeF(4800, 6000) << QRectF(0, 0, 4800, 6000);
        // Unreduced this would be 9600 x 3000 dots. The width has to halve to 4800, and the height
        // halves with it to 1500, which keeps the proportions.
        QTest::newRow("too wide: reduced")
            << QSizeF(1536, 480) << 600 << QSizeF(4800, 6000) << QRectF(0, 0, 4800, 1500);
        // At 300 dpi the window would take 300 x 6000 dots; here the height sets the factor of one
        // half, giving 150 x 3000.
        QTest::newRow("too high: reduced")
            << QSizeF(96, 1920) << 300 << QSizeF(2400, 3000) << QRectF(0, 0, 150, 3000);
    }
    void target()
    {
        QFETCH(QSizeF, shown);
        QFETCH(int, dpi);
        QFETCH(QSizeF, printable);
        QFETCH(QRectF, expected);
        QCOMPARE(printTarget(shown, dpi, printable), expected);
    }

    void pdfPageHoldsTheWindowsImage()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("page.pdf");
        // The path is captured by value because the function is stored in the global services and
        // must not depend on this test's locals.
        oc::services().printer = [pdf] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return p;
        };
        TwoColours w;
        w.show();
        QVERIFY(PrintForm(&w));

        QCOMPARE(octest::pdfPageCount(pdf), 1);
        const QList<QImage> images = octest::pdfImages(pdf);
        QCOMPARE(images.size(), 1);
        const QImage& img = images.first();
        // The page holds the window's own pixels: enlarging to paper size is left to the placement
        // of the image, not done by resampling it.
        QCOMPARE(img.size(), w.grab().size());
        // Samples at a quarter and three quarters of the width, x = 60 and 180 for a 240 pixel
        // wide image, stay well clear of the colour border at 120.
        QVERIFY(near(img.pixel(img.width() / 4, img.height() / 2), QColor(255, 0, 255)));
        QVERIFY(near(img.pixel(img.width() * 3 / 4, img.height() / 2), QColor(0, 255, 255)));
    }

    void failuresShowNothing_data()
    {
        QTest::addColumn<bool>("systemPrinter");
        QTest::newRow("no printer") << true;
        QTest::newRow("printer that fails") << false;
    }
    void failuresShowNothing()
    {
        QFETCH(bool, systemPrinter);
        QTemporaryDir dir;
        if (systemPrinter) {
            // No replacement is installed in this row, so a real default printer would receive the
            // page; the row runs only where there is none.
            if (!QPrinterInfo::defaultPrinter().isNull())
                QSKIP("this machine has a default printer");
        } else {
            // The parent folder is never created, so the output file cannot be opened and painting
            // cannot begin.
            const QString pdf = dir.filePath("no such folder/page.pdf");
            oc::services().printer = [pdf] {
                auto p = std::make_unique<QPrinter>();
                p->setOutputFormat(QPrinter::PdfFormat);
                p->setOutputFileName(pdf);
                return p;
            };
            // Qt Test also fails the function if this warning does not arrive, which proves the
            // failure came from starting the painter.
            QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        }
        TwoColours w;
        w.show();
        // Counted after the window is shown, so a difference later can only be a window left
        // behind by the print attempt.
        const auto before = QApplication::topLevelWidgets().size();
        QVERIFY(!PrintForm(&w));
        QCOMPARE(QApplication::topLevelWidgets().size(), before);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(QDir(dir.path()).isEmpty());
    }
};

QTEST_MAIN(TestPrintForm)
#include "tst_printform.moc"
