// SPDX-License-Identifier: GPL-3.0-or-later
// Ocellan's main window: starting up, opening a folder of many files, showing
// a large photo.
//   bench_viewer [--quick] [--listing]
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.
#include "benchsupport.h"
#include "collation.h"
#include "dirlist.h"
#include "filelist.h"
#include "imageframe.h"
#include "main.h"
#include "orientedphoto.h"
#include "program.h"
#include "services.h"
#include "testsupport.h"
#include "window.h"
#include <QApplication>
#include <QBuffer>
#include <QCollator>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using bench::median;

// Saved at a camera's usual quality.
void writePhoto(const QString& path, int w, int h)
{
    bench::photoImage(w, h).save(path, "JPG", 88);
}

// The clock starts before the reader is made, so opening the file and reading its header count
// along with the decode. No scaled size is set, so every pixel is decoded. A failed read is
// reported, and its time is still returned.
double fullDecodeMs(const QString& path)
{
    QElapsedTimer t;
    t.start();
    QImageReader r(path);
    QImage img = r.read();
    if (img.isNull()) std::printf("  (full decode failed: %s)\n", qPrintable(r.errorString()));
    return t.nsecsElapsed() / 1e6;
}

// repaint() paints before it returns, where update() would only queue the painting, so the time
// covers both the change of selection and the drawing of the frame. The caller clears the
// selection beforehand.
double clickMs(oc::FileList* File1, oc::ImageFrame* Image1, int row)
{
    QElapsedTimer t;
    t.start();
    File1->setListIndex(row);
    Image1->repaint();
    return t.nsecsElapsed() / 1e6;
}

void benchClick(const QString& folder, bool quick)
{
    std::printf("File1 click to the picture in the frame, against a full-size decode:\n");
    writePhoto(folder + "/a4000.jpg", 4000, 3000);
    if (!quick) writePhoto(folder + "/b8000.jpg", 8000, 6000);
    // The same photo as a camera held upright saves it: its pixels lying on
    // their side, and the EXIF tag that turns them.
    {
        // The format is given by name in writePhoto, so the .tmp suffix does not matter. The file
        // is gone again before the window starts and lists the folder.
        writePhoto(folder + "/turned.tmp", 4000, 3000);
        QFile f(folder + "/turned.tmp");
        f.open(QIODevice::ReadOnly);
        // Orientation 6 asks for a quarter turn clockwise on display: 4000 x 3000 stored pixels
        // are shown as 3000 x 4000.
        octest::writeFile(folder + "/c4000-turned.jpg",
                          octest::withExifOrientation(f.readAll(), 6));
        f.remove();
    }
    // Upright, it is portrait: the photo stored that way is its reference.
    writePhoto(folder + "/c3000-portrait.jpg", 3000, 4000);
    if (!quick) {
        // Other types, whose readers may or may not decode reduced.
        const QImage photo(folder + "/a4000.jpg");
        // With no format given, the suffix chooses the writer. Both copies come from the decoded
        // a4000.jpg, so only the file type differs between these rows.
        photo.save(folder + "/d4000.png");
        photo.save(folder + "/e4000.webp", nullptr, 88);
    }
    std::printf("  (readers that decode reduced:");
    // supportsOption asks the handler chosen for a real file, so each format gets a tiny one. A
    // format that cannot be written here leaves nothing to read and is not printed.
    for (const char* format : {"jpeg", "png", "webp", "tiff"}) {
        const QString sample = folder + "/sample." + format;
        QImage(64, 48, QImage::Format_RGB32).save(sample, format);
        if (QImageReader(sample).supportsOption(QImageIOHandler::ScaledSize))
            std::printf(" %s", format);
        QFile::remove(sample);
    }
    std::printf(")\n");
    // This comes before startUp because the loop below joins File1's names to this same folder to
    // find the file for the full decode.
    oc::setProgramFolder(folder);
    Main* m = oc::Windows::startUp<Main>();
    QVERIFY(QTest::qWaitForWindowExposed(m));
    auto* File1 = m->findChild<oc::FileList*>("File1");
    auto* Image1 = m->findChild<oc::ImageFrame*>("Image1");
    const int reps = quick ? 3 : 5;
    for (int row = 0; row < File1->ListCount(); ++row) {
        const QString path = folder + "/" + File1->List(row);
        std::vector<double> full, click;
        // Decode and click take turns, so a machine that slows down during the run burdens both
        // medians alike. The decode goes first, so the click comes when the file has just been
        // read.
        for (int i = 0; i < reps; ++i) {
            full.push_back(fullDecodeMs(path));
            // Done outside the timed part, so that each click goes from no selection to the row,
            // also when the same row is repeated.
            File1->setListIndex(-1);
            click.push_back(clickMs(File1, Image1, row));
        }
        // A 200 ms decode and an 80 ms click, for example, give a ratio of 0.40, within the aim.
        std::printf("  %-18s full decode %7.1f ms, click %7.1f ms, ratio %.2f (aim <= 0.5)\n",
                    qPrintable(File1->List(row)), median(full), median(click),
                    median(click) / median(full));
    }
    oc::Windows::destroyAll();
}

