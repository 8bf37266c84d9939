// SPDX-License-Identifier: GPL-3.0-or-later
// The files a desktop reads about the programs: launchers that offer Ocellan
// for every picture type its file list shows, icons that are the windows'
// own drawing, and the validators' verdicts on launchers and metainfo.
#include "artwork.h"
#include "filelist.h"
#include "icons.h"
#include "main.h"
#include "program.h"
#include "testcase.h"
#include "testsupport.h"
#include "window.h"
#include "windowfixture.h"
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QtTest>

namespace {

// Compares the launchers and metainfo in the source data folder, and the icons in the build
// folder, with what the programs compute or paint themselves. Small readers and a pixel comparison
// come first; most tests are then pairs, where a _data slot fills a table and Qt Test calls the
// slot of the same name once for each row. The icons must have been built before the tests run.
// The program ids tie the parts together, as launcher, metainfo and icon file names are all built
// from them.
const QString kSource = QStringLiteral(OC_SOURCE_DATA_DIR);
const QString kIcons = QStringLiteral(OC_BUILT_ICON_DIR) + "/hicolor";

// The keys of a launcher's [Desktop Entry] group.
QMap<QString, QString> desktopEntry(const QString& path)
{
    QFile f(path);
    // An unreadable file gives an empty map, so the caller's comparisons fail rather than this
    // reader.
    if (!f.open(QIODevice::ReadOnly)) return {};
    QMap<QString, QString> keys;
    bool inEntry = false;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // A line opening with a bracket switches collecting on or off, which keeps keys of other
        // groups from overwriting those of the main entry.
        if (line.startsWith('[')) inEntry = line == "[Desktop Entry]";
        const int eq = int(line.indexOf('='));
        // Only the first equals sign splits, so a value may hold more of them. With eq > 0, blank
        // lines and lines without a key drop out; a key given twice keeps its last value.
        if (inEntry && eq > 0 && !line.startsWith('#'))
            keys.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return keys;
}

QStringList listValue(const QString& value)
{
    // Desktop lists end in a semicolon: "Graphics;Viewer;" must give two entries, not a third
    // empty one.
    return value.split(';', Qt::SkipEmptyParts);
}

QString readText(const QString& path)
{
    QFile f(path);
    // An unreadable file reads as empty text, on which the callers' contains() checks fail.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Gives the reference picture for the icon tests: the paint function runs on a transparent square,
// and the result is converted to plain ARGB32, the format the tests also bring the icon files to.
QImage painted(void (*paint)(QPainter&, int), int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p, size);
    // The painter has to let go of the image before the image is read.
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

// Mean difference per channel, 0 (same) to 255.
double difference(const QImage& a, const QImage& b)
{
    // Both images must be the same size, since b is read at a's coordinates. In a 2 by 2 picture,
    // one channel of one pixel off by 255 gives 255 / (4 * 2 * 2), about 15.9.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    return sum / (4.0 * a.width() * a.height());
}

using Painter = void (*)(QPainter&, int);

} // namespace

// Registers the function pointer with Qt's type system, so that a test table can hold it as a
// column.
Q_DECLARE_METATYPE(Painter)

class tst_desktopfiles : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void launchers_data();
    void launchers();
    void launcherOffersEveryListedType();
    void icons_data();
    void icons();
    void scalableIcon_data();
    void scalableIcon();
    void windowIconIsTheInstalledIcon();
    void metainfo_data();
    void metainfo();
    void validators_data();
    void validators();
};

void tst_desktopfiles::launchers_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QString>("categories");
    // %F passes the chosen files as separate arguments; the other launcher has no such code, so a
    // desktop starts that program without files.
    QTest::newRow("Ocellan") << OCELLAN_ID << "ocellan %F"
                             << "Graphics;Viewer;";
    QTest::newRow("Picturade") << PICTURADE_ID << "picturade"
                               << "Graphics;Photography;";
}

void tst_desktopfiles::launchers()
{
    QFETCH(QString, id);
    QFETCH(QString, exec);
    QFETCH(QString, categories);
    const QMap<QString, QString> entry = desktopEntry(kSource + "/" + id + ".desktop");
    QCOMPARE(entry.value("Type"), QString("Application"));
    QCOMPARE(entry.value("Exec"), exec);
    QCOMPARE(entry.value("Icon"), id);
    QCOMPARE(entry.value("Categories"), categories);
    QCOMPARE(entry.value("Terminal"), QString("false"));
    // The icon the launcher names is one the build makes, at every size.
    QVERIFY(QFile::exists(kIcons + "/scalable/apps/" + id + ".svg"));
    QVERIFY(QFile::exists(kIcons + "/48x48/apps/" + id + ".png"));
}

