// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats.h"
#include "fileaccess.h"
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <ctime>

namespace oc {

QString FormatBytes(std::int64_t bytes)
{
    QString digits;
    if (bytes != 0) {
        const QString sep = QLocale::system().groupSeparator();
        const bool neg = bytes < 0;
        QString plain = QString::number(neg ? -bytes : bytes);
        for (int i = 0; i < plain.size(); ++i) {
            if (i > 0 && (plain.size() - i) % 3 == 0) digits += sep;
            digits += plain[i];
        }
        if (neg) digits.prepend('-');
    }
    return digits + " Bytes";
}

namespace {
const QDate kOleEpoch(1899, 12, 30);
}

double toOleDate(const QDateTime& dt)
{
    const QDateTime local = dt.toLocalTime();
    const double days = double(kOleEpoch.daysTo(local.date()));
    const double frac = local.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the fraction still counts forward from midnight.
    return days >= 0 ? days + frac : days - frac;
}

namespace {

/// The calendar day and the time of day an OLE date stands for, as written.
std::pair<QDate, QTime> oleParts(double ole)
{
    const double whole = std::trunc(ole);
    const double frac = std::fabs(ole - whole);
    const QDate d = kOleEpoch.addDays(qint64(whole));
    const int ms = int(std::llround(frac * 86400000.0));
    return {d, QTime(0, 0).addMSecs(std::min(ms, 86399999))};
}

/// The long time form with seconds, without the time zone Qt appends to it.
/// Made once a thread: a row of the thumbnail strip asks for every file, and
/// the system's locale is read when the program starts.
const QString& longTimeFormat()
{
    thread_local const QString fmt = [] {
        static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
        QString f = QLocale::system().timeFormat(QLocale::LongFormat);
        f.replace(zone, QStringLiteral(" "));
        return f.trimmed();
    }();
    return fmt;
}

/// The OLE date of a moment in local time. The C library's own conversion:
/// Qt's asks the system for the time zone again on every call, which costs
/// more than the rest of a strip row's texts.
double localOleDate(qint64 msecsSinceEpoch)
{
    const std::time_t secs = std::time_t(msecsSinceEpoch / 1000 - (msecsSinceEpoch % 1000 < 0));
    const int ms = int(msecsSinceEpoch - qint64(secs) * 1000);
    std::tm local{};
    if (!localtime_r(&secs, &local))
        return toOleDate(QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch));
    const QDate date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    const double days = double(kOleEpoch.daysTo(date));
    // A leap second reads as the last moment of its minute.
    const int second = std::min(local.tm_sec, 59);
    const double frac =
        ((local.tm_hour * 60 + local.tm_min) * 60 + second) * 1000.0 / 86400000.0 + ms / 86400000.0;
    return days >= 0 ? days + frac : days - frac;
}

} // namespace

QDateTime fromOleDate(double ole)
{
    const auto [d, t] = oleParts(ole);
    return QDateTime(d, t);
}

QString GeneralDate(double ole)
{
    // The day and time as the date holds them: no local moment is made of
    // them, so nothing asks the time zone.
    const auto [date, time] = oleParts(ole);
    const QLocale loc = QLocale::system();
    QString text = loc.toString(date, QLocale::ShortFormat);
    if (time != QTime(0, 0)) text += ' ' + loc.toString(time, longTimeFormat());
    return text;
}

std::int64_t FileLen(const QString& path)
{
    PathFacts facts;
    if (pathFacts(path, &facts) != 0 || facts.kind != PathKind::File) return -1;
    return facts.size;
}

double FileDateTime(const QString& path, bool* ok)
{
    // One look at the file, and no time zone asked of the system for it.
    PathFacts facts;
    const bool good = pathFacts(path, &facts) == 0;
    if (ok) *ok = good;
    return good ? localOleDate(facts.modifiedMsecs) : 0.0;
}

} // namespace oc
