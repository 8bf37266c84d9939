// SPDX-License-Identifier: GPL-3.0-or-later
// The message box as the user sees it: each line break of the text, a bare
// carriage return included, starts a new line, and the text shows as written.
#include "messagebox.h"
#include "program.h"
#include "testcase.h"
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleFactory>
#include <QTimer>
#include <QtTest>
#include <optional>

namespace {

/// A desktop style under which a box's text cannot be selected: its label
/// then draws the text itself instead of through a text document.
class UnselectableTextStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_MessageBox_TextInteractionFlags) return Qt::NoTextInteraction;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

/// What the open box showed: its label's text, how many line heights lie
/// between the top of its first line of ink and that of its last, its title.
struct Seen {
    QString text;
    int lineSteps = -1;
    QString title;
    int labelWidth = 0;
};

// The rows of the label's picture that hold ink, as runs: the top of each.
QList<int> inkRunTops(const QImage& img)
{
    QList<int> tops;
    bool inRun = false;
    const QRgb ground = img.pixel(0, 0);
    for (int y = 0; y < img.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < img.width() && !ink; ++x)
            ink = qAbs(qGray(img.pixel(x, y)) - qGray(ground)) > 100;
        if (ink && !inRun) tops.append(y);
        inRun = ink;
    }
    return tops;
}

/// Opens the real box through MsgBox; once it shows, looks at it and presses
/// `press` as the user would.
std::optional<Seen> showAndPress(const QString& text, int buttons,
                                 QMessageBox::StandardButton press, int* result)
{
    std::optional<Seen> seen;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        poll.stop();
        auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        Seen s;
        s.title = box->windowTitle();
        if (label) {
            s.text = label->text();
            s.labelWidth = label->sizeHint().width();
            const QList<int> tops = inkRunTops(label->grab().toImage());
            if (!tops.isEmpty())
                s.lineSteps =
                    qRound(double(tops.last() - tops.first()) / label->fontMetrics().lineSpacing());
        }
        seen = s;
        QTest::mouseClick(box->button(press), Qt::LeftButton);
    });
    poll.start();
    // Bounded: a box that never shows is answered by nobody, so close it.
    QTimer::singleShot(10000, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    *result = oc::MsgBox(text, buttons);
    return seen;
}

} // namespace

class TestMessageBox : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase()
    {
        oc::setProgramTitle("Ocellan");
        m_styleName = QApplication::style()->name();
        // The box sits over the active window, as it does in the programs.
        m_window.resize(400, 300);
        m_window.show();
        m_window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_window));
    }

    void lineBreaks_data()
    {
        QTest::addColumn<bool>("selectable");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("lineSteps");
        for (const bool selectable : {true, false}) {
            const char* style = selectable ? "selectable" : "unselectable";
            QTest::addRow("%s: three bare carriage returns", style)
                << selectable
                << "You're about to change the selected filenames...\r\r\rAre you sure about this ?"
                << "You're about to change the selected filenames...\n\n\nAre you sure about this ?"
                << 3;
            QTest::addRow("%s: one bare carriage return", style)
                << selectable << "File exists !\rCheck your input..."
                << "File exists !\nCheck your input..." << 1;
            QTest::addRow("%s: carriage return and line feed: one break", style)
                << selectable << "Tavrolin Ocellan\r\nVersion 1"
                << "Tavrolin Ocellan\nVersion 1" << 1;
            QTest::addRow("%s: line feed", style) << selectable << "First\nSecond"
                                                  << "First\nSecond" << 1;
            QTest::addRow("%s: one line", style)
                << selectable << "Could not find the requested file."
                << "Could not find the requested file." << 0;
        }
    }
    void lineBreaks()
    {
        QFETCH(bool, selectable);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(int, lineSteps);
        auto* style = selectable ? nullptr : new UnselectableTextStyle;
        if (style) QApplication::setStyle(style);
        const auto restore = qScopeGuard([this, style] {
            if (style) QApplication::setStyle(QStyleFactory::create(m_styleName));
        });
        int result = 0;
        const auto seen =
            showAndPress(text, oc::MbOkCancel | oc::MbQuestion, QMessageBox::Cancel, &result);
        QVERIFY2(seen, "no box showed");
        QCOMPARE(seen->text, shown);
        QCOMPARE(seen->lineSteps, lineSteps);
        QCOMPARE(seen->title, QString("Ocellan"));
        QCOMPARE(result, oc::IdCancel);
    }

    void textShownAsWritten()
    {
        // A file name is no markup: the box names the file as it is called.
        const QString text = "Delete <b>draft</b>.jpg ?";
        int result = 0;
        const auto seen = showAndPress(text, oc::MbOkOnly, QMessageBox::Ok, &result);
        QVERIFY2(seen, "no box showed");
        QCOMPARE(seen->text, text);
        QCOMPARE(seen->lineSteps, 0);
        // Drawn as markup, the tags would take no room.
        QFont font = QApplication::font("QMessageBox");
        QVERIFY(seen->labelWidth >= QFontMetrics(font).horizontalAdvance(text));
        QCOMPARE(result, oc::IdOk);
    }

  private:
    QWidget m_window;
    QString m_styleName;
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
