// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemregistry.h"
#include <QStandardPaths>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace oc {

namespace {

// Answers registry lookups from the password entry, the environment and the search path. value()
// compares key and name without regard to case, fetches the fact afresh at each call and passes it
// through text(), which turns an empty string into no value. hasKey() knows the same two keys but
// does not look at the sources, so a key can exist while its values are absent.
bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString fullUserName()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit, hence the fallback size.
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is no error: the call returns 0 and leaves found null. The entry's
    // strings lie in buffer, which must outlive their use.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_gecos)
        return {};
    // GECOS: full name, room, work phone, home phone, other, separated by commas.
    return QString::fromLocal8Bit(found->pw_gecos).section(',', 0, 0).trimmed();
}

// The closing NUL is part of the data: "abc" gives 4 bytes.
std::optional<RegistryValue> text(const QString& s)
{
    if (s.isEmpty()) return std::nullopt;
    RegistryValue v;
    v.type = RegSz;
    v.data = s.toLocal8Bit();
    v.data.append('\0');
    return v;
}

} // namespace

const QStringList& SystemRegistry::systemInfoPrograms()
{
    static const QStringList names = {"hardinfo", "kinfocenter", "gnome-system-monitor",
                                      "lshw-gtk"};
    return names;
}

bool SystemRegistry::hasKey(RegKey root, const QString& path) const
{
    return root == HKeyLocalMachine && (same(path, CurrentVersionKey) || same(path, MsInfoKey));
}

std::optional<RegistryValue> SystemRegistry::value(RegKey root, const QString& path,
                                                   const QString& name) const
{
    if (root != HKeyLocalMachine) return std::nullopt;
    if (same(path, CurrentVersionKey)) {
        if (same(name, "RegisteredOwner")) return text(fullUserName());
        if (same(name, "RegisteredOrganization"))
            return text(QString::fromLocal8Bit(qgetenv("ORGANIZATION")).trimmed());
    } else if (same(path, MsInfoKey) && same(name, "PATH")) {
        // The first program found wins, so the list's order is the preference.
        for (const QString& program : systemInfoPrograms()) {
            const QString found = QStandardPaths::findExecutable(program);
            if (!found.isEmpty()) return text(found);
        }
    }
    return std::nullopt;
}

} // namespace oc
