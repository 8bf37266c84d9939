// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An in-memory registry backend with typed values, installed for the life of
// the object.

#include "registry.h"
#include <QList>

namespace octest {

class MemoryRegistry : public oc::RegistryBackend {
  public:
    struct Entry {
        oc::RegKey root;
        QString path;
        QString name;
        oc::RegistryValue value;
    };

    bool hasKey(oc::RegKey root, const QString& path) const override;
    std::optional<oc::RegistryValue> value(oc::RegKey root, const QString& path,
                                           const QString& name) const override;

    void addKey(oc::RegKey root, const QString& path);
    void setValue(oc::RegKey root, const QString& path, const QString& name, std::uint32_t type,
                  const QByteArray& data);
    /// A plain-text value stored as usual, with its closing NUL.
    void setText(oc::RegKey root, const QString& path, const QString& name, const QString& text);

  private:
    QList<QPair<oc::RegKey, QString>> m_keys;
    QList<Entry> m_values;
};

/// Installs a fresh in-memory registry and restores the system's on destruction.
class RegistryScope {
  public:
    RegistryScope();
    ~RegistryScope();
    MemoryRegistry& registry() { return *m_registry; }

  private:
    std::shared_ptr<MemoryRegistry> m_registry;
};

} // namespace octest
