// SPDX-License-Identifier: GPL-3.0-or-later
#include "registry.h"
#include "services.h"
#include "systemregistry.h"
#include <QHash>
#include <cstring>

namespace oc {

namespace {

// Answers the open, query and close calls from a backend, without writing to it. Opening turns a
// root or an already open handle into a root and full path, recorded in g_open under a new number.
// Queries find that record and ask the backend anew, and closing drops it. The table and the
// counter have no lock, so calls must not overlap between threads.
struct OpenKey {
    RegKey root = 0;
    QString path;
    std::uint32_t access = 0;
};

QHash<RegKey, OpenKey> g_open;
RegKey g_nextHandle = 0x100;

const RegistryBackend& backend()
{
    static const SystemRegistry system;
    const auto& replaced = services().registry;
    return replaced ? *replaced : system;
}

bool isRoot(RegKey k)
{
    return k >= 0x80000000 && k <= 0x80000006;
}

} // namespace

long RegOpenKeyEx(RegKey root, const QString& subKey, std::uint32_t options, std::uint32_t access,
                  RegKey* result)
{
    if (!result || options != 0) return ErrorInvalidParameter;
    *result = 0;
    OpenKey k;
    if (isRoot(root)) {
        k.root = root;
        k.path = subKey;
    } else {
        const auto parent = g_open.constFind(root);
        if (parent == g_open.constEnd()) return ErrorInvalidHandle;
        k.root = parent->root;
        // "Microsoft" under an open "SOFTWARE" is stored as "SOFTWARE\Microsoft", so the new
        // handle stays usable after its parent is closed.
        k.path = subKey.isEmpty() ? parent->path : parent->path + '\\' + subKey;
    }
    if (!backend().hasKey(k.root, k.path)) return ErrorFileNotFound;
    k.access = access;
    const RegKey handle = g_nextHandle++;
    g_open.insert(handle, k);
    *result = handle;
    return ErrorSuccess;
}

long RegQueryValueEx(RegKey key, const QString& valueName, std::uint32_t* type, char* data,
                     std::uint32_t* length)
{
    const auto k = g_open.constFind(key);
    if (k == g_open.constEnd()) return ErrorInvalidHandle;
    if (!(k->access & KeyQueryValue)) return ErrorAccessDenied;
    if (data && !length) return ErrorInvalidParameter;
    const std::optional<RegistryValue> v = backend().value(k->root, k->path, valueName);
    if (!v) return ErrorFileNotFound;
    if (type) *type = v->type;
    const auto size = static_cast<std::uint32_t>(v->data.size());
    if (!data) {
        if (length) *length = size;
        return ErrorSuccess;
    }
    // The type has been stored by now, so the caller gets it even with ErrorMoreData; the buffer
    // is left untouched.
    if (*length < size) {
        *length = size;
        return ErrorMoreData;
    }
    if (size > 0) std::memcpy(data, v->data.constData(), size);
    *length = size;
    return ErrorSuccess;
}

long RegCloseKey(RegKey key)
{
    // Roots have no record in g_open, so there is nothing to remove.
    if (isRoot(key)) return ErrorSuccess;
    return g_open.remove(key) ? ErrorSuccess : ErrorInvalidHandle;
}

} // namespace oc
