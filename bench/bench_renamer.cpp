// SPDX-License-Identifier: GPL-3.0-or-later
// The renamer over one folder of many files: select all and preview at 1,000
// and at 10,000 files (their time should grow no faster than the count), and
// the rename of 10,000 files against a plain renameat2 loop over the same old
// and new names, measured in the same run. Then the batch planned whole and
// carried out through the undo journal (its record synced before the first
// rename) against the walk that renamed file by file: for the same names, for
// a renumbering that the file-by-file walk could not do at all (each new name
// the next file's old one) and for 5,000 swaps through temporary names.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_renamer

#include "benchsupport.h"
#include "dirlist.h"
#include "filelist.h"
#include "filerenamer.h"
#include "messagebox.h"
#include "program.h"
#include "renamebatch.h"
#include "renamefile.h"
#include "renamejournal.h"
#include "renamerules.h"
#include "services.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <vector>

namespace {

constexpr int Runs = 9;

using bench::median;

double medianMs(const std::function<void()>& setUp, const std::function<void()>& timed)
{
    std::vector<double> ms;
    for (int i = 0; i < Runs; ++i) {
        setUp();
        QElapsedTimer t;
        t.start();
        timed();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(ms);
}

QString makeFolder(const QTemporaryDir& root, int count)
{
    const QString folder = root.filePath(QString("files%1").arg(count));
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        QFile f(folder + QString("/IMG_%1.jpg").arg(i));
        if (!f.open(QIODevice::WriteOnly))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
    }
    return folder;
}

/// The renamer's controls, found by their names as the tests find them.
struct Renamer {
    explicit Renamer(FileRenamer* w)
        : Dir1(w->findChild<oc::DirList*>("Dir1")), File1(w->findChild<oc::FileList*>("File1")),
          Text2(w->findChild<QLineEdit*>("Text2")), Text3(w->findChild<QLineEdit*>("Text3")),
          Command1(w->findChild<QPushButton*>("Command1")),
          Command2(w->findChild<QPushButton*>("Command2")),
          Command3(w->findChild<QPushButton*>("Command3")),
          Command4(w->findChild<QPushButton*>("Command4"))
    {
    }
    oc::DirList* Dir1;
    oc::FileList* File1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
};

struct Sizes {
    double selectAll;
    double preview;
};

Sizes measureSelectAndPreview(const Renamer& w, const QString& folder)
{
    w.Dir1->setPath(folder);
    w.Text2->setText("Trip");
    w.Text3->setText("1");
    Sizes s;
    s.selectAll = medianMs([&w] { w.Command2->click(); }, [&w] { w.Command1->click(); });
    s.preview = medianMs([&w] { w.Command1->click(); }, [&w] { w.Command3->click(); });
    return s;
}

// Old and new names of the walk, as bytes for the plain loop.
void plannedNames(const QString& folder, const QStringList& names, std::vector<QByteArray>* from,
                  std::vector<QByteArray>* to)
{
    from->clear();
    to->clear();
    renamer::RenameWalk(names, std::vector<bool>(std::size_t(names.size()), true),
                        renamer::RenameInputs{renamer::RenameMode::Replace, "Trip", "1", "1"},
                        [&](const renamer::RenameStep& s) {
                            from->push_back(QFile::encodeName(oc::fullPath(folder, s.fileName)));
                            to->push_back(QFile::encodeName(oc::fullPath(folder, s.newName)));
                            return true;
                        });
}

void renameAll(const std::vector<QByteArray>& from, const std::vector<QByteArray>& to)
{
    for (std::size_t i = 0; i < from.size(); ++i)
        if (::renameat2(AT_FDCWD, from[i].constData(), AT_FDCWD, to[i].constData(),
                        RENAME_NOREPLACE) != 0)
            std::fprintf(stderr, "rename failed: %s\n", from[i].constData());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir state;
    // The undo journal of these batches is the benchmark's own.
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    oc::services().messageBox = [](const oc::MessageBoxCall&) { return oc::IdOk; };
    QTemporaryDir root;
    const Renamer w(oc::Windows::get<FileRenamer>());

    const QString small = makeFolder(root, 1000);
    const QString large = makeFolder(root, 10000);
    const Sizes s1 = measureSelectAndPreview(w, small);
    const Sizes s10 = measureSelectAndPreview(w, large);
    std::printf(
        "select all:   1,000 files %8.3f ms   10,000 files %8.3f ms   ratio %5.2f (aim <= 12)\n",
        s1.selectAll, s10.selectAll, s10.selectAll / s1.selectAll);
    std::printf(
        "preview:      1,000 files %8.2f ms   10,000 files %8.2f ms   ratio %5.2f (aim <= 12)\n",
        s1.preview, s10.preview, s10.preview / s1.preview);

    // The rename of 10,000 files, each way put back between runs.
    w.Dir1->setPath(large);
    const QStringList oldNames = w.File1->names();
    std::vector<QByteArray> from, to;
    plannedNames(large, oldNames, &from, &to);
    const auto putBack = [&] {
        if (!QFile::exists(QString::fromLocal8Bit(from.front()))) renameAll(to, from);
    };

    // The three take turns, so that a busy moment of the machine or the file
    // system's caches favour none of them; each gives its median run.
    const renamer::RenameInputs in{renamer::RenameMode::Replace, "Trip", "1", "1"};
    const std::vector<bool> all(std::size_t(oldNames.size()), true);
    std::vector<double> plainMs, walkMs, commandMs;
    for (int round = 0; round < Runs; ++round) {
        QElapsedTimer t;
        putBack();
        t.start();
        renameAll(from, to);
        plainMs.push_back(t.nsecsElapsed() / 1e6);

        putBack();
        t.start();
        renamer::RenameWalk(oldNames, all, in, [&](const renamer::RenameStep& s) {
            return oc::RenameFileNoReplace(oc::fullPath(large, s.fileName),
                                           renamer::ComposeNewPath(large, in.mode, in.nameText,
                                                                   s.fileName, s.counter)) == 0;
        });
        walkMs.push_back(t.nsecsElapsed() / 1e6);

        putBack();
        w.File1->Refresh();
        w.Text3->setText("1");
        w.Command1->click();
        t.start();
        w.Command4->click();
        commandMs.push_back(t.nsecsElapsed() / 1e6);
    }
    const double plain = median(plainMs), walk = median(walkMs), command = median(commandMs);
    putBack();

    // The planned batch against today's walk, for three kinds of batch.
    renamer::RenameJournal journal;
    const auto walkOnce = [&] {
        renamer::RenameWalk(oldNames, all, in, [&](const renamer::RenameStep& s) {
            return oc::RenameFileNoReplace(oc::fullPath(large, s.fileName),
                                           renamer::ComposeNewPath(large, in.mode, in.nameText,
                                                                   s.fileName, s.counter)) == 0;
        });
    };
    const auto planned = [&](const QString& folder, const QStringList& names,
                             const renamer::RenameInputs& inputs) {
        const renamer::BatchPlan plan = renamer::PlanBatch(
            folder, names, std::vector<bool>(std::size_t(names.size()), true), inputs);
        if (plan.failsAfter) std::fprintf(stderr, "planned batch stopped early\n");
        renamer::RunPlannedBatch(journal, folder, plan.entries);
    };
    const QString numbered = root.filePath("numbered");
    const QString swapped = root.filePath("swapped");
    QDir().mkpath(numbered);
    QDir().mkpath(swapped);
    for (int k = 1; k <= 10000; ++k) {
        QFile(numbered + QString("/r%1.jpg").arg(k, 3, 10, QChar(u'0'))).open(QIODevice::WriteOnly);
        QFile(swapped + QString("/s-%1.jpg").arg(k, 3, 10, QChar(u'0'))).open(QIODevice::WriteOnly);
    }
    w.Dir1->setPath(numbered);
    const QStringList numberedNames = w.File1->names();
    w.Dir1->setPath(swapped);
    const QStringList swappedNames = w.File1->names();
    QStringList shiftedNames;
    for (int k = 2; k <= 10001; ++k)
        shiftedNames.append(QString("r%1.jpg").arg(k, 3, 10, QChar(u'0')));
    const renamer::RenameInputs up{renamer::RenameMode::Replace, "r", "2", "1"};
    const renamer::RenameInputs down{renamer::RenameMode::Replace, "r", "1", "1"};
    const renamer::RenameInputs swap{renamer::RenameMode::Replace, "s", "-10000", "1"};
    std::vector<double> todayMs, sameMs, renumberMs, swapMs;
    for (int round = 0; round < Runs; ++round) {
        QElapsedTimer t;
        putBack();
        t.start();
        walkOnce();
        todayMs.push_back(t.nsecsElapsed() / 1e6);

        putBack();
        t.start();
        planned(large, oldNames, in);
        sameMs.push_back(t.nsecsElapsed() / 1e6);

        t.start();
        planned(numbered, numberedNames, up);
        renumberMs.push_back(t.nsecsElapsed() / 1e6);
        planned(numbered, shiftedNames, down); // back, untimed

        // A swap batch gives the same names again: run twice, timed once.
        t.start();
        planned(swapped, swappedNames, swap);
        swapMs.push_back(t.nsecsElapsed() / 1e6);
        planned(swapped, swappedNames, swap);
    }
    const double today = median(todayMs);

    std::printf("rename 10,000: plain renameat2 loop %8.2f ms\n", plain);
    std::printf("               rename walk          %8.2f ms   ratio %5.2f (aim <= 1.5)\n", walk,
                walk / plain);
    std::printf(
        "               whole command        %8.2f ms   ratio %5.2f (with re-reading the folder)\n",
        command, command / plain);
    std::printf("planned batch, 10,000 files, journal synced, against the walk file by file "
                "(%.2f ms):\n",
                today);
    std::printf("               the same new names   %8.2f ms   ratio %5.2f (aim <= 1.5)\n",
                median(sameMs), median(sameMs) / today);
    std::printf("               a renumbering        %8.2f ms   ratio %5.2f (aim <= 1.5)\n",
                median(renumberMs), median(renumberMs) / today);
    std::printf(
        "               5,000 swaps          %8.2f ms   ratio %5.2f (three renames a swap)\n",
        median(swapMs), median(swapMs) / today);
    oc::Windows::destroyAll();
    return 0;
}
