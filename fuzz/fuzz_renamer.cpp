// SPDX-License-Identifier: GPL-3.0-or-later
// The renamer's name composition from any name text, mode, counter and file
// name: the new name is the old one's parts, the text and the counter in the
// order the mode says; the counter's text reads back as the counter; the new
// path is the folder joined with the new name; and a new name holds no
// folder separator that the text and the old name did not bring in. Then the
// batch as planned for real files in a folder: a name it would give never
// holds "/" or NUL nor is "." or "..", no two files get one name, each gets
// the name its counter composes, the plan stops before the first file whose
// name cannot be given, and planning renames nothing.
#include "fuzzsupport.h"
#include "program.h"
#include "renamebatch.h"
#include "renamerules.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <limits>

using ocfuzz::check;
using renamer::RenameMode;

namespace {

QTemporaryDir* g_folder = nullptr;
// Files that are always there, beside the one the input names.
const QStringList kOthers = {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"),
                             QStringLiteral("007.jpg")};

QStringList listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

void planned(RenameMode mode, const QString& nameText, const QString& fileName,
             std::int32_t counter)
{
    const QString folder = g_folder->path();
    const bool ours = renamer::IsFileName(fileName) && !kOthers.contains(fileName);
    QFile made(folder + '/' + fileName);
    if (ours && !made.open(QIODevice::WriteOnly)) return; // too long for the file system
    made.close();
    QStringList names;
    if (ours) names << fileName;
    names << kOthers;
    const std::vector<bool> selected(std::size_t(names.size()), true);
    renamer::RenameInputs inputs;
    inputs.mode = mode;
    inputs.nameText = nameText;
    inputs.beginText = renamer::BeginCounterText(counter);
    inputs.stepText = QStringLiteral("1");
    const QStringList before = listing(folder);
    const renamer::BatchPlan plan = renamer::PlanBatch(folder, names, selected, inputs);
    check(listing(folder) == before, "a file renamed while planning");
    check(plan.entries.size() <= std::size_t(names.size()), "more files planned than selected");
    QSet<QString> given;
    for (std::size_t i = 0; i < plan.entries.size(); ++i) {
        const renamer::BatchEntry& e = plan.entries[i];
        check(e.from == names.at(qsizetype(i)), "a file planned out of its order", e.from);
        check(renamer::IsFileName(e.to) && !e.to.contains('/') && !e.to.contains(QChar(0)),
              "a new name that is no file name", e.to);
        check(e.to == renamer::ComposeName(mode, nameText, e.from, counter + std::int32_t(i)),
              "a new name other than its counter composes", e.to);
        check(!given.contains(e.to), "two files given one name", e.to);
        given.insert(e.to);
    }
    // The first file whose name could not be given ends the plan before it.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (counter > std::numeric_limits<std::int32_t>::max() - std::int32_t(i)) break;
        if (renamer::IsFileName(
                renamer::ComposeName(mode, nameText, names.at(i), counter + std::int32_t(i))))
            continue;
        check(plan.entries.size() <= std::size_t(i) && plan.failsAfter,
              "a plan past a name that is no file name");
        break;
    }
    if (ours) QFile::remove(made.fileName());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    g_folder = new QTemporaryDir;
    for (const QString& name : kOthers) {
        QFile f(g_folder->filePath(name));
        f.open(QIODevice::WriteOnly);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ocfuzz::Input in(data, size);
    const auto mode = RenameMode(in.byte() % 3);
    const std::int32_t counter = in.int32();
    const QString nameText = QString::fromUtf8(in.piece());
    const QString fileName = QString::fromUtf8(in.piece());
    const QString folder = QString::fromUtf8(in.rest());

    const renamer::NameParts parts = renamer::SplitFileName(fileName);
    check(parts.base + parts.extension == fileName, "a split that loses part of the name");
    check(parts.extension.isEmpty() || parts.extension.startsWith('.'),
          "an extension without its dot");

    const QString count = renamer::CounterText(counter);
    bool ok = false;
    check(count.toLongLong(&ok) == counter && ok, "a counter text that reads otherwise", count);
    check(count.size() >= 3, "a counter of fewer than three digits", count);

    const QString composed = renamer::ComposeName(mode, nameText, fileName, counter);
    QString expected;
    switch (mode) {
    case RenameMode::Replace:
        expected = nameText + count + parts.extension;
        break;
    case RenameMode::Before:
        expected = nameText + parts.base + count + parts.extension;
        break;
    case RenameMode::After:
        expected = parts.base + nameText + count + parts.extension;
        break;
    }
    check(composed == expected, "a name composed otherwise than its mode says", composed);
    if (!nameText.contains('/') && !fileName.contains('/'))
        check(!composed.contains('/'), "a folder separator out of nowhere", composed);
    check(renamer::ComposeNewPath(folder, mode, nameText, fileName, counter) ==
              oc::fullPath(folder, composed),
          "a new path that is not the folder and the new name");

    // The counter's own reading: blanks count for nothing wherever they stand.
    QString spaced = nameText;
    spaced.remove(' ').remove('\t').remove('\n');
    const double a = renamer::NumericValue(nameText), b = renamer::NumericValue(spaced);
    check(a == b || (a != a && b != b), "blanks that change a number", nameText);

    planned(mode, nameText, fileName, counter);
    return 0;
}
