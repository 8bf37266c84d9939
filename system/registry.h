// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A read-only registry with the classic calls: open a key under a root, query
// a value's type and length, query it into a buffer, close the key. Callers
// keep the classic steps; the answers come from a backend. The system backend
// answers from this machine (see systemregistry.h); tests put one of their
// own with typed values into services().registry.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace oc {

using RegKey = std::uintptr_t;
inline constexpr RegKey HKeyLocalMachine = 0x80000002;

/// The keys the programs read, under HKeyLocalMachine.
inline const QString CurrentVersionKey =
    QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
inline const QString MsInfoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSInfo");
inline const QString SharedToolsLocationKey =
    QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");

/// Access right: read the key's values.
inline constexpr std::uint32_t KeyQueryValue = 0x0001;

/// Value types.
inline constexpr std::uint32_t RegNone = 0;
inline constexpr std::uint32_t RegSz = 1;       ///< plain text
inline constexpr std::uint32_t RegExpandSz = 2; ///< text with variables to expand
inline constexpr std::uint32_t RegBinary = 3;
inline constexpr std::uint32_t RegDword = 4;
inline constexpr std::uint32_t RegMultiSz = 7;

/// Results.
inline constexpr long ErrorSuccess = 0;
inline constexpr long ErrorFileNotFound = 2;
inline constexpr long ErrorAccessDenied = 5;
inline constexpr long ErrorInvalidHandle = 6;
inline constexpr long ErrorInvalidParameter = 87;
inline constexpr long ErrorMoreData = 234;

/// A stored value: its type and its bytes as stored (text values usually end in a NUL).
struct RegistryValue {
    std::uint32_t type = RegNone;
    QByteArray data;
};

/// Where the answers come from. Key paths use "\" between their parts; key
/// paths and value names are compared without regard to case.
class RegistryBackend {
  public:
    virtual ~RegistryBackend() = default;
    virtual bool hasKey(RegKey root, const QString& path) const = 0;
    virtual std::optional<RegistryValue> value(RegKey root, const QString& path,
                                               const QString& name) const = 0;
};

/// Opens subKey under a root key. options must be 0. On success *result holds
/// a handle for RegQueryValueEx and RegCloseKey.
long RegOpenKeyEx(RegKey root, const QString& subKey, std::uint32_t options, std::uint32_t access,
                  RegKey* result);
/// Reads a value of an open key. type, when given, receives the value's type.
/// With data null, *length receives the value's size in bytes. With data,
/// *length is the buffer's size: when it is too small the call returns
/// ErrorMoreData and *length the size needed; otherwise the bytes are copied
/// and *length is their count.
long RegQueryValueEx(RegKey key, const QString& valueName, std::uint32_t* type, char* data,
                     std::uint32_t* length);
long RegCloseKey(RegKey key);

} // namespace oc