void tst_desktopfiles::launcherOffersEveryListedType()
{
    // The types are those of the main window's file list as it starts.
    QTemporaryDir dir;
    // The images folder has to exist before the picture can be written into it.
    QDir(dir.path()).mkpath("images");
    octest::writePicture(dir.path() + "/images/Lab.jpg", 16, 16);
    oc::setProgramFolder(dir.path());
    QString pattern;
    {
        // The pattern is copied out inside this block, because the fixture destroys the windows at
        // its end and m must not be used after that.
        const octest::WindowFixture windows;
        Main* m = oc::Windows::startUp<Main>();
        pattern = octest::control<oc::FileList>(m, "File1")->Pattern();
    }

    const QStringList offered =
        listValue(desktopEntry(kSource + "/" OCELLAN_ID ".desktop").value("MimeType"));
    const QString metainfo = readText(kSource + "/" OCELLAN_ID ".metainfo.xml");
    QMimeDatabase mimes;
    const QStringList globs = oc::FileList::splitPattern(pattern);
    // Without this check an empty pattern would let the loop pass having tested nothing.
    QVERIFY(!globs.isEmpty());
    for (const QString& glob : globs) {
        // Finds the type by name alone: "*.JPG" loses its star and becomes "x.jpg". MatchExtension
        // keeps the database from looking for contents, as no such file exists.
        const QString type =
            mimes.mimeTypeForFile("x" + glob.mid(1).toLower(), QMimeDatabase::MatchExtension)
                .name();
        // An ending the database does not know comes back as application/octet-stream and fails
        // here.
        QVERIFY2(type.startsWith("image/"), qPrintable(glob + " -> " + type));
        QVERIFY2(offered.contains(type), qPrintable(type + " is listed but not offered"));
        QVERIFY2(metainfo.contains("<mediatype>" + type + "</mediatype>"), qPrintable(type));
    }
    // And no type is offered twice or under an alias of another.
    for (const QString& type : offered) {
        QCOMPARE(offered.count(type), 1);
        // Looking up an alias returns the type under its main name, so the two names differ and
        // the alias fails; an unknown name gives an empty one and fails too.
        QCOMPARE(mimes.mimeTypeForName(type).name(), type);
    }
}

void tst_desktopfiles::icons_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<Painter>("paint");
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // The cast gives the value exactly the column's type, which Qt Test requires of each value
        // in a row.
        QTest::addRow("Ocellan %d", size) << OCELLAN_ID << Painter(paintOcellanIcon) << size;
        QTest::addRow("Picturade %d", size)
            << PICTURADE_ID << Painter(artwork::paintProgramIcon) << size;
    }
}

void tst_desktopfiles::icons()
{
    QFETCH(QString, id);
    QFETCH(Painter, paint);
    QFETCH(int, size);
    // The second placeholder stands twice and is filled by one arg(): size 48 gives "48x48/apps".
    const QImage png(QString("%1/%2x%2/apps/%3.png").arg(kIcons).arg(size).arg(id));
    // A missing or unreadable file leaves a null image of size 0 by 0, which fails here before any
    // pixel is compared.
    QCOMPARE(png.size(), QSize(size, size));
    QVERIFY(png.hasAlphaChannel());
    // Bit for bit the drawing the program paints.
    QCOMPARE(png.convertToFormat(QImage::Format_ARGB32), painted(paint, size));
}

void tst_desktopfiles::scalableIcon_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<Painter>("paint");
    QTest::newRow("Ocellan") << OCELLAN_ID << Painter(paintOcellanIcon);
    QTest::newRow("Picturade") << PICTURADE_ID << Painter(artwork::paintProgramIcon);
}