void benchStartUp(const QString& folder, const QString& many, bool quick)
{
    std::printf("Start-up to the main window shown, against a bare main window with a menu bar\n"
                "(each a whole process, started the same way):\n");
    const QString probe = QCoreApplication::applicationDirPath() + "/startup_probe";
    // The probe runs from a program folder of its own, as Ocellan does.
    QFile::copy(probe, folder + "/startup_probe");
    // A program folder is one that holds the help page; without it the probe
    // would stand on the installed one, or on none at all.
    QFile::copy(QCoreApplication::applicationDirPath() + "/../bin/Help.htm", folder + "/Help.htm");
    // Times one process from before its launch until it has ended. The probe exits by itself once
    // its window is painted, so its end marks the window shown. An empty workDir leaves the child
    // in this process's own directory.
    auto run = [&](const QStringList& args, const QString& workDir = QString()) {
        QElapsedTimer t;
        t.start();
        QProcess p;
        if (!workDir.isEmpty()) p.setWorkingDirectory(workDir);
        p.start(folder + "/startup_probe", args);
        p.waitForFinished(60000);
        return t.nsecsElapsed() / 1e6;
    };
    std::vector<double> bare, ocellan;
    // Odd counts give the median a true middle run: of 21 sorted times it takes index 10, with ten
    // on either side.
    const int reps = quick ? 3 : 21;
    for (int i = 0; i < reps; ++i) {
        bare.push_back(run({"--bare"}));
        ocellan.push_back(run({}));
    }
    std::printf("  bare %.1f ms, Ocellan %.1f ms, ratio %.2f (aim <= 1.5)\n", median(bare),
                median(ocellan), median(ocellan) / median(bare));
    // Started from a folder of many files: the lists must not read it.
    std::vector<double> manyBare, manyOcellan;
    // Only the working directory changes; the program folder stays the same. The bare window is
    // started there too, so its ratio stays comparable with the one above.
    for (int i = 0; i < reps; ++i) {
        manyBare.push_back(run({"--bare"}, many));
        manyOcellan.push_back(run({}, many));
    }
    // QDir counts "." and ".." as entries, hence the 2 taken off: 100002 entries are 100000 files.
    std::printf("  started in a folder of %lld files: bare %.1f ms, Ocellan %.1f ms, ratio %.2f\n",
                qlonglong(QDir(many).count()) - 2, median(manyBare), median(manyOcellan),
                median(manyOcellan) / median(manyBare));
}

void makeManyFiles(const QString& dir, int n)
{
    QDir().mkpath(dir);
    // The numbers are not padded, so the natural order differs from the plain one: IMG_2.JPG comes
    // before IMG_10.JPG only when digits compare as numbers. The files stay empty, since only
    // their names matter. One that cannot be created shows up later as a wrong count in the
    // listing.
    for (int i = 0; i < n; ++i) {
        const QByteArray name = QFile::encodeName(dir + QString("/IMG_%1.JPG").arg(i));
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0) ::close(fd);
    }
}

