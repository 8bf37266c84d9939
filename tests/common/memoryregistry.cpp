// SPDX-License-Identifier: GPL-3.0-or-later
#include "memoryregistry.h"
#include "services.h"

namespace octest {

namespace {
// Keeps registry keys and values in two flat lists, searched in order with paths and names
// compared without regard to case. setValue adds the key first, so hasKey finds the key of a
// stored value, and setText goes through setValue. RegistryScope puts one such registry into
// oc::services() and sets that slot to null at its end, so scopes must not be nested.
bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

bool MemoryRegistry::hasKey(oc::RegKey root, const QString& path) const
{
    for (const auto& k : m_keys)
        if (k.first == root && same(k.second, path)) return true;
    return false;
}

std::optional<oc::RegistryValue> MemoryRegistry::value(oc::RegKey root, const QString& path,
                                                       const QString& name) const
{
    for (const Entry& e : m_values)
        if (e.root == root && same(e.path, path) && same(e.name, name)) return e.value;
    return std::nullopt;
}

void MemoryRegistry::addKey(oc::RegKey root, const QString& path)
{
    // Parent keys are not added: after adding "A\B", hasKey still denies "A".
    if (!hasKey(root, path)) m_keys.append({root, path});
}

void MemoryRegistry::setValue(oc::RegKey root, const QString& path, const QString& name,
                              std::uint32_t type, const QByteArray& data)
{
    addKey(root, path);
    for (Entry& e : m_values)
        if (e.root == root && same(e.path, path) && same(e.name, name)) {
            // Replaces type and data but keeps the first spelling of the name.
            e.value = {type, data};
            return;
        }
    m_values.append({root, path, name, {type, data}});
}

void MemoryRegistry::setText(oc::RegKey root, const QString& path, const QString& name,
                             const QString& text)
{
    QByteArray data = text.toLocal8Bit();
    data.append('\0');
    setValue(root, path, name, oc::RegSz, data);
}

RegistryScope::RegistryScope() : m_registry(std::make_shared<MemoryRegistry>())
{
    oc::services().registry = m_registry;
}

RegistryScope::~RegistryScope()
{
    oc::services().registry = nullptr;
}

} // namespace octest
