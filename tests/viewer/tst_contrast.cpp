// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of every window of both programs reads on what is drawn behind
// it under dark palettes: measured on the window's grabbed pixels, against
// the same window grabbed once more with every text drawn in its
// background's colour. Under the light palette the layouts' own colours stay
// exactly as they are.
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
#include "syscolor.h"
#include "testcase.h"
#include "testsupport.h"
#include "window.h"
#include "windowfixture.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>
#include <cmath>
#include <optional>

namespace {

// A dark palette as Fusion's users set it: light text on dark greys.
QPalette fusionDark()
{
    // The two-colour constructor takes the button and window colours and works out the remaining
    // roles from them, so a role not set below, such as Light or Mid, still has a dark shade.
    QPalette p(QColor(0x35, 0x35, 0x35), QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    p.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
    p.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::ToolTipBase, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::ToolTipText, QColor(0xee, 0xee, 0xee));
    // These three must come after the calls without a group: setColor(role, colour) writes all
    // groups at once and would overwrite the disabled greys.
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x7f, 0x7f, 0x7f));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x7f, 0x7f, 0x7f));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x7f, 0x7f, 0x7f));
    return p;
}

// A colour scheme file of the desktop's Qt configuration tool: three lines
// of colours in the order of the palette's roles.
QPalette schemeFile(const QString& path)
{
    // An INI value with unquoted commas is read back as a string list, which gives one entry per
    // role. A missing key gives an empty list, and that group keeps the default palette's colours.
    QSettings scheme(path, QSettings::IniFormat);
    QPalette p;
    const std::pair<const char*, QPalette::ColorGroup> groups[] = {
        {"ColorScheme/active_colors", QPalette::Active},
        {"ColorScheme/inactive_colors", QPalette::Inactive},
        {"ColorScheme/disabled_colors", QPalette::Disabled}};
    for (const auto& [key, group] : groups) {
        const QStringList colors = scheme.value(key).toStringList();
        // The entry's position is the role's number, so the list may be shorter or longer than the
        // enum: extra entries are ignored and missing ones leave the default. NoRole sits inside
        // the enum, so its entry is stepped over but still uses up its position; dropping it
        // instead would shift each later role by one.
        for (int role = 0; role < colors.size() && role < QPalette::NColorRoles; ++role)
            if (role != QPalette::NoRole)
                p.setColor(group, QPalette::ColorRole(role), QColor(colors[role].trimmed()));
    }
    return p;
}

// Chooses the controls that get measured. The kinds here must match those in removeTexts: a kind
// known only here would look the same in both grabs and be reported as having no visible text, and
// one known only there would never be measured.
bool showsText(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w)) return !l->text().isEmpty();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return !b->text().isEmpty();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return !g->title().isEmpty();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->text().isEmpty();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return !c->currentText().isEmpty();
    if (auto* t = qobject_cast<const QTextBrowser*>(w)) return !t->document()->isEmpty();
    // Rows are counted below the view's root index, since a view may show only a branch of its
    // model.
    if (auto* v = qobject_cast<const QAbstractItemView*>(w))
        return v->model() && v->model()->rowCount(v->rootIndex()) > 0;
    if (qobject_cast<const QMenuBar*>(w)) return true;
    return false;
}

// The window as it is without its texts: each control's text taken away,
// and nothing else (a check box's box, a list's icons and selection stay).
void removeTexts(QWidget* window)
{
    QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // Setting a text on a label drops its pixmap. Without this check a picture would
            // vanish from the second grab and its pixels would count as text.
            if (l->pixmap().isNull()) l->setText(QString());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            b->setText(QString());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            g->setTitle(QString());
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(QString());
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // Each item is blanked in place, not removed, so the count and the current index stay
            // as they were.
            for (int i = 0; i < c->count(); ++i)
                c->setItemText(i, QString());
        } else if (auto* t = qobject_cast<QTextBrowser*>(w)) {
            t->clear();
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
            // Only the display text of column 0 is blanked. The rows stay, so whatever is drawn
            // for a row besides its text is the same in both grabs. A view without a model is
            // passed over.
            QAbstractItemModel* m = v->model();
            for (int row = 0; m && row < m->rowCount(v->rootIndex()); ++row)
                m->setData(m->index(row, 0, v->rootIndex()), QString(), Qt::DisplayRole);
        } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            // The titles belong to the menu bar's actions, not to the bar itself.
            for (QAction* a : bar->actions())
                a->setText(QString());
        }
    }
}

