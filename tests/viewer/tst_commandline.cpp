// SPDX-License-Identifier: GPL-3.0-or-later
// Ocellan's and Picturade's command lines: a path opened in the running main
// window, and the programs themselves run with --help, --version, a bad
// option and no display at all.
#include "commandline.h"
#include "dirlist.h"
#include "filelist.h"
#include "imageframe.h"
#include "main.h"
#include "picture.h"
#include "program.h"
#include "services.h"
#include "testcase.h"
#include "testsupport.h"
#include "window.h"
#include "windowfixture.h"
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// Builds a small tree of pictures, links and forbidden folders for each test, then gives paths to
// the main window or to the built programs. The in-process tests start the main window, pass it a
// path as text or as raw bytes, and compare the returned message, the lists, the frame and any
// message boxes with the row's values. An event filter records what was on view at the first
// paint. The last test runs the executables in a controlled environment and matches their output
// and exit status. The current folder is switched for each test and has to be put back afterwards.
class tst_commandline : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void init();
    void cleanup();
    void openPath_data();
    void openPath();
    void pictureFollowsTheFirstPaint();
    void pathBytes_data();
    void pathBytes();
    void programRun_data();
    void programRun();

  private:
    std::optional<QTemporaryDir> m_dir;
    QString m_root;
    QString m_oldCurrent;
    std::optional<octest::WindowFixture> m_windows;
};

// root/prog: the program folder (default picture 64 x 48, one picture).
// root/pics: small.bmp (fits the frame), big.jpg (does not), broken.jpg (not
// a picture inside), notes.txt (not a picture type), secret.jpg (unreadable),
// sub/one.jpg. root/locked: a folder nobody may list. root/link: a link to
// pics/sub.
void tst_commandline::init()
{
    m_dir.emplace();
    m_root = m_dir->path();
    QDir root(m_root);
    root.mkpath("prog/images");
    root.mkpath("pics/sub");
    root.mkpath("locked");
    octest::writePicture(m_root + "/prog/images/Lab.jpg", 64, 48, Qt::yellow);
    octest::writePicture(m_root + "/prog/start.jpg", 30, 30);
    octest::writePicture(m_root + "/pics/small.bmp", 100, 80, Qt::blue);
    octest::writePicture(m_root + "/pics/big.jpg", 400, 300, Qt::green);
    octest::writeFile(m_root + "/pics/broken.jpg", "no picture in here");
    octest::writeFile(m_root + "/pics/notes.txt", "text");
    // Written while it still can be; its permissions are taken away only once the tree is
    // complete.
    octest::writePicture(m_root + "/pics/secret.jpg", 20, 20);
    octest::writePicture(m_root + "/pics/sub/one.jpg", 10, 10);
    // A link to a folder, so that link/.. means pics to the file system but the root folder to
    // anyone who merely shortens the text.
    QFile::link(m_root + "/pics/sub", m_root + "/link");
    QFile::setPermissions(m_root + "/pics/secret.jpg", {});
    QFile::setPermissions(m_root + "/locked", {});
    // Kept before the switch below, because cleanup must return to it.
    m_oldCurrent = QDir::currentPath();
    // Relative paths on the command line are relative to the current folder.
    QDir::setCurrent(m_root);
    oc::setProgramFolder(m_root + "/prog");
    oc::setProgramTitle("Ocellan");
    m_windows.emplace();
}