// The floor of any listing in the lists' order: the names read, one sort key
// made for each by the same collator, the keys sorted; nothing else.
double readdirAndSortMs(const QString& dir, int n, QCollator* collator)
{
    QElapsedTimer t;
    t.start();
    std::vector<QString> names;
    names.reserve(n);
    if (DIR* d = ::opendir(QFile::encodeName(dir).constData())) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') names.push_back(QString::fromUtf8(e->d_name));
        ::closedir(d);
    }
    // A null collator stands for the "C" collation, where naturalLess sorts the names themselves.
    if (collator) {
        // Each name is collated once, and the sort then compares finished keys: 100000 names need
        // 100000 keys, against some 1.7 million comparisons. The index ties a key to its name.
        std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
        keys.reserve(names.size());
        for (size_t i = 0; i < names.size(); ++i)
            keys.emplace_back(collator->sortKey(names[i]), qsizetype(i));
        std::sort(keys.begin(), keys.end(),
                  [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    } else {
        std::sort(names.begin(), names.end(), oc::naturalLess);
    }
    // Taken before the count is checked, so that printing is not timed.
    const double ms = t.nsecsElapsed() / 1e6;
    if (int(names.size()) != n) std::printf("  (read %zu of %d)\n", names.size(), n);
    return ms;
}

// What the user waits for: a folder opened in Dir1 until File1, shown, has
// painted its names.
void benchFolderChange(const QString& folder, const std::vector<int>& sizes, int reps,
                       const char* locale)
{
    // LC_ALL overrides LC_COLLATE, so it must go first. Both changes must precede reloadCollation,
    // and the collator below is built from the name that results.
    qunsetenv("LC_ALL");
    qputenv("LC_COLLATE", locale);
    oc::reloadCollation();
    std::unique_ptr<QCollator> collator;
    if (oc::collationName() != "C") {
        collator = std::make_unique<QCollator>(QLocale(oc::collationName()));
        // Numeric and case-blind, as the heading printed below says; a reference sorted by other
        // rules would be no floor for this listing.
        collator->setNumericMode(true);
        collator->setCaseSensitivity(Qt::CaseInsensitive);
    }
    std::printf("Dir1 change to File1 painted, against readdir plus the natural case-blind sort\n"
                "by the collation %s (medians of %d interleaved runs):\n",
                qPrintable(oc::collationName()), reps);
    oc::setProgramFolder(folder);
    Main* m = oc::Windows::startUp<Main>();
    if (!QTest::qWaitForWindowExposed(m)) std::printf("  (window not shown)\n");
    auto* dirs = m->findChild<oc::DirList*>("Dir1");
    auto* files = m->findChild<oc::FileList*>("File1");
    double firstRatio = 0, firstRef = 0, firstList = 0;
    for (int n : sizes) {
        const QString dir = folder + QString("/many%1").arg(n);
        std::vector<double> ref, list;
        for (int rep = 0; rep < reps; ++rep) {
            ref.push_back(readdirAndSortMs(dir, n, collator.get()));
            // Going back to the parent makes the timed setPath a real change of folder in every
            // run. Events left over from this step are handled before the clock starts.
            dirs->setPath(folder);
            QCoreApplication::processEvents();
            QElapsedTimer t;
            t.start();
            dirs->setPath(dir);
            // Work queued by the change is done here, and repaint() then draws the names at once,
            // so both fall within the time.
            QCoreApplication::processEvents();
            files->viewport()->repaint();
            list.push_back(t.nsecsElapsed() / 1e6);
            if (files->ListCount() != n)
                std::printf("  (listed %d of %d)\n", files->ListCount(), n);
        }
        const double r = median(ref), l = median(list);
        std::printf("  %6d files: readdir+sort %7.1f ms, Dir1 to File1 painted %7.1f ms, "
                    "ratio %.2f (aim <= 1.3)\n",
                    n, r, l, l / r);
        // Zero means no size has been measured yet. The first size becomes the base, and later
        // ones print their growth: if the reference goes from 10 to 120 ms and the list from 12 to
        // 132 ms, that is x12.0 against x11.0.
        if (firstRatio == 0) {
            firstRatio = l / r;
            firstRef = r;
            firstList = l;
        } else {
            std::printf("  growth from %d: reference x%.1f, Dir1 to File1 x%.1f (aim: no worse)\n",
                        sizes.front(), r / firstRef, l / firstList);
        }
    }
    oc::Windows::destroyAll();
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is made, which loads the platform plugin. The probe
    // processes inherit it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Line buffering shows each result as it comes, even when the output goes to a pipe or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ocellan");
    // With an empty function here, a call to end the program leaves this process running for the
    // benchmarks that follow.
    oc::services().endProgram = [](int) {};
    QImageReader::setAllocationLimit(0); // the reference decodes 8000 x 6000 at full size
    const bool quick = app.arguments().contains("--quick");
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("images");
    writePhoto(dir.path() + "/images/Lab.jpg", 960, 720);
    // Kept in rising order: the first size is the base for growth, and the last is the folder the
    // start-up benchmark runs in.
    const std::vector<int> sizes =
        quick ? std::vector<int>{2000, 20000} : std::vector<int>{10000, 100000};
    for (int n : sizes)
        makeManyFiles(dir.path() + QString("/many%1").arg(n), n);
    benchStartUp(dir.path(), dir.path() + QString("/many%1").arg(sizes.back()), quick);
    for (const char* locale : {"C", "de_DE.UTF-8"})
        benchFolderChange(dir.path(), sizes, quick ? 5 : 11, locale);
    // --listing: start-up and listing alone, without the photos' decodes.
    if (!app.arguments().contains("--listing")) benchClick(dir.path(), quick);
    return 0;
}