void tst_desktopfiles::scalableIcon()
{
    // The vector icon is drawn at 256, so there it must match the painting
    // but for the edges' smoothing.
    QFETCH(QString, id);
    QFETCH(Painter, paint);
    QSvgRenderer svg(kIcons + "/scalable/apps/" + id + ".svg");
    QVERIFY(svg.isValid());
    QImage fromSvg(256, 256, QImage::Format_ARGB32_Premultiplied);
    fromSvg.fill(Qt::transparent);
    QPainter p(&fromSvg);
    p.setRenderHint(QPainter::Antialiasing);
    // Without a target rectangle the drawing is stretched over the whole 256 by 256 canvas, so it
    // lines up with the painted one.
    svg.render(&p);
    p.end();
    const double d =
        difference(fromSvg.convertToFormat(QImage::Format_ARGB32), painted(paint, 256));
    QVERIFY2(d < 1, qPrintable(QString::number(d)));
    // An empty picture would differ little from a nearly empty one.
    QVERIFY(difference(fromSvg.convertToFormat(QImage::Format_ARGB32),
                       painted([](QPainter&, int) {}, 256)) > 20);
}

void tst_desktopfiles::windowIconIsTheInstalledIcon()
{
    // QImage equality also compares the pixel format, so both sides are converted to the same one
    // first.
    const QImage window = ocellanIcon().pixmap(48).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(
        window,
        QImage(kIcons + "/48x48/apps/" OCELLAN_ID ".png").convertToFormat(QImage::Format_ARGB32));
    const QImage show =
        artwork::programIcon().pixmap(64).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(
        show,
        QImage(kIcons + "/64x64/apps/" PICTURADE_ID ".png").convertToFormat(QImage::Format_ARGB32));
}

void tst_desktopfiles::metainfo_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("binary");
    QTest::newRow("Ocellan") << OCELLAN_ID << "ocellan";
    QTest::newRow("Picturade") << PICTURADE_ID << "picturade";
}

void tst_desktopfiles::metainfo()
{
    QFETCH(QString, id);
    QFETCH(QString, binary);
    // The metainfo is searched as text, not parsed, so these elements must be written exactly so,
    // without extra spaces or attributes.
    const QString xml = readText(kSource + "/" + id + ".metainfo.xml");
    QVERIFY(xml.contains("<id>" + id + "</id>"));
    QVERIFY(xml.contains("<launchable type=\"desktop-id\">" + id + ".desktop</launchable>"));
    QVERIFY(xml.contains("<project_license>GPL-3.0-or-later</project_license>"));
    QVERIFY(xml.contains("<binary>" + binary + "</binary>"));
    // The caption and image may stand on separate lines, but [^<]+ cannot run past a tag, so both
    // must directly follow the default screenshot's opening tag.
    QVERIFY(xml.contains(QRegularExpression("<screenshot type=\"default\">\\s*<caption>[^<]+"
                                            "</caption>\\s*<image>https://[^<]+\\.png</image>")));
    // The closing quote is part of the search, so a release "1.20" would not pass for "1.2".
    QVERIFY(xml.contains("<release version=\"" OCELLAN_VERSION "\""));
}

void tst_desktopfiles::validators_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    for (const QString& id : {QStringLiteral(OCELLAN_ID), QStringLiteral(PICTURADE_ID)}) {
        QTest::addRow("desktop-file-validate %s", qPrintable(id))
            << "desktop-file-validate" << QStringList{} << id + ".desktop";
        // With --no-net the validator does not try the links in the file, so the verdict does not
        // hang on a connection.
        QTest::addRow("appstreamcli %s", qPrintable(id))
            << "appstreamcli" << QStringList{"validate", "--no-net"} << id + ".metainfo.xml";
    }
}

void tst_desktopfiles::validators()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        QSKIP(qPrintable(tool + " is not installed (scripts/setup.sh installs it)"));
    QProcess proc;
    // The plus signs bind before <<, so the whole path is added as one last argument.
    proc.start(program, arguments << kSource + "/" + file);
    // This is false when the tool could not be started as well as when it runs longer than 60
    // seconds.
    QVERIFY(proc.waitForFinished(60000));
    // Both output streams are joined, so a complaint is found whichever one the tool writes it to.
    const QString said =
        QString::fromLocal8Bit(proc.readAllStandardOutput() + proc.readAllStandardError());
    QVERIFY2(proc.exitCode() == 0, qPrintable(said));
    // desktop-file-validate's warnings and hints do not fail it.
    QVERIFY2(!said.contains(QRegularExpression("\\b(error|warning):")), qPrintable(said));
}

QTEST_MAIN(tst_desktopfiles)
#include "tst_desktopfiles.moc"