void tst_commandline::cleanup()
{
    // The order matters: the windows go while the folders they show still exist, and the tree is
    // removed last.
    m_windows.reset();
    // Leaves the temporary folder before it is removed, so that the process is not left in a
    // folder that is gone.
    QDir::setCurrent(m_oldCurrent);
    // Permissions come back so that the removal can look inside. secret.jpg needs no such step,
    // since deleting a file depends on the rights of its folder.
    QFile::setPermissions(m_root + "/locked",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_dir.reset();
    TestCase::cleanup();
}

void tst_commandline::openPath_data()
{
    // folder: where the lists end ("prog" is where start-up put them);
    // mode -1: the default picture still stretched from start-up.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    // The name selected in the file list, empty when nothing is selected.
    QTest::addColumn<QString>("current");
    // An invalid size, QSize(), stands for a frame left with no picture at all.
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("mode");
    // The start of the message openPath returns; empty means that it must return nothing.
    QTest::addColumn<QString>("why");
    QTest::addColumn<QStringList>("boxes");
    // False for the rows that rest on file permissions, which do not bind the superuser.
    QTest::addColumn<bool>("deniedToRootToo");
    // The default picture's size, expected wherever the path opens no picture.
    const QSize lab(64, 48);
    const QStringList none;
    const QString absolutePics = "@/pics"; // "@" stands for the test's root folder

    QTest::newRow("folder") << "pics"
                            << "pics" << QString() << lab << -1 << QString() << none << true;
    QTest::newRow("folder, absolute")
        << absolutePics << "pics" << QString() << lab << -1 << QString() << none << true;
    // The slash is dropped: the lists must report pics/sub.
    QTest::newRow("folder with a trailing slash")
        << "pics/sub/"
        << "pics/sub" << QString() << lab << -1 << QString() << none << true;
    QTest::newRow("picture that fits: clipped")
        << "pics/small.bmp"
        << "pics"
        << "small.bmp" << QSize(100, 80) << int(oc::ImageFrame::Clip) << QString() << none << true;
    QTest::newRow("picture too wide: zoomed")
        << "@/pics/big.jpg"
        << "pics"
        << "big.jpg" << QSize(400, 300) << int(oc::ImageFrame::Zoom) << QString() << none << true;
    // The lists must show the folder in its plain form, without the "..".
    QTest::newRow("picture by a winding path")
        << "pics/sub/../sub/one.jpg"
        << "pics/sub"
        << "one.jpg" << QSize(10, 10) << int(oc::ImageFrame::Clip) << QString() << none << true;
    // link leads to pics/sub, so its parent is pics, where small.bmp lies. Cutting "link/.." out
    // of the text would look in the root folder and find nothing.
    QTest::newRow("through a link, then up")
        << "link/../small.bmp"
        << "pics"
        << "small.bmp" << QSize(100, 80) << int(oc::ImageFrame::Clip) << QString() << none << true;
    // The path itself is accepted, so no message is returned and the file is selected. The failure
    // shows later, as a message box and an empty frame.
    QTest::newRow("not a picture inside: the click's message")
        << "pics/broken.jpg"
        << "pics"
        << "broken.jpg" << QSize() << int(oc::ImageFrame::Clip) << QString()
        << QStringList{"Could not find the requested file."} << true;
    // A partial success: the lists move to the file's folder, yet nothing is selected and a reason
    // is returned.
    QTest::newRow("not a picture type: folder only")
        << "pics/notes.txt"
        << "pics" << QString() << lab << -1 << "pics/notes.txt: not among the picture files" << none
        << true;
    QTest::newRow("missing picture") << "pics/none.jpg"
                                     << "prog" << QString() << lab << -1
                                     << "pics/none.jpg: No such file or directory" << none << true;
    QTest::newRow("missing folder") << "nowhere/at/all"
                                    << "prog" << QString() << lab << -1
                                    << "nowhere/at/all: No such file or directory" << none << true;
    // It exists, so the answer must differ from that for a missing path.
    QTest::newRow("not a file or folder")
        << "/dev/null"
        << "prog" << QString() << lab << -1 << "/dev/null: not a folder or a picture file" << none
        << true;
    QTest::newRow("unreadable folder")
        << "locked"
        << "prog" << QString() << lab << -1 << "locked: Permission denied" << none << false;
    QTest::newRow("unreadable picture") << "pics/secret.jpg"
                                        << "prog" << QString() << lab << -1
                                        << "pics/secret.jpg: Permission denied" << none << false;
}

void tst_commandline::openPath()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, current);
    QFETCH(QSize, picture);
    QFETCH(int, mode);
    QFETCH(QString, why);
    QFETCH(QStringList, boxes);
    QFETCH(bool, deniedToRootToo);
    // Skipped before any window is opened.
    if (!deniedToRootToo && ::geteuid() == 0)
        QSKIP("the superuser reads every file and folder, so nothing here is unreadable to it");
    // QtTest builds the rows before init makes the folder, and each row gets a new one, so the
    // real root can only be filled in here.
    path.replace("@", m_root);
    why.replace("@", m_root);

    Main* m = oc::Windows::startUp<Main>();
    const QString said = m->openPath(path);

    // Only the start of the message is compared, which leaves its further wording free.
    if (why.isEmpty())
        QCOMPARE(said, QString());
    else
        QVERIFY2(said.startsWith(why), qPrintable(said));
    const QString shown = m_root + "/" + folder;
    QCOMPARE(octest::control<oc::DirList>(m, "Dir1")->Path(), shown);
    QCOMPARE(octest::control<oc::FileList>(m, "File1")->Path(), shown);
    QCOMPARE(octest::control<oc::FileList>(m, "File1")->FileName(), current);
    // A picture comes once the window has been drawn.
    const oc::ImageFrame* frame = octest::control<oc::ImageFrame>(m, "Image1");
    // Polling runs the event loop, which lets the put-off opening of the picture and any message
    // box happen.
    QTRY_COMPARE(m_windows->boxes().texts(), boxes);
    if (picture.isValid())
        QTRY_COMPARE(frame->Picture().pixelSize(), picture);
    else
        QCOMPARE(frame->Picture().Handle(), 0L);
    // A mode of -1 in the row is read as Stretch, the state the default picture is left in at
    // start-up.
    QTRY_COMPARE(frame->PictureSizeMode(), mode < 0 ? int(oc::ImageFrame::Stretch) : mode);
    QVERIFY(m->isVisible());
}

