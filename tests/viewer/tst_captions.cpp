// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of every window of both programs shows whole in the place
// its window gives it, with the faces the package depends on and no other
// (the test runs under a font configuration holding those alone): no text
// runs past its control's edge or is cut at its start, at either density.
#include "controls.h"
#include "filelist.h"
#include "filerenamer.h"
#include "form1.h"
#include "form2.h"
#include "frmabout.h"
#include "frmbrowser.h"
#include "frmmedia.h"
#include "main.h"
#include "ocellanversion.h"
#include "program.h"
#include "services.h"
#include "testcase.h"
#include "testsupport.h"
#include "window.h"
#include "windowfixture.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

namespace {

/// The room a caption's text has inside its control, and the text as shown.
struct Caption {
    // The control's objectName, which tells a failure message where the caption stands.
    QString name;
    QString text;
    // Widths in pixels: the caption is cut when needed exceeds room.
    int room = 0;
    int needed = 0;
    // Heights in pixels, compared in the same way. A needed width or height left at 0 passes,
    // which is how a dimension is exempted.
    int heightRoom = 0;
    int heightNeeded = 0;
};

// Walks the window's child widgets at every depth and measures the text of labels, buttons, line
// edits and group boxes with each widget's own font. Hidden widgets, empty texts and other kinds
// of widget give no entry, so the result may be shorter than the list of controls.
QList<Caption> captionsOf(const QWidget* window)
{
    QList<Caption> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Names starting with qt_ belong to Qt's internal child widgets, not to controls the
        // window names itself.
        if (!w->isVisibleTo(window) || w->objectName().startsWith("qt_")) continue;
        const QFontMetrics fm(w->font());
        Caption c;
        c.name = w->objectName();
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // Rich text is skipped because plain font metrics would measure its tags as if they
            // were drawn.
            if (l->text().isEmpty() || l->textFormat() == Qt::RichText ||
                (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
                continue;
            c.text = l->text();
            const QRect r =
                l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
            // A negative indent counts as 0, or subtracting it would add room that is not there.
            const int indent = l->indent() > 0 ? l->indent() : 0;
            // Text touching a frame's border reads as cut: two pixels clear.
            const int clear = l->frameWidth() > 0 ? 2 : 0;
            // Both sides are kept clear: a framed label with contents 100 pixels wide and no
            // margin or indent has 100 - 0 - 2 * 2 = 96.
            c.room = r.width() - indent - 2 * clear;
            c.heightRoom = r.height();
            if (l->wordWrap()) {
                // Wrapped text breaks to fit the width, so only its height is tested. The
                // rectangle's 100000 is just a height too large to matter.
                c.needed = 0;
                c.heightNeeded =
                    fm.boundingRect(QRect(0, 0, c.room, 100000), Qt::TextWordWrap, c.text).height();
            } else {
                // The widest line decides the width. For the height, line breaks are counted and
                // one added: a text with one break needs two lines.
                for (const QString& line : c.text.split('\n'))
                    c.needed = std::max(c.needed, fm.horizontalAdvance(line));
                c.heightNeeded = fm.height() * int(c.text.count('\n') + 1);
            }
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (b->text().isEmpty()) continue;
            c.text = b->text();
            QString shown = c.text;
            // The ampersand marks the shortcut letter and is not drawn, so "&Start" is measured as
            // "Start".
            shown.remove('&');
            c.needed = fm.horizontalAdvance(shown);
            c.heightNeeded = fm.height();
            // These share their width with an indicator, so the style is asked for the part left
            // to the text.
            if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
                const bool check = qobject_cast<QCheckBox*>(b);
                QStyleOptionButton opt;
                opt.initFrom(b);
                opt.text = c.text;
                const QRect textRect = b->style()->subElementRect(
                    check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, b);
                c.room = textRect.width();
                c.heightRoom = b->height();
            } else {
                // Other buttons offer their width less the style's margin: 80 wide with a margin
                // of 6 leaves 74.
                const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
                c.room = b->width() - margin;
                c.heightRoom = b->height();
            }
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (e->text().isEmpty()) continue;
            c.text = e->text();
            QStyleOptionFrame opt;
            opt.initFrom(e);
            // A field without a frame gets a line width of 0, so that the style sets no room aside
            // for one.
            opt.lineWidth =
                e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
            const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
            // Qt keeps a line edit's text two pixels in from its contents.
            c.room = r.width() - 4;
            c.needed = fm.horizontalAdvance(c.text);
            c.heightRoom = r.height();
            c.heightNeeded = fm.height();
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (g->title().isEmpty()) continue;
            c.text = g->title();
            c.needed = fm.horizontalAdvance(c.text);
            c.room = g->width();
            // Only a group box title's width is tested; a needed height of 0 cannot exceed the
            // room.
            c.heightNeeded = 0;
        } else {
            continue;
        }
        out.append(c);
    }
    return out;
}

} // namespace

