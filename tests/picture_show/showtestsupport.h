// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the Picturade tests share: a record of every access to the show store,
// in order, and a fresh store for each case.

#include "settings.h"
#include "showstore.h"
#include <QFile>
#include <QStringList>

namespace showtest {

/// Records each store access as "read pictures/HowMany" or
/// "write pictures/1=/a/b.jpg", in the order they reached the store.
class AccessLog {
  public:
    AccessLog()
    {
        ShowStore::setAccessObserver([this](const ShowStore::Access& a) {
            m_lines.append(a.kind == ShowStore::Access::Read
                               ? "read " + a.section + '/' + a.key
                               : "write " + a.section + '/' + a.key + '=' + a.value);
        });
    }
    ~AccessLog() { ShowStore::setAccessObserver({}); }
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    const QStringList& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

  private:
    QStringList m_lines;
};

/// The settings file of Picturade in this test's settings folder.
inline QString storeFile()
{
    return oc::settingsFilePath(ShowStore::Application);
}

/// Starts from a store that holds nothing for Picturade.
inline void emptyStore()
{
    QFile::remove(storeFile());
}

/// Puts a value into the store as an earlier run would have left it.
inline void stored(const QString& section, const QString& key, const QString& value)
{
    oc::WriteSetting(ShowStore::Application, section, key, value);
}

inline QString readBack(const QString& section, const QString& key,
                        const QString& defaultValue = "<absent>")
{
    return oc::ReadSetting(ShowStore::Application, section, key, defaultValue);
}

} // namespace showtest
