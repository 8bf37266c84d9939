// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-user store of text settings: application, section, key -> text.
// One INI file per application under $XDG_CONFIG_HOME/<application>/.
// Every write reaches the disk before the call returns, unless it is part of
// a SettingsCommand, whose writes reach the disk together at its end. The file
// on disk is always whole: it is replaced by a rename, never written in place.

#include <QString>
#include <cstdint>

namespace oc {

/// Stores value; "" is stored as an empty text, never as a removal.
void WriteSetting(const QString& application, const QString& section, const QString& key,
                  const QString& value);
/// The stored text, or defaultValue when application, section or key is absent.
QString ReadSetting(const QString& application, const QString& section, const QString& key,
                    const QString& defaultValue = QString());

/// The highest n for which section holds the key "n" (decimal digits, no sign,
/// blank or leading zero), or 0 when it holds none.
std::int64_t HighestNumberedKey(const QString& application, const QString& section);

/// True when another program (another copy of this one, a hand edit) has
/// changed the application's file since this program last read or wrote it.
/// False before its first access: nothing has been read that could be stale.
bool SettingsChangedElsewhere(const QString& application);

/// The file that holds an application's settings.
QString settingsFilePath(const QString& application);

/// One command of the user that reads or writes many keys (adding a folder to
/// a list, clearing it, loading it). While one is open, each store looks at
/// its file on disk once, at its first access, rather than at every key, and
/// writes wait in memory; they reach the disk in one rewrite when the
/// outermost command ends. Commands nest.
class SettingsCommand {
  public:
    SettingsCommand();
    ~SettingsCommand();
    SettingsCommand(const SettingsCommand&) = delete;
    SettingsCommand& operator=(const SettingsCommand&) = delete;
};

} // namespace oc
