// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store given a hand-edited file: any bytes as the INI file.
// Reading it never fails; a value written reads back as written; the first
// write either keeps every line of the file as it was or keeps a copy of the
// file first; and the file the store wrote itself is never copied again.
#include "fuzzsupport.h"
#include "settings.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <sys/time.h>

using ocfuzz::check;

namespace {

const QString kApp = QStringLiteral("Fuzzini");
QTemporaryDir* g_home = nullptr;

// A new time for the file at each input: the store looks again at a file
// whose time or size has changed, as it does when another program writes it.
void touch(const QString& file)
{
    static long stamp = 1000000000;
    ++stamp;
    const timeval times[2] = {{stamp, 0}, {stamp, 0}};
    ::utimes(QFile::encodeName(file).constData(), times);
}

QStringList copies(const QString& file)
{
    const QFileInfo fi(file);
    return QDir(fi.path()).entryList({fi.fileName() + ".unreadable-*"}, QDir::Files);
}

QSet<QByteArray> meaningfulLines(const QByteArray& text)
{
    QSet<QByteArray> lines;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (!line.trimmed().isEmpty()) lines.insert(line);
    }
    return lines;
}

QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Values as people type them and as INI files spell them awkwardly.
const char* const kValues[] = {"",      "plain", "a,b", " lead", "trail ", "x=y", "[s]",
                               "\"q\"", ";c",    "#h",  "\\",    "a\nb",   "\t",  "\xc3\xbc"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    g_home = new QTemporaryDir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(g_home->path()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray original(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString file = oc::settingsFilePath(kApp);
    QDir().mkpath(QFileInfo(file).path());
    for (const QString& c : copies(file))
        QFile::remove(QFileInfo(file).path() + '/' + c);
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(original);
    }
    touch(file);

    // Reading: any key, the numbered keys.
    (void)oc::ReadSetting(kApp, "pictures", "HowMany", "0");
    (void)oc::HighestNumberedKey(kApp, "pictures");

    // A value written reads back as written.
    static unsigned round = 0;
    const QString value = QString::fromUtf8(kValues[round++ % std::size(kValues)]) +
                          QString::fromUtf8(original.left(original.indexOf('\n')).left(40));
    oc::WriteSetting(kApp, "ocfuzz", "value", value);
    check(oc::ReadSetting(kApp, "ocfuzz", "value") == value, "a value read back otherwise", value);

    // The first write kept the file, or every line of it is still there.
    const QStringList kept = copies(file);
    if (kept.isEmpty()) {
        const QSet<QByteArray> now = meaningfulLines(contents(file));
        for (const QByteArray& line : meaningfulLines(original))
            check(now.contains(line) || line.contains("ocfuzz"), "a line lost without a copy",
                  QString::fromUtf8(line));
    } else {
        check(kept.size() == 1, "more than one copy of one file");
        check(contents(QFileInfo(file).path() + '/' + kept.first()) == original,
              "a copy that is not the file as it was");
    }

    // As the next runs find it: the value is still there, and the store's
    // own file is never copied, however often it is written again.
    for (int run = 0; run < 3; ++run) {
        touch(file);
        check(oc::ReadSetting(kApp, "ocfuzz", "value") == value, "a value lost on a later run",
              value);
        oc::WriteSetting(kApp, "ocfuzz", "again", value + QString(run, 'x'));
        check(copies(file).size() == kept.size(), "the store's own file copied as unreadable");
    }
    check(oc::ReadSetting(kApp, "ocfuzz", "value") == value, "a value lost on a later run", value);
    return 0;
}
