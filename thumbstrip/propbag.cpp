// SPDX-License-Identifier: GPL-3.0-or-later
#include "propbag.h"
#include <QStringList>

namespace oc {

// Form data may name a key twice, even in different case. The later value then wins, but the first
// pair's spelling and place stay, so each key has one entry.
PropBag::PropBag(std::initializer_list<QPair<QString, std::int32_t>> stored)
{
    for (const auto& kv : stored) {
        const int i = indexOf(kv.first);
        if (i >= 0)
            m_entries[i].second = kv.second;
        else
            m_entries.append(kv);
    }
}

int PropBag::indexOf(const QString& key) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].first.compare(key, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

std::int32_t PropBag::ReadProperty(const QString& key, std::int32_t defaultValue) const
{
    const int i = indexOf(key);
    return i < 0 ? defaultValue : m_entries[i].second;
}

void PropBag::WriteProperty(const QString& key, std::int32_t value, std::int32_t defaultValue)
{
    const int i = indexOf(key);
    // Dropping the entry also gives up its place: a key that returns to its default and is later
    // written with another value is appended last. For example, writing 80 with default 80 removes
    // a stored 100, and the next read with default 80 gives 80.
    if (value == defaultValue) {
        if (i >= 0) m_entries.removeAt(i);
        return;
    }
    if (i >= 0)
        m_entries[i].second = value;
    else
        m_entries.append({key, value});
}

QStringList PropBag::keys() const
{
    QStringList k;
    for (const auto& e : m_entries)
        k.append(e.first);
    return k;
}

} // namespace oc
