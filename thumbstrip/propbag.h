// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The host's property store: the form data in which a host keeps the designer
// properties of the controls it places.

#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>
#include <initializer_list>

namespace oc {

/// Values are signed 32-bit numbers filed under a key. Keys are compared
/// without regard to case; the store keeps its keys in the order they were
/// first written. A value equal to the default it is written with is not
/// stored, so reading it back answers that default again.
class PropBag {
  public:
    PropBag() = default;
    /// Form data as stored: the given values under their keys, in this order.
    PropBag(std::initializer_list<QPair<QString, std::int32_t>> stored);
    virtual ~PropBag() = default;

    /// The stored value, or defaultValue when the key is absent.
    virtual std::int32_t ReadProperty(const QString& key, std::int32_t defaultValue) const;
    /// Stores the value; a value equal to defaultValue removes the key instead.
    virtual void WriteProperty(const QString& key, std::int32_t value, std::int32_t defaultValue);

    bool contains(const QString& key) const { return indexOf(key) >= 0; }
    /// The stored keys, in the order they were first written.
    QStringList keys() const;
    int count() const { return int(m_entries.size()); }
    void clear() { m_entries.clear(); }

  private:
    int indexOf(const QString& key) const;
    QList<QPair<QString, std::int32_t>> m_entries;
};

} // namespace oc
