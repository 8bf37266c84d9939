// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The registry's answers on this machine. A Linux desktop has no registry, so
// there (systemregistry_linux.cpp) the few values the programs read come from
// where the same facts live:
//   SOFTWARE\Microsoft\Windows\CurrentVersion  RegisteredOwner
//       the user's full name (first field of the password entry's GECOS field)
//   SOFTWARE\Microsoft\Windows\CurrentVersion  RegisteredOrganization
//       the ORGANIZATION environment variable
//   SOFTWARE\Microsoft\Shared Tools\MSInfo     PATH
//       the full path of the first system-information program on PATH
// Each is plain text ending in a NUL; an empty or absent source is an absent value.

#include "registry.h"
#include <QStringList>

namespace oc {

class SystemRegistry : public RegistryBackend {
  public:
    bool hasKey(RegKey root, const QString& path) const override;
    std::optional<RegistryValue> value(RegKey root, const QString& path,
                                       const QString& name) const override;

    /// The system-information programs looked for, in order of preference.
    static const QStringList& systemInfoPrograms();
};

} // namespace oc
