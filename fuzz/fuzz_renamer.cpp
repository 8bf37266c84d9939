// SPDX-License-Identifier: GPL-3.0-or-later
// The renamer's name composition from any name text, mode, counter and file
// name: the new name is the old one's parts, the text and the counter in the
// order the mode says; the counter's text reads back as the counter; the new
// path is the folder joined with the new name; and a new name holds no
// folder separator that the text and the old name did not bring in.
#include "fuzzsupport.h"
#include "program.h"
#include "renamerules.h"
#include <QCoreApplication>

using ocfuzz::check;
using renamer::RenameMode;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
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
    return 0;
}
