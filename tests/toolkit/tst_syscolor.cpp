// SPDX-License-Identifier: GPL-3.0-or-later
// System colours follow the palette; an explicit text colour that cannot be
// read on the system colour behind it gives way to the palette's text colour.
#include "dirlist.h"
#include "filelist.h"
#include "layouttable.h"
#include "syscolor.h"
#include "testcase.h"
#include "testsupport.h"
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QTest>

namespace {

// As dark desktop themes make it: light text on dark greys.
QPalette darkPalette()
{
    // setColor without a colour group sets the active, inactive and disabled groups alike, so the
    // colours hold whether or not a window has the focus.
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    // WindowText, Text and ButtonText are all light but differ slightly (ee, f0, fa), so a
    // comparison shows which role a colour was taken from. Making two of them equal would blunt
    // the rows below.
    p.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
    p.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
    p.setColor(QPalette::Button, QColor(0x3c, 0x3c, 0x3c));
    p.setColor(QPalette::ButtonText, QColor(0xfa, 0xfa, 0xfa));
    p.setColor(QPalette::Midlight, QColor(0x48, 0x48, 0x48));
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, QColor(0xff, 0xff, 0xff));
    return p;
}

} // namespace

// The palette belongs to the whole application, so a dark row changes it for whatever runs next.
// The class keeps the starting palette and puts it back after each row.
class TestSysColor : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    // The rows called light run under this starting palette and expect black to be readable on its
    // colours.
    void initTestCase() { m_light = QApplication::palette(); }
    // Qt Test calls this after every row, even one that failed and returned early, so a dark
    // palette never reaches the next row.
    void cleanup()
    {
        QApplication::setPalette(m_light);
        // This slot hides the base class's cleanup, which would not run unless called here.
        octest::TestCase::cleanup();
    }

    void contrastRatio_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        // Relative luminance is 1 for white and 0 for black, and 0.05 is added to each: 1.05 /
        // 0.05 = 21, the largest ratio there is. The next row swaps the two, as the order must not
        // matter.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("the same") << QColor(0x3c, 0x3c, 0x3c) << QColor(0x3c, 0x3c, 0x3c) << 1.0;
        // The grey's luminance is about 0.045, so the ratio is 0.095 / 0.05, or 1.90. This is the
        // pair a dark palette makes of black text on a button.
        QTest::newRow("black on a dark grey")
            << QColor(Qt::black) << QColor(0x3c, 0x3c, 0x3c) << 1.90;
        // Just under 4.5, the limit the built controls are held to further down.
        QTest::newRow("mid grey on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
        // Yellow has a luminance of about 0.928, nearly that of white: 1.05 / 0.978 gives 1.07.
        QTest::newRow("yellow on white") << QColor(Qt::yellow) << QColor(Qt::white) << 1.07;
    }
    void contrastRatio()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        // Rounded to two decimals so that the table can hold short figures: 1.9036 becomes 190 /
        // 100 = 1.90.
        QCOMPARE(std::round(oc::contrastRatio(a, b) * 100) / 100, ratio);
    }

    // Which text colour a control gets, under a light and a dark palette.
    void readableForeColor_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<uint>("fore");
        QTest::addColumn<uint>("back");
        QTest::addColumn<QColor>("shown");
        const QPalette d = darkPalette();
        // Red is in the lowest byte, so 0x0000FFFF is full red and green without blue, which is
        // yellow.
        const uint black = 0x00000000, yellow = 0x0000FFFF;
        QTest::newRow("light: black on the scroll-bar colour")
            << false << black << uint(oc::SysScrollBar) << QColor(Qt::black);
        QTest::newRow("light: black on the menu colour")
            << false << black << uint(oc::SysMenu) << QColor(Qt::black);
        QTest::newRow("light: black on the inactive border")
            << false << black << uint(oc::SysInactiveBorder) << QColor(Qt::black);
        // The replacement goes with the background: ButtonText on the scroll-bar colour and the
        // button face, WindowText on the menu colour and the inactive border.
        QTest::newRow("dark: black on the scroll-bar colour")
            << true << black << uint(oc::SysScrollBar) << d.color(QPalette::ButtonText);
        QTest::newRow("dark: black on the button face")
            << true << black << uint(oc::SysButtonFace) << d.color(QPalette::ButtonText);
        QTest::newRow("dark: black on the menu colour")
            << true << black << uint(oc::SysMenu) << d.color(QPalette::WindowText);
        QTest::newRow("dark: black on the inactive border")
            << true << black << uint(oc::SysInactiveBorder) << d.color(QPalette::WindowText);
        // Readable as given: kept.
        QTest::newRow("dark: yellow on the scroll-bar colour")
            << true << yellow << uint(oc::SysScrollBar) << QColor(Qt::yellow);
        // Two colours the window chose itself are its own affair.
        QTest::newRow("dark: black on black") << true << black << black << QColor(Qt::black);
        // The contrast is only 1.07, yet yellow is kept, because the background is an explicit
        // colour and not a system one.
        QTest::newRow("light: yellow on white")
            << false << yellow << uint(0x00FFFFFF) << QColor(Qt::yellow);
        // A system text colour follows the palette already.
        QTest::newRow("dark: window text on the menu colour")
            << true << uint(oc::SysWindowText) << uint(oc::SysMenu) << d.color(QPalette::Text);
    }
    void readableForeColor()
    {
        QFETCH(bool, dark);
        QFETCH(uint, fore);
        QFETCH(uint, back);
        QFETCH(QColor, shown);
        // Must come before the call below, which looks up system colours in the palette of that
        // moment.
        if (dark) QApplication::setPalette(darkPalette());
        // toQColor takes both plain colours and system colour codes, so either kind of result can
        // be compared with the colour shown.
        QCOMPARE(oc::toQColor(oc::readableForeColor(fore, back)), shown);
    }

    // Lists laid out black on the scroll-bar colour, and a label with no
    // background of its own: under a dark palette the lists' text turns
    // light and stays readable; the label keeps its yellow.
    void builtControlsStayReadable_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void builtControlsStayReadable()
    {
        QFETCH(bool, dark);
        // Set before the controls are built, so that they are given their colours under the dark
        // palette.
        if (dark) QApplication::setPalette(darkPalette());
        QWidget client;
        // Null until buildControls has run. oc::kind ties each pointer to its entry in the table,
        // and the checks below use them without a further test.
        oc::FileList* file = nullptr;
        oc::DirList* dir = nullptr;
        QLabel* label = nullptr;
        oc::buildControls(&client, {
                                       {"File1",
                                        oc::kind(file),
                                        nullptr,
                                        0,
                                        0,
                                        1500,
                                        1500,
                                        nullptr,
                                        {},
                                        oc::SysScrollBar,
                                        0x00000000},
                                       {"Dir1",
                                        oc::kind(dir),
                                        nullptr,
                                        1500,
                                        0,
                                        1500,
                                        1500,
                                        nullptr,
                                        {},
                                        oc::SysScrollBar,
                                        0x00000000},
                                       {"Label1",
                                        oc::kind(label),
                                        nullptr,
                                        0,
                                        1500,
                                        1500,
                                        300,
                                        "Path",
                                        {},
                                        oc::NoColor,
                                        0x0000FFFF},
                                   });
        // The casts give both lists one type, which the braced list needs.
        for (QWidget* list : {static_cast<QWidget*>(file), static_cast<QWidget*>(dir)}) {
            const QColor text = list->palette().color(QPalette::Text);
            const QColor behind = list->palette().color(QPalette::Base);
            // The background asked for is kept under both palettes; only the text colour may give
            // way.
            QCOMPARE(behind, oc::toQColor(oc::SysScrollBar));
            // 4.5 is the usual minimum contrast for normal text. The dark row asks only for that,
            // not for a certain colour, while the light row must keep exactly the black that was
            // asked for.
            if (dark)
                QVERIFY2(oc::contrastRatio(text, behind) >= 4.5, qPrintable(text.name()));
            else
                QCOMPARE(text, QColor(Qt::black));
        }
        // A label draws its text with WindowText, not Text. It was given NoColor as background, so
        // there is nothing to judge the yellow against and it stays in both rows.
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    }

  private:
    QPalette m_light;
};

// Creates the application object before any slot runs; initTestCase needs it to read the palette.
QTEST_MAIN(TestSysColor)
#include "tst_syscolor.moc"
