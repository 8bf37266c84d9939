// SPDX-License-Identifier: GPL-3.0-or-later
// What a program settles before its first window: whether there is a display
// to open it on, and which folder is its program folder.
#include "commandline.h"
#include "program.h"
#include "testcase.h"
#include "testsupport.h"
#include <QDir>
#include <QtTest>

// Tests three functions that settle things from the values handed to them: whether a display is
// missing, which folder is the program folder, and where plugins are looked for. Qt Test runs a
// slot once for each row of the slot with the same name plus _data, and QFETCH picks the row's
// values by column name. The arguments, environment and folders are made up on the spot, so the
// result does not hang on the desktop running the tests. The slots share no state and can run in
// any order.
class tst_startup : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void displayMissing_data();
    void displayMissing();
    void programFolder_data();
    void programFolder();
    void pluginFolders();
};

void tst_startup::displayMissing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<bool>("missing");
    // The program name alone, as the first argument always is. Rows that use it are decided by the
    // three environment columns.
    const QStringList none{"ocellan"};

    QTest::newRow("nothing set") << none << ""
                                 << ""
                                 << "" << true;
    QTest::newRow("X display") << none << ""
                               << ":0"
                               << "" << false;
    QTest::newRow("Wayland display") << none << ""
                                     << ""
                                     << "wayland-0" << false;
    QTest::newRow("xcb asked, no display") << none << "xcb"
                                           << ""
                                           << "" << true;
    // Qt tries the platforms in a semicolon list in turn. Both of these need a display and neither
    // variable names one, so the list does not help.
    QTest::newRow("wayland or xcb, no display") << none << "wayland;xcb"
                                                << ""
                                                << "" << true;
    QTest::newRow("wayland-egl, no display") << none << "wayland-egl"
                                             << ""
                                             << "" << true;
    QTest::newRow("offscreen") << none << "offscreen"
                               << ""
                               << "" << false;
    // What follows the colon is options for the platform, so only the part before it may decide
    // the answer.
    QTest::newRow("offscreen with options") << none << "offscreen:fontengine=freetype"
                                            << ""
                                            << "" << false;
    QTest::newRow("minimal") << none << "minimal"
                             << ""
                             << "" << false;
    // One entry that can do without a display is enough, even when it comes last in the list.
    QTest::newRow("xcb, then a framebuffer") << none << "xcb;linuxfb"
                                             << ""
                                             << "" << false;
    QTest::newRow("-platform offscreen") << QStringList{"ocellan", "-platform", "offscreen"} << ""
                                         << ""
                                         << "" << false;
    // The other spelling of the option: two dashes, and the value joined on with an equals sign.
    QTest::newRow("--platform=offscreen") << QStringList{"ocellan", "--platform=offscreen"} << ""
                                          << ""
                                          << "" << false;
    // The command line wins over QT_QPA_PLATFORM: xcb is what counts, and it has no display,
    // although the variable alone would give false.
    QTest::newRow("-platform xcb over offscreen")
        << QStringList{"ocellan", "-platform", "xcb"} << "offscreen"
        << ""
        << "" << true;
    // The option stands in for DISPLAY, which this row leaves unset.
    QTest::newRow("-display names one") << QStringList{"ocellan", "-display", ":3"} << ""
                                        << ""
                                        << "" << false;
    // With no value after it the option chooses nothing, and the answer is that of the row with
    // nothing set.
    QTest::newRow("-platform without a value") << QStringList{"ocellan", "-platform"} << ""
                                               << ""
                                               << "" << true;
}

void tst_startup::displayMissing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(bool, missing);
    // Starts empty rather than as a copy of the system environment, so a DISPLAY set where the
    // tests run cannot leak in.
    QProcessEnvironment env;
    // An empty column leaves its variable unset instead of setting it to an empty string.
    if (!platform.isEmpty()) env.insert("QT_QPA_PLATFORM", platform);
    if (!display.isEmpty()) env.insert("DISPLAY", display);
    if (!wayland.isEmpty()) env.insert("WAYLAND_DISPLAY", wayland);
    QCOMPARE(oc::displayMissing(arguments, env), missing);
}

void tst_startup::programFolder_data()
{
    // bin/ beside share/ocellan, as installed; the help page or the default
    // picture beside the program decides.
    QTest::addColumn<bool>("helpBesideProgram");
    QTest::addColumn<bool>("pictureBesideProgram");
    QTest::addColumn<QString>("expected");
    QTest::newRow("help page beside the program") << true << false << "bin";
    QTest::newRow("default picture beside the program") << false << true << "bin";
    QTest::newRow("both beside the program") << true << true << "bin";
    QTest::newRow("installed: the data folder") << false << false << "share/ocellan";
}

void tst_startup::programFolder()
{
    QFETCH(bool, helpBesideProgram);
    QFETCH(bool, pictureBesideProgram);
    QFETCH(QString, expected);
    // A new folder for each row, removed at the end of it, so files written for one row cannot
    // decide the next.
    QTemporaryDir dir;
    // bin/images exists in every row, so in the installed row an empty images folder must not pass
    // for the default picture.
    QDir(dir.path()).mkpath("bin/images");
    QDir(dir.path()).mkpath("share/ocellan");
    // The installed help page is there in every row too. The first three rows therefore also show
    // that files beside the program win over the data folder.
    octest::writeFile(dir.path() + "/share/ocellan/Help.htm", "<html></html>");
    if (helpBesideProgram) octest::writeFile(dir.path() + "/bin/Help.htm", "<html></html>");
    if (pictureBesideProgram) octest::writePicture(dir.path() + "/bin/images/Lab.jpg", 8, 8);
    QCOMPARE(oc::programFolderFor(dir.path() + "/bin"), dir.path() + "/" + expected);
}

// The paths need not exist, as only the returned list is compared. Order counts: the program's own
// folder comes first, then lib/ocellan under the parent of bin, so /opt/x/usr/bin gives
// /opt/x/usr/lib/ocellan.
void tst_startup::pluginFolders()
{
    // The build tree and a copied folder keep the plugins beside the
    // program (bin/imageformats); installed, they are in lib/ocellan.
    QCOMPARE(oc::programPluginFoldersFor("/opt/x/usr/bin"),
             QStringList({"/opt/x/usr/bin", "/opt/x/usr/lib/ocellan"}));
}

QTEST_MAIN(tst_startup)
#include "tst_startup.moc"