class TestCaptions : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    // Runs once, before any row: the folders and pictures made here are shared by all the tests
    // and only read by them.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QDir().mkpath(m_dir.path() + "/program/images");
        octest::writePicture(m_dir.path() + "/program/images/Lab.jpg", 64, 48, Qt::yellow);
        oc::setProgramFolder(m_dir.path() + "/program");
        // The About box with the texts the program gives it: its longest lines.
        oc::setProgramVersion(ocellanVersionInfo());
        // A folder of 17 pictures, as the renamer's counts show it.
        QDir().mkpath(m_dir.path() + "/photos");
        // Makes p1.jpg to p17.jpg. They are tiny because only their number matters.
        for (int i = 1; i <= 17; ++i)
            octest::writePicture(m_dir.path() + QString("/photos/p%1.jpg").arg(i), 4, 4);
    }
    void init() { m_windows.emplace(); }
    void cleanup()
    {
        m_windows.reset();
        TestCase::cleanup();
    }

    // Where the package's fonts are missing, fontconfig's choice would be
    // checked instead: the classic names must draw the package's faces.
    void classicNamesDrawThePackagesFaces_data()
    {
        QTest::addColumn<QString>("classic");
        QTest::newRow("MS Sans Serif") << "MS Sans Serif";
        QTest::newRow("MS Serif") << "MS Serif";
    }
    void classicNamesDrawThePackagesFaces()
    {
        QFETCH(QString, classic);
        const QString face = oc::classicFace(classic);
        // If the classic name came back unchanged, the comparisons below would show nothing about
        // a replacement.
        QVERIFY(face != classic);
        // Checked ahead of the drawing, so that a missing font is reported by name and not as a
        // puzzling mismatch.
        QVERIFY2(QFontDatabase::families().contains(face), qPrintable(face + " is not installed"));
        for (bool bold : {false, true}) {
            // QFontInfo gives the family really used, whereas QFont::family repeats the name that
            // was asked for.
            QCOMPARE(QFontInfo(oc::classicFont(classic, 8.25, bold)).family(), face);
            // The second way in: a font made directly from the classic name, without classicFont,
            // must end at the same face.
            QFont byName(classic);
            byName.setBold(bold);
            QCOMPARE(QFontInfo(byName).family(), face);
        }
    }

    void captionsShowWhole_data()
    {
        // Each name given here needs its own branch in captionsShowWhole, which turns it into a
        // window.
        QTest::addColumn<QString>("window");
        QTest::newRow("Main") << "Main";
        QTest::newRow("FileRenamer") << "FileRenamer";
        QTest::newRow("frmMedia") << "frmMedia";
        QTest::newRow("frmBrowser") << "frmBrowser";
        QTest::newRow("frmAbout") << "frmAbout";
        QTest::newRow("Form1") << "Form1";
        QTest::newRow("Form2") << "Form2";
    }
    void captionsShowWhole()
    {
        QFETCH(QString, window);
        octest::MessageBoxRecorder boxes;
        oc::Window* w = nullptr;
        // Form1 and Form2 are measured under one program title and the rest under the other, each
        // with its own start-up window.
        if (window == "Form1" || window == "Form2") {
            oc::setProgramTitle("Picturade");
            w = oc::Windows::startUp<Form1>();
            if (window == "Form2") {
                // The show with its file name on, as Start opens it.
                QVERIFY(QTest::qWaitForWindowExposed(w));
                // Ticked before the click, so that the show opens with its file name on.
                octest::control<oc::CheckBox>(w, "Check1")->setValue(1);
                QTest::mouseClick(octest::control<QPushButton>(w, "Command5"), Qt::LeftButton);
                // From here on the checks measure Form2; Form1 was only the way to it.
                w = oc::Windows::get<Form2>();
            }
        } else {
            oc::setProgramTitle("Ocellan");
            oc::Windows::startUp<Main>();
            if (window == "Main") w = oc::Windows::get<Main>();
            if (window == "FileRenamer") w = oc::Windows::get<FileRenamer>();
            if (window == "frmMedia") w = oc::Windows::get<frmMedia>();
            if (window == "frmBrowser") w = oc::Windows::get<frmBrowser>();
            if (window == "frmAbout") w = oc::Windows::get<frmAbout>();
            // get leaves a window hidden, so it has to be shown before its layout is measured.
            w->Show();
        }
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        if (window == "FileRenamer") {
            // The counts as a folder of 17 pictures gives them.
            auto* file1 = octest::control<oc::FileList>(w, "File1");
            file1->setPath(m_dir.path() + "/photos");
            // The click must wait for the full list, or the counts would be taken from fewer
            // pictures.
            QTRY_COMPARE(file1->ListCount(), 17);
            QTest::mouseClick(octest::control<QPushButton>(w, "Command1"), Qt::LeftButton);
            // Waits for the final text, since a caption measured before the count is in could be
            // shorter.
            QTRY_VERIFY(octest::control<QLabel>(w, "Label8")->text().contains("17"));
        }
        // Gathers every cut caption first, so that one run reports them all.
        QStringList cut;
        for (const Caption& c : captionsOf(w)) {
            // Text that fills its room exactly still passes: 74 needed in a room of 74 is whole.
            if (c.needed > c.room || c.heightNeeded > c.heightRoom)
                cut << QString("%1 \"%2\": needs %3 x %4, has %5 x %6")
                           .arg(c.name, c.text)
                           .arg(c.needed)
                           .arg(c.heightNeeded)
                           .arg(c.room)
                           .arg(c.heightRoom);
        }
        QVERIFY2(cut.isEmpty(), qPrintable("\n" + cut.join('\n')));
    }

  private:
    QTemporaryDir m_dir;
    std::optional<octest::WindowFixture> m_windows;
};

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