namespace {
// What the user saw when each watched widget was first drawn.
class FirstPaints : public QObject {
  public:
    // Watches the widgets from outside. Qt drops an event filter by itself when the filter object
    // is destroyed, so nothing has to be removed.
    FirstPaints(Main* m) : m_main(m)
    {
        for (QWidget* w : watched())
            w->installEventFilter(this);
    }
    QList<QWidget*> watched() const
    {
        // The file list is watched at its viewport, because a scroll area's contents are painted
        // there and not on the outer widget.
        return {m_main->menuBar(), octest::control<oc::FileList>(m_main, "File1")->viewport(),
                octest::control<oc::ImageFrame>(m_main, "Image1")};
    }
    // Keyed by "menus", "files" and "frame"; each holds the state at that widget's first paint.
    QMap<QString, QString> seen;

  protected:
    // Runs before the watched widget handles the event, so it notes the state about to be drawn.
    // It returns false in every case, which lets the painting go on.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint) return false;
        const auto* frame = octest::control<oc::ImageFrame>(m_main, "Image1");
        const auto* files = octest::control<oc::FileList>(m_main, "File1");
        // Three widgets are watched, so what is neither the frame nor the menu bar is the list's
        // viewport.
        const QString who = o == frame ? "frame" : o == m_main->menuBar() ? "menus" : "files";
        // Later paints must not replace the first, since by then the picture may be in.
        if (!seen.contains(who))
            seen[who] = QString("%1 selected, frame %2")
                            .arg(files->FileName().isEmpty() ? "nothing" : files->FileName())
                            .arg(frame->Picture().Handle() == 0 ? "blank" : "with a picture");
        return false;
    }

  private:
    Main* m_main;
};
} // namespace