/// What the walk found for one control and one background behind its text.
QString nameOf(const QWidget* w)
{
    // A control without an object name appears in the failure list under its class name.
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// One group of text pixels in one control. The count covers the whole group, while the colours and
// the ratio are those of its strongest pixel; the ratio starts at 0 so that the first pixel can
// take the place.
struct Reading {
    QString control;
    QColor back;
    QColor text;
    double ratio = 0;
    int pixels = 0;
};

} // namespace

// Both tests run once per data row, on a program folder built once for all of them. Each sets the
// style and palette before openWindow, so that the window is created under them, and cleanup puts
// back what initTestCase found.
class TestContrast : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Kept by name, not by pointer: QApplication owns its style and deletes it when another is
        // set. Style and palette are noted here, before a test changes either.
        m_style = QApplication::style()->name();
        m_light = QApplication::palette();
        QDir().mkpath(m_dir.path() + "/program/images");
        octest::writePicture(m_dir.path() + "/program/images/Lab.jpg", 64, 48, Qt::yellow);
        QVERIFY(QFile::copy(OC_HELP_PAGE, m_dir.path() + "/program/Help.htm"));
        for (const char* name : {"a.jpg", "b.jpg", "c.png"})
            octest::writePicture(m_dir.path() + "/program/" + name, 8, 8);
        QDir().mkpath(m_dir.path() + "/program/sub");
        oc::setProgramFolder(m_dir.path() + "/program");
        // The About box's texts, as the program gives them.
        oc::setProgramVersion(ocellanVersionInfo());
    }
    void init()
    {
        // A drive with a name: "/" alone is one thin stroke.
        oc::services().volumes = [] { return QList<oc::Volume>{{"/", "System"}}; };
        m_windows.emplace();
    }
    void cleanup()
    {
        // The window fixture goes first, before the style and palette are switched back.
        m_windows.reset();
        QApplication::setStyle(QStyleFactory::create(m_style));
        QApplication::setPalette(m_light);
        TestCase::cleanup();
    }

    void everyTextReads_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QString>("window");
        // Two palettes by seven windows make 14 rows, tagged like "Fusion dark, Main". The tag is
        // also the start of the picture names when grabs are saved.
        for (const char* palette : {"Fusion dark", "darker scheme"})
            for (const char* window :
                 {"Main", "FileRenamer", "frmMedia", "frmBrowser", "frmAbout", "Form1", "Form2"})
                QTest::addRow("%s, %s", palette, window) << palette << window;
    }
    void everyTextReads()
    {
        QFETCH(QString, palette);
        QFETCH(QString, window);
        // The style is set before the palette, because switching styles may reset the
        // application's palette.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        if (palette == "Fusion dark") {
            QApplication::setPalette(fusionDark());
        } else if (palette == "darker scheme") {
            const QString path = "/usr/share/qt6ct/colors/darker.conf";
            // Checked first because QSettings reads a missing file as an empty one: schemeFile
            // would then return the default palette, and the row would measure the wrong colours.
            QVERIFY2(QFile::exists(path), "the set-up installs qt6ct and its colour schemes");
            QApplication::setPalette(schemeFile(path));
        } else {
            QApplication::setPalette(QApplication::style()->standardPalette());
        }
        QWidget* w = openWindow(window);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));

        // No blinking cursor, in one grab and not the other.
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        // Collected before removeTexts runs, since showsText would turn down the emptied controls
        // afterwards. Left out are disabled controls, Qt's own inner widgets (named "qt_...") and
        // controls of which no part is visible.
        QList<QWidget*> texts;
        for (QWidget* c : w->findChildren<QWidget*>())
            if (c->isVisibleTo(w) && c->isEnabled() && !c->objectName().startsWith("qt_") &&
                showsText(c) && !c->visibleRegion().isEmpty())
                texts.append(c);
        // With nothing collected, the loop below would pass without measuring anything.
        QVERIFY(!texts.isEmpty());
        // Both grabs get the same opaque format, so equal pixels compare equal as plain numbers.
        const QImage with = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        removeTexts(w);
        const QImage without = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Pixels are compared at the same coordinates, so emptying the texts must not have resized
        // the window.
        QCOMPARE(without.size(), with.size());
        // The variable names a folder that must already exist: saving does not create it, and a
        // failed save goes unnoticed.
        if (qEnvironmentVariableIsSet("OC_CONTRAST_DUMP")) {
            with.save(qEnvironmentVariable("OC_CONTRAST_DUMP") + "/" + QTest::currentDataTag() +
                      "-with.png");
            without.save(qEnvironmentVariable("OC_CONTRAST_DUMP") + "/" + QTest::currentDataTag() +
                         "-without.png");
        }
        // Widget positions are in logical pixels, the grab in device pixels. At a ratio of 2, a
        // control at (10, 20) of size 50 by 12 covers 100 by 24 pixels from (20, 40).
        const qreal dpr = with.devicePixelRatio();

        QStringList unreadable;
        for (const QWidget* c : texts) {
            // Clipped to the image, so that no pixel outside it is read. A group box's rectangle
            // also covers the controls inside it, so their text is counted under its name as well.
            const QRect r = QRect(QPointF(c->mapTo(w, QPoint(0, 0)) * dpr).toPoint(),
                                  (QSizeF(c->size()) * dpr).toSize()) &
                            with.rect();
            // Text pixels grouped by the background behind them and by the
            // text colour they blend towards (an antialiased pixel lies
            // between its background and its text colour), each group with
            // its strongest pixel: the edges of a stroke are paler than its
            // middle, and a link is judged apart from the text around it.
            QHash<QString, Reading> groups;
            int textPixels = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QRgb a = with.pixel(x, y), b = without.pixel(x, y);
                    if (a == b) continue;
                    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b),
                              db = qBlue(a) - qBlue(b);
                    // Distance between the two colours in RGB space, from 0 to about 441 (black to
                    // white). For greys, a difference of 23 per channel gives 39.8 and is skipped;
                    // 24 gives 41.6 and counts.
                    const double length = std::sqrt(double(dr * dr + dg * dg + db * db));
                    // Too faint to say which way it leans, or to be seen.
                    if (length < 40) continue;
                    ++textPixels;
                    // Dividing by the length leaves only the direction, rounded to steps from -4
                    // to 4. #eeeeee on #353535 differs by 185 per channel, length 320, so each
                    // step is 2; a half-blended edge pixel gets 2 2 2 too. The link colour #2a82da
                    // on #2a2a2a gives 0 2 4 and so a group of its own.
                    const auto step = [length](int d) { return int(std::lround(d / length * 4)); };
                    const QString key = QString("%1 %2 %3 %4")
                                            .arg(b, 0, 16)
                                            .arg(step(dr))
                                            .arg(step(dg))
                                            .arg(step(db));
                    Reading& reading = groups[key];
                    const double ratio = oc::contrastRatio(QColor(a), QColor(b));
                    ++reading.pixels;
                    if (ratio > reading.ratio) {
                        reading.ratio = ratio;
                        reading.text = QColor(a);
                        reading.back = QColor(b);
                    }
                }
            // Text in the same colour as its background leaves the two grabs alike, so there are
            // no groups to judge; this check is what reports it.
            if (textPixels < 6) {
                unreadable
                    << QString("%1: no text stands out from what is behind it").arg(nameOf(c));
                continue;
            }
            for (const Reading& reading : std::as_const(groups)) {
                // A few pixels are where glyphs or a glyph and an edge meet,
                // not a text of their own.
                if (reading.pixels < std::max(8, textPixels / 20)) continue;
                // Only the group's strongest pixel is judged: 4.5 passes, anything below is
                // listed.
                if (reading.ratio < 4.5)
                    unreadable << QString("%1: %2 on %3, %4 : 1 (%5 of %6 pixels)")
                                      .arg(nameOf(c), reading.text.name(), reading.back.name())
                                      .arg(reading.ratio, 0, 'f', 2)
                                      .arg(reading.pixels)
                                      .arg(textPixels);
            }
        }
        // Failures are gathered over all controls first, so one run names each of them.
        QVERIFY2(unreadable.isEmpty(), qPrintable("\n" + unreadable.join('\n')));
    }

    // Under the light palette, the colours the layouts give are kept exactly.
    void lightPaletteKeepsTheLayoutsColours_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<uint>("color");
        // These values are in blue-green-red order with red in the low byte, so 0x00FFFF is yellow
        // here and not cyan. oc::toQColor converts them for the comparison.
        const uint black = 0x000000, white = 0xFFFFFF, yellow = 0x00FFFF;
        // Held as int because a test row checks that each value has its column's exact type, and
        // the role column is int.
        const int windowText = QPalette::WindowText, window = QPalette::Window,
                  base = QPalette::Base, text = QPalette::Text;
        QTest::newRow("Tessarel's frame title") << "FileRenamer"
                                                << "Frame1" << windowText << black;
        QTest::newRow("Tessarel's white label") << "FileRenamer"
                                                << "Label3" << window << white;
        QTest::newRow("Tessarel's drive box") << "FileRenamer"
                                              << "Drive1" << base << white;
        QTest::newRow("Tessarel's pattern label") << "FileRenamer"
                                                  << "Label2" << windowText << black;
        QTest::newRow("Tessarel's folders") << "FileRenamer"
                                            << "Dir1" << text << black;
        QTest::newRow("About's notice") << "frmAbout"
                                        << "lblCopyright" << windowText << black;
        // The u suffix is needed: without it the literal is an int and does not fit the uint
        // column.
        QTest::newRow("About's picture box") << "frmAbout"
                                             << "picIcon" << window << 0xC0C0C0u;
        QTest::newRow("Main's files") << "Main"
                                      << "File1" << text << black;
        QTest::newRow("the media window's folders") << "frmMedia"
                                                    << "Dir1" << text << black;
        QTest::newRow("the show's path") << "Form2"
                                         << "Label1" << windowText << yellow;
    }
    void lightPaletteKeepsTheLayoutsColours()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(uint, color);
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setPalette(QApplication::style()->standardPalette());
        QWidget* w = openWindow(window);
        QVERIFY(w);
        const QWidget* c = octest::control(w, qPrintable(control));
        // Reads the control's palette, not its pixels, so the window need not be exposed first,
        // and the match has to be exact.
        QCOMPARE(c->palette().color(QPalette::ColorRole(role)), oc::toQColor(color));
    }

  private:
    // Starts the program that the window belongs to, then returns the window opened in it. The
    // style and palette must already be set by the caller.
    QWidget* openWindow(const QString& window)
    {
        octest::MessageBoxRecorder boxes;
        // Stays null for a name that no branch below handles, so a window added to the data rows
        // needs a branch here too.
        oc::Window* w = nullptr;
        if (window == "Form1" || window == "Form2") {
            oc::setProgramTitle("Picturade");
            w = oc::Windows::startUp<Form1>();
            // Form2 is reached through Form1: Check1 is set, then Command5 clicked, and only then
            // is Form2 fetched.
            if (window == "Form2") {
                octest::control<oc::CheckBox>(w, "Check1")->setValue(1);
                QTest::mouseClick(octest::control<QPushButton>(w, "Command5"), Qt::LeftButton);
                w = oc::Windows::get<Form2>();
            }
            return w;
        }
        oc::setProgramTitle("Ocellan");
        Main* main = oc::Windows::startUp<Main>();
        // Returns early, without the Show() that the other windows of this program get below,
        // because the menu entry has done the opening.
        if (window == "frmBrowser") {
            // Help as its menu entry opens it, on its page.
            main->findChild<QAction*>("mnuCredits")->trigger();
            return oc::Windows::get<frmBrowser>();
        }
        if (window == "Main") w = main;
        if (window == "FileRenamer") w = oc::Windows::get<FileRenamer>();
        if (window == "frmMedia") w = oc::Windows::get<frmMedia>();
        if (window == "frmBrowser") w = oc::Windows::get<frmBrowser>();
        if (window == "frmAbout") w = oc::Windows::get<frmAbout>();
        w->Show();
        return w;
    }

    QTemporaryDir m_dir;
    QString m_style;
    QPalette m_light;
    // Optional, so that each data row gets a new fixture. Being declared last, it is also
    // destroyed before the folder in m_dir is removed.
    std::optional<octest::WindowFixture> m_windows;
};

// The moc file is included after this because the Q_OBJECT class is defined in a source file, not
// a header; without it the class's meta-object code would be missing at link time.
QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
