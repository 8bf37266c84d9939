// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where Picturade keeps what outlives a run: its three settings and its
// playlist, as text values in the settings store under the application name
// "Picturade". Each function here is one access to the store (or a fixed
// sequence of them), so the windows make exactly the accesses they name, in
// the order they call them.
//
//   "settings"  "delay"      seconds per picture, "1".."65"        default "5"
//               "autostart"  "1" / "0": open the show at start      default "0"
//               "showfile"   "1" / "0": show the path in the show   default "1"
//   "pictures"  "HowMany"    N, the number of entries               default "0"
//               "1".."N"     an entry's full path ("" once cleared) default "0"
//
// Keys are never deleted: a clear blanks entries 1..N and sets "HowMany" to "0".

#include "settings.h"
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class ShowStore {
  public:
    static const QString Application;

    /// One access as it reached the store: for a read, value is the text it
    /// gave back and defaultValue the default passed; for a write, the text written.
    struct Access {
        enum Kind { Read, Write };
        Kind kind = Read;
        QString section;
        QString key;
        QString value;
        QString defaultValue;
    };
    /// Sees every access after it has been made (tests record the order).
    static void setAccessObserver(std::function<void(const Access&)> observer);

    /// One command of the editor that reads or writes many keys (its load,
    /// Add All, Clear List): the store looks at its file once and the writes
    /// reach the disk together at the end. A single write outside one reaches
    /// the disk at once.
    using Command = oc::SettingsCommand;

    /// Whether another editor (or a hand edit) has changed the store since
    /// this one last read or wrote it. Not an access to any key.
    static bool changedElsewhere();

    // The playlist.
    static std::int32_t readHowMany();
    /// How many entries the editor lists for a count of howMany. The editor
    /// never writes a count above what its list can hold (32,767); a larger,
    /// hand-edited count lists up to the highest numbered entry the store
    /// holds, since the entries past it carry nothing.
    static std::int32_t entriesToList(std::int32_t howMany);
    static constexpr std::int32_t MaxWrittenCount = 32767;
    /// Entry n as stored: a path, "" after a clear, or "0" when absent.
    static QString readEntry(std::int32_t n);
    /// Append: the count first, then the entry of that number.
    static void appendEntry(std::int32_t count, const QString& path);
    /// The writes of a clear for a list of n entries: "" into entries 1..n in
    /// ascending order, then "HowMany" = "0". (The count is read beforehand
    /// with readHowMany, and the editor empties its list in between.) A count
    /// far above the entries held blanks those held (entriesToList).
    static void blankEntries(std::int32_t n);

    // The settings.
    /// The delay as text, as the editor shows it.
    static QString readDelayText();
    /// The delay as the show uses it: a whole number of seconds from 1 to 65.
    static std::int32_t readDelaySeconds();
    static bool readAutoStart();
    static bool readShowFile();
    static void writeDelay(const QString& text);
    /// A check box's value: 1 writes "1", 0 writes "0", anything else (greyed) nothing.
    static void writeAutoStart(int checkValue);
    static void writeShowFile(int checkValue);

    // The readers' conversions.
    /// The text as a signed 32-bit whole number, a fraction rounded to the
    /// nearest (halves to the even neighbour); nullopt for text that is no
    /// number or does not fit.
    static std::optional<std::int32_t> toWholeNumber(const QString& text);
    /// On only when the text is a number equal to 1 ("1", "1.0", " 1 ").
    static bool isOn(const QString& text);
    /// The show's delay range.
    static constexpr std::int32_t MinDelay = 1;
    static constexpr std::int32_t MaxDelay = 65;
    /// A delay brought into 1..65 (the timer cannot tick slower than 65.535 s,
    /// and a delay of 0 would never tick).
    static std::int32_t clampDelay(std::int32_t seconds);
};