// Started on a picture, the window is drawn with its lists on the picture's
// folder, its menus and the blank frame before the decode begins.
void tst_commandline::pictureFollowsTheFirstPaint()
{
    Main* m = oc::Windows::startUp<Main>();
    // Installed before openPath and before the polling below, so that the first paints pass
    // through it.
    FirstPaints paints(m);
    QCOMPARE(m->openPath("pics/big.jpg"), QString());
    const oc::ImageFrame* frame = octest::control<oc::ImageFrame>(m, "Image1");
    // openPath has already returned without complaint, yet the frame is empty: the default picture
    // is gone and the new one has not been decoded.
    QCOMPARE(frame->Picture().Handle(), 0L);
    // The waiting lets the window paint and then load the picture.
    QTRY_COMPARE(frame->Picture().pixelSize(), QSize(400, 300));
    // One text serves all three. A widget that was not painted has no entry, gives an empty string
    // and so fails too.
    const QString before = "big.jpg selected, frame blank";
    QCOMPARE(paints.seen.value("menus"), before);
    QCOMPARE(paints.seen.value("files"), before);
    QCOMPARE(paints.seen.value("frame"), before);
    QCOMPARE(frame->PictureSizeMode(), int(oc::ImageFrame::Zoom));

    // Once drawn, a path opens at once, as a click does.
    QCOMPARE(m->openPath("pics/small.bmp"), QString());
    // Compared once, without polling: the picture must be there as soon as openPath returns.
    QCOMPARE(frame->Picture().pixelSize(), QSize(100, 80));
}

void tst_commandline::pathBytes_data()
{
    // pics holds "coll\xff.jpg" (not UTF-8) beside "coll\xef\xbf\xbd.jpg", the
    // name the first one's lossy decoding would give; "dir\xff" is a folder.
    QTest::addColumn<QByteArray>("argument");
    // Whether "--" is put ahead of the path, after which nothing is taken for an option.
    QTest::addColumn<bool>("dashes");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("current");
    // The byte FF cannot occur in UTF-8. The file exists, but it has to be refused by name, with
    // the odd byte written as \xFF, and its namesake must not be opened in its place.
    QTest::newRow("not UTF-8, its decoding's namesake beside it")
        << QByteArray("pics/coll\xff.jpg") << false
        << "pics/coll\\xFF.jpg: not listed: the lists show only names that are UTF-8"
        << "prog" << QString();
    QTest::newRow("the same after --")
        << QByteArray("pics/coll\xff.jpg") << true << "pics/coll\\xFF.jpg: not listed"
        << "prog" << QString();
    // These three bytes are valid UTF-8 for U+FFFD, the replacement character, so this name can be
    // listed and the file opens normally.
    QTest::newRow("the namesake itself")
        << QByteArray("pics/coll\xef\xbf\xbd.jpg") << false << QString() << "pics"
        << QString::fromUtf8("coll\xef\xbf\xbd.jpg");
    QTest::newRow("a folder not UTF-8") << QByteArray("dir\xff") << false << "dir\\xFF: not listed"
                                        << "prog" << QString();
    // The file's own name is plain; the folder's name alone keeps it out of the lists.
    QTest::newRow("a picture in a folder not UTF-8")
        << QByteArray("dir\xff/in.jpg") << false << "dir\\xFF/in.jpg: not listed"
        << "prog" << QString();
    // A missing file is reported as missing even when its name could not have been listed.
    QTest::newRow("missing, not UTF-8") << QByteArray("pics/none\xff.jpg") << false
                                        << "pics/none\\xFF.jpg: No such file or directory"
                                        << "prog" << QString();
}

