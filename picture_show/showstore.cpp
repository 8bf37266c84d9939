// SPDX-License-Identifier: GPL-3.0-or-later
#include "showstore.h"
#include "numbers.h"
#include "settings.h"
#include <algorithm>
#include <cmath>

const QString ShowStore::Application = QStringLiteral("Picturade");

namespace {

const QString Settings = QStringLiteral("settings");
const QString Pictures = QStringLiteral("pictures");
const QString HowMany = QStringLiteral("HowMany");

// Kept inside a function so that it is built at first use, whatever the order of static
// initialisation. It is empty until one is set, so read and write test it before calling.
std::function<void(const ShowStore::Access&)>& observer()
{
    static std::function<void(const ShowStore::Access&)> o;
    return o;
}

QString read(const QString& section, const QString& key, const QString& defaultValue)
{
    const QString v = oc::ReadSetting(ShowStore::Application, section, key, defaultValue);
    if (observer()) observer()({ShowStore::Access::Read, section, key, v, defaultValue});
    return v;
}

void write(const QString& section, const QString& key, const QString& value)
{
    oc::WriteSetting(ShowStore::Application, section, key, value);
    if (observer()) observer()({ShowStore::Access::Write, section, key, value, QString()});
}

std::optional<double> toNumber(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A stored value that is not a number (a hand edit) reads as its default would.
std::int32_t wholeOr(const QString& text, const QString& defaultValue)
{
    if (const auto n = ShowStore::toWholeNumber(text)) return *n;
    return ShowStore::toWholeNumber(defaultValue).value_or(0);
}

bool onOr(const QString& text, const QString& defaultValue)
{
    // Only text that is no number falls back to the default. With a default of "1", "2" is off but
    // "yes" is on.
    return toNumber(text) ? ShowStore::isOn(text) : ShowStore::isOn(defaultValue);
}

void writeCheck(const QString& key, int checkValue)
{
    if (checkValue == 1)
        write(Settings, key, QStringLiteral("1"));
    else if (checkValue == 0)
        write(Settings, key, QStringLiteral("0"));
}

} // namespace

void ShowStore::setAccessObserver(std::function<void(const Access&)> o)
{
    // Replaces the observer set before; an empty function ends the observing.
    observer() = std::move(o);
}

bool ShowStore::changedElsewhere()
{
    return oc::SettingsChangedElsewhere(Application);
}

std::int32_t ShowStore::readHowMany()
{
    // The same default serves the store and the conversion, so an absent key and unreadable text
    // end at the same number.
    const QString d = QStringLiteral("0");
    return wholeOr(read(Pictures, HowMany, d), d);
}

std::int32_t ShowStore::entriesToList(std::int32_t howMany)
{
    if (howMany <= MaxWrittenCount) return howMany;
    const std::int64_t highest = oc::HighestNumberedKey(Application, Pictures);
    // A count of 1000000 with 40 as the highest numbered key gives 40. The smaller value never
    // exceeds howMany, so it fits 32 bits.
    return std::int32_t(std::min<std::int64_t>(howMany, highest));
}

QString ShowStore::readEntry(std::int32_t n)
{
    return read(Pictures, QString::number(n), QStringLiteral("0"));
}

void ShowStore::appendEntry(std::int32_t count, const QString& path)
{
    // count is the new total and also the new entry's key: the fourth picture writes "4" under
    // HowMany and its path under "4".
    write(Pictures, HowMany, QString::number(count));
    write(Pictures, QString::number(count), path);
}

void ShowStore::blankEntries(std::int32_t n)
{
    const std::int32_t held = entriesToList(n);
    // The counter is 64-bit so that it can step past the largest 32-bit count. With n at 0 or
    // below the loop does nothing, and only the count is written.
    for (std::int64_t i = 1; i <= held; ++i)
        write(Pictures, QString::number(i), QString(""));
    write(Pictures, HowMany, QStringLiteral("0"));
}

QString ShowStore::readDelayText()
{
    // Neither converted nor clamped: a stored "90" comes back as "90" here, while readDelaySeconds
    // gives 65.
    return read(Settings, QStringLiteral("delay"), QStringLiteral("5"));
}

std::int32_t ShowStore::readDelaySeconds()
{
    const QString d = QStringLiteral("5");
    // The default replaces unreadable text before the clamp: "abc" gives 5, "0" gives 1.
    return clampDelay(wholeOr(read(Settings, QStringLiteral("delay"), d), d));
}

bool ShowStore::readAutoStart()
{
    const QString d = QStringLiteral("0");
    return onOr(read(Settings, QStringLiteral("autostart"), d), d);
}

bool ShowStore::readShowFile()
{
    const QString d = QStringLiteral("1");
    return onOr(read(Settings, QStringLiteral("showfile"), d), d);
}

void ShowStore::writeDelay(const QString& text)
{
    write(Settings, QStringLiteral("delay"), text);
}
void ShowStore::writeAutoStart(int checkValue)
{
    writeCheck(QStringLiteral("autostart"), checkValue);
}
void ShowStore::writeShowFile(int checkValue)
{
    writeCheck(QStringLiteral("showfile"), checkValue);
}

std::optional<std::int32_t> ShowStore::toWholeNumber(const QString& text)
{
    const auto v = toNumber(text);
    if (!v) return std::nullopt;
    return oc::toInt32HalfEven(*v);
}

bool ShowStore::isOn(const QString& text)
{
    const auto v = toNumber(text);
    // The comparison is exact, so "1.5" is off, and so is text that is no number.
    return v && *v == 1.0;
}

std::int32_t ShowStore::clampDelay(std::int32_t seconds)
{
    return std::clamp(seconds, MinDelay, MaxDelay);
}
