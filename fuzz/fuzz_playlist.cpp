// SPDX-License-Identifier: GPL-3.0-or-later
// Picturade's playlist and settings as the editor loads them, from any bytes
// as its INI file: the count, the entries it lists, the delay and the two
// options. The delay is always one the show can time; the editor never
// lists more entries than the count, nor (for a count above what it writes)
// more than the highest entry the store holds.
#include "fuzzsupport.h"
#include "settings.h"
#include "showstore.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <sys/time.h>

using ocfuzz::check;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString file = oc::settingsFilePath(ShowStore::Application);
    QDir().mkpath(QFileInfo(file).path());
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    // Another program's write, as far as the store can tell.
    static long stamp = 1000000000;
    ++stamp;
    const timeval times[2] = {{stamp, 0}, {stamp, 0}};
    ::utimes(QFile::encodeName(file).constData(), times);

    const ShowStore::Command command;
    const std::int32_t howMany = ShowStore::readHowMany();
    const std::int32_t listed = ShowStore::entriesToList(howMany);
    check(listed <= std::max(howMany, 0) || listed <= 0, "more entries listed than counted");
    if (howMany > ShowStore::MaxWrittenCount)
        check(listed <= oc::HighestNumberedKey(ShowStore::Application, "pictures"),
              "entries listed past the highest one held");
    // The entries themselves, as far as a run can afford to read them.
    for (std::int32_t i = 1; i <= std::min<std::int32_t>(listed, 2000); ++i)
        (void)ShowStore::readEntry(i);
    const std::int32_t delay = ShowStore::readDelaySeconds();
    check(delay >= ShowStore::MinDelay && delay <= ShowStore::MaxDelay,
          "a delay the show cannot time");
    (void)ShowStore::readDelayText();
    (void)ShowStore::readAutoStart();
    (void)ShowStore::readShowFile();
    return 0;
}