void tst_commandline::pathBytes()
{
    QFETCH(QByteArray, argument);
    QFETCH(bool, dashes);
    QFETCH(QString, why);
    QFETCH(QString, folder);
    QFETCH(QString, current);
    // The root as the bytes the file system uses, so that raw names can be joined to it.
    const QByteArray root = QFile::encodeName(m_root);
    QImage blue(40, 30, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QByteArray jpeg = octest::jpegBytes(blue);
    // Names Qt cannot spell: the temporary folder's removal would leave them.
    const QByteArrayList raw{root + "/pics/coll\xff.jpg", root + "/dir\xff/in.jpg"};
    const QByteArray rawFolder = root + "/dir\xff";
    // Removes the raw names on every way out. QVERIFY and QCOMPARE return from the test when they
    // fail, so removal written at its end would be skipped.
    struct Unlink {
        // Held by reference, so both lists must be declared before this object and outlive it.
        const QByteArrayList& files;
        const QByteArray& folder;
        ~Unlink()
        {
            // The files go first, because rmdir removes only an empty folder.
            for (const QByteArray& f : files)
                ::unlink(f.constData());
            ::rmdir(folder.constData());
        }
    } unlinkRaw{raw, rawFolder};
    QCOMPARE(::mkdir(rawFolder.constData(), 0700), 0);
    for (const QByteArray& name : raw) {
        // The system call takes the name as bytes, which a QString could not carry unchanged.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, jpeg.constData(), size_t(jpeg.size())), ssize_t(jpeg.size()));
        ::close(fd);
    }
    // The namesake is 50 x 50 and the raw files 40 x 30, so the size in the frame tells which file
    // was opened.
    octest::writePicture(m_root + QString::fromUtf8("/pics/coll\xef\xbf\xbd.jpg"), 50, 50);

    // The command line as main() has it once Qt has taken its own options.
    QByteArrayList args{"ocellan"};
    if (dashes) args << "--";
    args << argument;
    // Holds pointers into the buffers of args, which must therefore stay alive and unchanged until
    // the parsing is done.
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    // The closing null is not counted: with "--" there are three arguments, a count of 3 and four
    // entries here.
    argv.push_back(nullptr);
    oc::CommandLine line({"ocellan", "Ocellan", "1.0.0", "", "path", ""});
    QVERIFY(line.parse(int(args.size()), argv.data()));
    // The bytes must come through unaltered, with "--" itself left out.
    QCOMPARE(line.pathBytes(), QByteArrayList{argument});

    Main* m = oc::Windows::startUp<Main>();
    const QString said = m->openPathBytes(line.pathBytes().first());
    if (why.isEmpty())
        QCOMPARE(said, QString());
    else
        QVERIFY2(said.startsWith(why), qPrintable(said));
    QCOMPARE(octest::control<oc::DirList>(m, "Dir1")->Path(), m_root + "/" + folder);
    QCOMPARE(octest::control<oc::FileList>(m, "File1")->FileName(), current);
    const oc::ImageFrame* frame = octest::control<oc::ImageFrame>(m, "Image1");
    // With nothing selected the default picture, 64 x 48, stays; otherwise the frame holds the 50
    // x 50 namesake.
    QTRY_COMPARE(frame->Picture().pixelSize(), current.isEmpty() ? QSize(64, 48) : QSize(50, 50));
}

void tst_commandline::programRun_data()
{
    // display: "none" (no DISPLAY, no WAYLAND_DISPLAY, no platform) or
    // "offscreen"; running: the program must still be running once stderr
    // says what it should.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display");
    // The exit code, which is not looked at in rows where the program is to keep running.
    QTest::addColumn<int>("status");
    // Both outputs are regular expressions; "^$" demands that nothing at all was printed.
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<bool>("running");
    // The dots are escaped, since an unescaped one would match any character.
    const QString version = QStringLiteral(OCELLAN_VERSION).replace(".", "\\.");
    const QString noDisplay = "^%1: a graphical display is needed, and DISPLAY and "
                              "WAYLAND_DISPLAY are both unset\\n$";

    for (const QString& program : {QStringLiteral("Ocellan"), QStringLiteral("Picturade")}) {
        // Messages on stderr begin with the name in lower case, while the usage line shows the
        // program as it was called.
        const QString command = program.toLower();
        const QByteArray p = program.toUtf8();
        // \S* allows for the path in front of the program's name. Only Ocellan's usage offers a
        // path.
        const QString usage = "^Usage: \\S*" + program + " \\[options\\]" +
                              (program == "Ocellan" ? " \\[path\\]" : "") + "\\n";
        // Help and version must work and return 0 with no display, so they have to be answered
        // before one is asked for.
        QTest::newRow(p + " --help, no display")
            << program << QStringList{"--help"} << "none" << 0 << usage << "^$" << false;
        QTest::newRow(p + " -h, no display")
            << program << QStringList{"-h"} << "none" << 0 << usage << "^$" << false;
        QTest::newRow(p + " --version, no display") << program << QStringList{"--version"} << "none"
                                                    << 0 << "^" + program + " " + version + "\\n$"
                                                    << "^$" << false;
        QTest::newRow(p + " -v, no display")
            << program << QStringList{"-v"} << "none" << 0 << "^" + program + " " + version + "\\n$"
            << "^$" << false;
        QTest::newRow(p + " without a display")
            << program << QStringList{} << "none" << 1 << "^$" << noDisplay.arg(command) << false;
        // Qt's own single-dash options are words, not letters: -reverse is not -v.
        QTest::newRow(p + " with a Qt option, without a display")
            << program << QStringList{"-reverse"} << "none" << 1 << "^$" << noDisplay.arg(command)
            << false;
        // Given a display, so that the complaint is about the option and not about the missing
        // display.
        QTest::newRow(p + " with an unknown option")
            << program << QStringList{"--bogus"} << "offscreen" << 1 << "^$"
            << "^" + command + ": Unknown option 'bogus'\\." << false;
    }
    QTest::newRow("Ocellan with a path, without a display")
        << "Ocellan" << QStringList{"/"} << "none" << 1 << "^$" << QString(noDisplay).arg("ocellan")
        << false;
    // A bad path is no reason to quit: the message appears and the process has to be alive after
    // it.
    QTest::newRow("Ocellan with a missing path: the window stays")
        << "Ocellan" << QStringList{"/no/such/picture.jpg"} << "offscreen" << 0 << "^$"
        << "ocellan: /no/such/picture.jpg: No such file or directory\\n"
        << true;
    QTest::newRow("Picturade given a file")
        << "Picturade" << QStringList{"a.jpg"} << "offscreen" << 1 << "^$"
        << "^picturade: takes no arguments, but was given \"a.jpg\"" << false;
}

void tst_commandline::programRun()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(bool, running);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These are taken out of the inherited environment, so that the row alone decides whether
    // there is a display.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    if (display == "offscreen") env.insert("QT_QPA_PLATFORM", "offscreen");
    // Settings and data go to the test's own folder, which keeps the user's out of the run.
    env.insert("XDG_CONFIG_HOME", m_root + "/config");
    env.insert("XDG_DATA_HOME", m_root + "/data");
    env.insert("XDG_RUNTIME_DIR", m_root + "/run");
    QDir().mkpath(m_root + "/run");
    // Qt warns on stderr when the runtime folder is open to others, and that would spoil the rows
    // expecting no output there.
    QFile::setPermissions(m_root + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess proc;
    proc.setProcessEnvironment(env);
    proc.setWorkingDirectory(m_root);
    proc.start(QStringLiteral(OC_BIN_DIR) + "/" + program, arguments);
    QVERIFY2(proc.waitForStarted(10000), qPrintable(proc.errorString()));
    QString stdErr;
    if (running) {
        const QRegularExpression want(err);
        // Output may arrive in pieces and each read takes away what has come, so the pieces are
        // added up before matching.
        QTRY_VERIFY_WITH_TIMEOUT(
            (stdErr += QString::fromLocal8Bit(proc.readAllStandardError()), stdErr.contains(want)),
            20000);
        QCOMPARE(proc.state(), QProcess::Running);
        // The program would go on by itself, so it is ended by force, and its exit status is not
        // examined.
        proc.kill();
        proc.waitForFinished(10000);
        return;
    }
    QVERIFY(proc.waitForFinished(20000));
    // The exit code means something only after a normal exit, not after a crash.
    QCOMPARE(proc.exitStatus(), QProcess::NormalExit);
    const QString stdOut = QString::fromLocal8Bit(proc.readAllStandardOutput());
    stdErr = QString::fromLocal8Bit(proc.readAllStandardError());
    // The outputs are checked before the exit code, so that a failure shows what the program said.
    QVERIFY2(QRegularExpression(out).match(stdOut).hasMatch(), qPrintable(stdOut));
    QVERIFY2(QRegularExpression(err).match(stdErr).hasMatch(), qPrintable(stdErr));
    QCOMPARE(proc.exitCode(), status);
}

QTEST_MAIN(tst_commandline)
#include "tst_commandline.moc"
