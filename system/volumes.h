// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drives are the mounted volumes that hold real file systems, "/" first.
// A drive's text is its root path, followed by " [label]" when it has a label.

#include <QList>
#include <QString>

namespace oc {

struct Volume {
    QString root;  ///< mount point, "/" for the system drive
    QString label; ///< may be empty
    QString text() const { return label.isEmpty() ? root : root + " [" + label + "]"; }
};

/// The root of the system drive, which "c:\" stands for: "/".
QString systemDriveRoot();

/// The listed volumes, the system drive first, then by root path: those of
/// services().volumes when a test set it, else systemVolumes().
QList<Volume> volumes();
/// The machine's own volumes that hold real file systems, the system drive first.
QList<Volume> systemVolumes();

/// The volume whose root is the longest prefix of path ("/" when none other).
Volume volumeOf(const QString& path);
/// The volume named by a drive text (a listed text, a root path, or "c:\", "C:", ...).
/// Returns false when the text names no listed volume.
bool volumeForDriveText(const QString& driveText, Volume* out);
/// True for the texts that stand for the system drive: "c:", "c:\", "C:", "C:\".
bool isSystemDriveText(const QString& text);

/// A volume is ready when its root exists and can be read.
bool volumeReady(const Volume& v);

/// The folder last shown on a volume by any directory list (its root when none).
QString lastFolderOn(const Volume& v);
void rememberFolder(const QString& folder);

/// Error numbers the lists report.
inline constexpr int ErrDeviceUnavailable = 68;
inline constexpr int ErrPathNotFound = 76;

} // namespace oc
