// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-user store of text settings: application, section, key -> text.
// One INI file per application under $XDG_CONFIG_HOME/<application>/.
// Every write reaches the disk before the call returns.

#include <QString>

namespace oc {

/// Stores value; "" is stored as an empty text, never as a removal.
void WriteSetting(const QString& application, const QString& section, const QString& key,
                  const QString& value);
/// The stored text, or defaultValue when application, section or key is absent.
QString ReadSetting(const QString& application, const QString& section, const QString& key,
                    const QString& defaultValue = QString());

/// The file that holds an application's settings.
QString settingsFilePath(const QString& application);

} // namespace oc
