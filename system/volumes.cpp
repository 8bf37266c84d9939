// SPDX-License-Identifier: GPL-3.0-or-later
#include "volumes.h"
#include "services.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <map>

namespace oc {

namespace {

// Matches paths and drive texts to volumes and remembers a folder for each volume. Lookups go
// through volumes(), which takes the replacement from services() if one is set and otherwise the
// cached mount table. rememberFolder() files a folder under the root that volumeOf() finds, and
// lastFolderOn() looks it up by that same root.
std::map<QString, QString>& lastFolders()
{
    static std::map<QString, QString> m;
    return m;
}

// Reading the mount table costs milliseconds, and one step of the program (its
// start-up, a drive change) asks for it dozens of times: it is read once per
// step, and afresh once the program has waited for events again.
QList<Volume> g_mounted;
bool g_mountedValid = false;

QList<Volume> mountedVolumes()
{
    if (g_mountedValid) return g_mounted;
    g_mounted = systemVolumes();
    // Without an application object no timer could end the cache, so the table is then read at
    // every call.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        g_mountedValid = true;
        QTimer::singleShot(0, app, [] { g_mountedValid = false; });
    }
    return g_mounted;
}

} // namespace

QList<Volume> volumes()
{
    const auto& replaced = services().volumes;
    return replaced ? replaced() : mountedVolumes();
}

bool isSystemDriveText(const QString& text)
{
    const QString t = text.trimmed().toLower();
    return t == "c:" || t == "c:\\" || t == "c:/";
}

Volume volumeOf(const QString& path)
{
    const QString system = systemDriveRoot();
    // Stands in when the list has no system drive; a listed one replaces it and brings its label.
    Volume best{system, QString()};
    for (const Volume& v : volumes()) {
        if (v.root == system) {
            best = v;
            break;
        }
    }
    qsizetype bestLen = system.size();
    for (const Volume& v : volumes()) {
        if (v.root == system) continue;
        // The added slash keeps "/media/usb2" off the volume "/media/usb". For "/media/a/b/c", the
        // root "/media/a/b" (10 characters) beats "/media/a" (8), whatever their order in the
        // list.
        if ((path == v.root || path.startsWith(v.root + '/')) && v.root.size() > bestLen) {
            best = v;
            bestLen = v.root.size();
        }
    }
    return best;
}

bool volumeForDriveText(const QString& driveText, Volume* out)
{
    const QList<Volume> all = volumes();
    // Relies on the list having the system drive first.
    if (isSystemDriveText(driveText)) {
        *out = all.isEmpty() ? Volume{systemDriveRoot(), QString()} : all.first();
        return true;
    }
    for (const Volume& v : all) {
        if (v.text() == driveText || v.root == driveText) {
            *out = v;
            return true;
        }
    }
    return false;
}

bool volumeReady(const Volume& v)
{
    QFileInfo fi(v.root);
    return fi.exists() && fi.isDir() && fi.isReadable() && QDir(v.root).isReadable();
}

QString lastFolderOn(const Volume& v)
{
    auto it = lastFolders().find(v.root);
    // The folder may have gone since it was remembered, so it is checked at each lookup; the entry
    // stays and counts again if the folder returns.
    if (it != lastFolders().end() && QFileInfo(it->second).isDir()) return it->second;
    return v.root;
}

void rememberFolder(const QString& folder)
{
    lastFolders()[volumeOf(folder).root] = folder;
}

} // namespace oc
