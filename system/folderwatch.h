// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Watching one folder for names that come and go, so that a list showing the
// folder can follow the disk. Changes are gathered for a moment and told in
// one report: a burst of thousands costs a few reports, not thousands.

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace oc {

class FolderWatch : public QObject {
    Q_OBJECT
  public:
    explicit FolderWatch(QObject* parent = nullptr);
    ~FolderWatch() override;
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    /// Watches folder instead of what was watched before; "" watches nothing.
    /// False when the folder cannot be watched (the list then shows it unwatched).
    bool watch(const QString& folder);
    QString folder() const { return m_folder; }

    /// How long changes gather before they are reported, in ms.
    static constexpr int kGatherMs = 150;
    /// Beyond this many names in one report, the folder is best read again whole.
    static constexpr int kManyNames = 2000;

  Q_SIGNALS:
    /// Names in the folder that appeared or went (or both) since the last
    /// report. whole: too many to name, or the folder itself was removed or
    /// moved, or the system lost count: look at the whole folder again.
    void changed(const QStringList& names, bool whole);

  private:
    friend class FolderWatchHub;
    void note(const QString& name);
    void noteWhole();
    void report();
    QString m_folder;
    int m_wd = -1;
    QSet<QString> m_names;
    bool m_whole = false;
    QTimer m_gather;
};

/// Watching the system's table of mounted volumes: changed() follows a
/// volume being mounted or unmounted, gathered as a folder's changes are.
class MountWatch : public QObject {
    Q_OBJECT
  public:
    explicit MountWatch(QObject* parent = nullptr);
    ~MountWatch() override;
    MountWatch(const MountWatch&) = delete;
    MountWatch& operator=(const MountWatch&) = delete;

  Q_SIGNALS:
    void changed();

  private:
    int m_fd = -1;
    QTimer m_gather;
};

} // namespace oc
