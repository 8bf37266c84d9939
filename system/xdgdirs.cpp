// SPDX-License-Identifier: GPL-3.0-or-later
#include "xdgdirs.h"
#include <QDir>
#include <QFile>
#include <cstdlib>
#include <string>

namespace oc {

namespace {

// Holds the XDG variables to absolute paths. ignoreRelativeXdgDirs() changes the process's own
// environment, so it has to run before the code that reads these variables. xdgStateHome() makes
// the same check itself and gives the same answer with or without that call.
bool isAbsolute(const std::string& path)
{
    return !path.empty() && path.front() == '/';
}

} // namespace

QString xdgStateHome()
{
    const char* value = std::getenv("XDG_STATE_HOME");
    if (value && isAbsolute(value)) return QFile::decodeName(value);
    return QDir::homePath() + "/.local/state";
}

void ignoreRelativeXdgDirs()
{
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
                             "XDG_RUNTIME_DIR"}) {
        const char* value = std::getenv(name);
        // An empty value means the default already.
        if (value && *value && !isAbsolute(value)) ::unsetenv(name);
    }
    for (const char* name : {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        const std::string all = value;
        std::string kept;
        bool dropped = false;
        // "/a:b::/c" becomes "/a:/c": "b" is relative and dropped, and the empty entry is skipped.
        for (std::size_t from = 0; from <= all.size();) {
            std::size_t to = all.find(':', from);
            if (to == std::string::npos) to = all.size();
            const std::string entry = all.substr(from, to - from);
            if (isAbsolute(entry)) {
                if (!kept.empty()) kept += ':';
                kept += entry;
            } else if (!entry.empty()) {
                // Empty entries do not count as dropped, so a list with no relative entry stays
                // exactly as it was.
                dropped = true;
            }
            from = to + 1;
        }
        if (!dropped) continue;
        // With no entry left the variable is removed, so that readers fall back to their default.
        if (kept.empty())
            ::unsetenv(name);
        else
            ::setenv(name, kept.c_str(), 1);
    }
}

} // namespace oc
