// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QElapsedTimer>
#include <QListWidget>

namespace oc {

class FolderWatch;

/// The directory list: the open folder's ancestors from the volume root down,
/// then its subfolders. A double click or Enter opens a folder. Change fires on
/// a real change of Path, whether the user or code made it.
class DirList : public QListWidget {
    Q_OBJECT
  public:
    explicit DirList(QWidget* parent = nullptr);

    QString Path() const { return m_path; }
    /// Opens a folder. "c:\" and its spellings stand for "/". Returns 0, or
    /// ErrDeviceUnavailable (68) when the volume is not ready, or ErrPathNotFound
    /// (76) when the folder does not exist or cannot be read; on failure the
    /// list stays as it was.
    int setPath(const QString& path);
    /// Moves to a drive: the folder last shown on that volume, or its root.
    int setPathToDrive(const QString& driveText);
    void Refresh();
    /// How many times the list has followed a change of its subfolders on disk by itself.
    int changesFollowed() const { return m_changesFollowed; }
    /// Type-ahead: the typed text finds a folder by its name; the indentation
    /// that shows the tree does not count.
    void keyboardSearch(const QString& search) override;

  Q_SIGNALS:
    void Change();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    bool fill(const QString& path, bool fresh = false);
    void openItem(QListWidgetItem* item);
    /// Fills the list again when a subfolder came or went, keeping the
    /// current folder and the scroll position, firing nothing.
    void followDisk(const QStringList& names, bool whole);
    QString m_path;
    FolderWatch* m_watch;
    int m_changesFollowed = 0;
    bool m_unread = true; ///< the start-up folder is read only when first shown or asked for
    QString m_search;
    QElapsedTimer m_searchTime;
};

} // namespace oc
