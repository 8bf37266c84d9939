// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A desktop trash of the test's own. HOME and XDG_DATA_HOME point into one
// fresh temporary folder, so a trashed file lands in <root>/data/Trash on the
// same volume as the test's files, wherever the machine's /tmp and home lie.
// The data folder does not exist until the trash makes it. GLib reads these
// folders once per process: make the sandbox before anything asks it (the
// start of initTestCase), and check isValid().

#include <QString>
#include <QTemporaryDir>

namespace octest {

class TrashSandbox {
  public:
    TrashSandbox();
    /// False when GLib had read the folders before the sandbox set them.
    bool isValid() const { return m_valid; }
    QString root() const { return m_root.path(); }
    QString dataHome() const { return root() + "/data"; }
    QString trashFiles() const { return dataHome() + "/Trash/files"; }
    QString trashInfo() const { return dataHome() + "/Trash/info"; }
    /// An empty folder that is the process's current folder from now on.
    QString currentFolder() const { return root() + "/cwd"; }
    /// A fresh folder under the sandbox for a test's files.
    QString makeFolder(const QString& name) const;

    /// The original place a trashed file's .trashinfo records ("" when unreadable).
    QString trashedFrom(const QString& trashedName) const;
    /// Puts a trashed file back where its .trashinfo says and drops the record,
    /// as a file manager's restore (or `gio trash --restore`) does. Refuses to
    /// overwrite a file that is there again.
    bool restore(const QString& trashedName) const;

  private:
    QTemporaryDir m_root;
    bool m_valid = false;
};

} // namespace octest
