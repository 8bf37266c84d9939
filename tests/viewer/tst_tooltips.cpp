// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats.h"
#include "mainfixture.h"
#include "rowgeometry.h"
#include "stripcontrols.h"
#include "testcase.h"
#include "windowfixture.h"
#include <QHelpEvent>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>
#include <optional>

// Names the viewer's lists cut at their edge are shown whole as a tip.
class TestTooltips : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void init();
    void cleanup();
    void fileListTipForACutName_data();
    void fileListTipForACutName();
    void stripRowTipHoldsTheRowsTexts_data();
    void stripRowTipHoldsTheRowsTexts();

  private:
    Main* start();
    std::optional<QTemporaryDir> m_dir;
    QString m_pictures;
    std::optional<octest::WindowFixture> m_windows;
};

namespace {

const QString kLong = "dunes-at-dawn-over-the-long-western-ridge.jpg";

// What a pointer resting at pos over w asks for, and the tip it gets ("" for none).
QString tipAt(QWidget* w, const QPoint& pos)
{
    // A tip hides after a moment: wait for it, so that the tip seen is this one's.
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000)) return "<tip stays>";
    QHelpEvent help(QEvent::ToolTip, pos, w->mapToGlobal(pos));
    QCoreApplication::sendEvent(w, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

void TestTooltips::init()
{
    m_dir.emplace();
    m_windows.emplace();
    m_pictures = m_dir->path() + "/pictures";
    QDir().mkpath(m_pictures);
    octest::writePicture(m_pictures + "/a.jpg", 20, 20);
    octest::writePicture(m_pictures + "/" + kLong, 30, 20);
}

void TestTooltips::cleanup()
{
    QToolTip::hideText();
    m_windows.reset();
    m_dir.reset();
    TestCase::cleanup();
}

Main* TestTooltips::start()
{
    Main* m = octest::openMain(m_dir->path() + "/program", m_pictures);
    if (!QTest::qWaitForWindowExposed(m)) qWarning("Main not exposed");
    return m;
}

void TestTooltips::fileListTipForACutName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tip");
    QTest::newRow("cut at the edge") << kLong << kLong;
    QTest::newRow("shown whole") << "a.jpg"
                                 << "";
}

void TestTooltips::fileListTipForACutName()
{
    QFETCH(QString, name);
    Main* m = start();
    const octest::MainControls c(m);
    QCOMPARE(c.File1->names(), (QStringList{"a.jpg", kLong}));
    const QRect item =
        c.File1->visualRect(c.File1->model()->index(int(c.File1->names().indexOf(name)), 0));
    QVERIFY(c.File1->fontMetrics().horizontalAdvance(kLong) > c.File1->viewport()->width());
    QTEST(tipAt(c.File1->viewport(), item.center()), "tip");
}

void TestTooltips::stripRowTipHoldsTheRowsTexts_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("first row") << 1;
    QTest::newRow("second row") << 2;
}

// The tip gives the row's caption, size and date, as the row prints them.
void TestTooltips::stripRowTipHoldsTheRowsTexts()
{
    QFETCH(int, row);
    Main* m = start();
    const octest::MainControls c(m);
    octest::choose(m, "mnuThumbs");
    QCOMPARE(c.tb->upperBound(), 2);
    const oc::ThumbEntry& e = c.tb->entry(row);
    const QString expected =
        e.ThumbCaption + "\n" + oc::FormatBytes(e.ThumbSize) + "\n" + oc::GeneralDate(e.ThumbDate);
    QCOMPARE(e.ThumbCaption, c.File1->List(row - 1));
    const oc::RowGeometry g{c.tb->ThumbWidth(), c.tb->ThumbHeight(), c.tb->ThumbBorder()};
    const QPoint inRow(octest::rowsPane(c.tb)->width() - 10, int(g.rowTop(row)) + 2);
    QCOMPARE(tipAt(octest::rowsPane(c.tb), inRow), expected);
    // Below the last row there is no row to tell of.
    QCOMPARE(tipAt(octest::rowsPane(c.tb), QPoint(10, int(g.rowTop(3)) + 5)), QString());
}

QTEST_MAIN(TestTooltips)
#include "tst_tooltips.moc"
