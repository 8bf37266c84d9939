// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Number and date formats and the file facts the programs show.

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace oc {

/// "###,### Bytes": digits grouped by the locale's separator, no leading
/// zeros, then " Bytes"; 0 gives " Bytes".
QString FormatBytes(std::int64_t bytes);

/// OLE Automation date: days since 30 December 1899, local time; the fraction is the time of day.
double toOleDate(const QDateTime& dt);
QDateTime fromOleDate(double oleDate);

/// The general date form: the locale's short date, then its time unless the time is midnight.
QString GeneralDate(double oleDate);

/// Length of a file in bytes, or -1 when it cannot be read.
std::int64_t FileLen(const QString& path);
/// Last-modified date and time of a file as an OLE date, or 0 with ok false when unreadable.
double FileDateTime(const QString& path, bool* ok = nullptr);

} // namespace oc
