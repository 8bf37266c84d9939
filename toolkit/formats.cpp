// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats.h"
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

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

QDateTime fromOleDate(double ole)
{
    const double whole = std::trunc(ole);
    const double frac = std::fabs(ole - whole);
    const QDate d = kOleEpoch.addDays(qint64(whole));
    const int ms = int(std::llround(frac * 86400000.0));
    QTime t = QTime(0, 0).addMSecs(std::min(ms, 86399999));
    return QDateTime(d, t);
}

QString GeneralDate(double ole)
{
    const QDateTime dt = fromOleDate(ole);
    const QLocale loc = QLocale::system();
    QString text = loc.toString(dt.date(), QLocale::ShortFormat);
    if (dt.time() != QTime(0, 0)) {
        // The long time form with seconds, without the time zone Qt appends to it.
        // Compiled once: a row of the thumbnail strip asks for every file.
        static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
        QString fmt = loc.timeFormat(QLocale::LongFormat);
        fmt.replace(zone, QStringLiteral(" "));
        text += ' ' + loc.toString(dt.time(), fmt.trimmed());
    }
    return text;
}

std::int64_t FileLen(const QString& path)
{
    QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile()) return -1;
    return fi.size();
}

double FileDateTime(const QString& path, bool* ok)
{
    QFileInfo fi(path);
    const bool good = fi.exists();
    if (ok) *ok = good;
    return good ? toOleDate(fi.lastModified()) : 0.0;
}

} // namespace oc
