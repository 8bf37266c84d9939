// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QListView>
#include <QPointer>
#include <QStringList>
#include <vector>

class QStringListModel;

namespace oc {

class FolderWatch;

/// The file list: the names of the files of one folder that match Pattern
/// (";"-joined wildcards, case-blind), in natural case-blind order. Names that
/// are not valid UTF-8 are never listed. Click fires when ListIndex changes
/// (mouse, keyboard or code) to an entry, and on a click on the current entry.
class FileList : public QListView {
    Q_OBJECT
  public:
    enum MultiSelectMode { MultiSelectNone = 0, MultiSelectSimple = 1, MultiSelectExtended = 2 };

    explicit FileList(QWidget* parent = nullptr);

    QString Path() const { return m_path; }
    /// Returns 0, or ErrPathNotFound / ErrDeviceUnavailable; the list stays on failure.
    int setPath(const QString& path);
    QString Pattern() const { return m_pattern; }
    /// A real change re-reads the folder.
    void setPattern(const QString& pattern);
    void setShowHidden(bool on);
    void setMultiSelect(MultiSelectMode mode);

    int ListCount() const { return int(entries().size()); }
    QString List(int index) const;
    const QStringList& names() const { return entries(); }
    int ListIndex() const;
    void setListIndex(int index);
    /// The name at ListIndex, or "".
    QString FileName() const;

    bool Selected(int index) const;
    void setSelected(int index, bool on);
    /// Counted from the selection's ranges, not entry by entry.
    int SelectedCount() const;
    /// The selected flag of every entry, in list order, read from the
    /// selection's ranges.
    std::vector<bool> selectedFlags() const;
    /// Select every entry / none, each in one step.
    void selectAllEntries();
    void selectNoEntries();

    /// Re-reads the folder; ListIndex becomes -1.
    void Refresh();
    /// Whether the list follows the disk by itself (it does unless turned off).
    void setFollowDisk(bool on);
    /// How many times the list has followed a change on disk by itself.
    int changesFollowed() const { return m_changesFollowed; }

    /// While one lives, a walk through the list by index sees it stay as it
    /// is: what changes on disk meanwhile shows once the last one ends.
    class FollowLater {
      public:
        explicit FollowLater(FileList* list);
        ~FollowLater();
        FollowLater(const FollowLater&) = delete;
        FollowLater& operator=(const FollowLater&) = delete;

      private:
        QPointer<FileList> m_list;
    };

    /// Lists the names of a folder as the list would (for benchmarks and other lists).
    static QStringList listFolder(const QString& folder, const QStringList& patterns,
                                  bool showHidden, bool* ok = nullptr);
    static QStringList splitPattern(const QString& pattern);
    static bool matchesPattern(const QString& name, const QStringList& patterns);

  Q_SIGNALS:
    void Click();
    void DblClick();
    void MouseUp(int button, int shift, float x, float y);
    void PathChange();
    void PatternChange();

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    /// An entry dragged out offers its file (the selected ones in a list of many).
    void startDrag(Qt::DropActions supportedActions) override;

  private:
    /// Whether the entry's name runs past what the list shows of it.
    bool nameIsCut(const QModelIndex& index) const;
    bool relist(const QString& path, bool fresh = false);
    /// The names, read now if the folder has not been read yet.
    const QStringList& entries() const;
    void onCurrentChanged();
    /// Follows names that came or went on disk, keeping the selection, the
    /// current entry and the scroll position, and firing nothing.
    void followDisk(const QStringList& names, bool whole);
    void followName(const QString& name);
    void relistKeepingSelection();
    QStringListModel* m_model;
    FolderWatch* m_watch;
    int m_changesFollowed = 0;
    int m_followLater = 0;
    bool m_followDisk = true;
    QStringList m_heldNames;
    bool m_heldWhole = false;
    QStringList m_names;
    QStringList m_patterns;
    QString m_path;
    QString m_pattern = "*.*";
    bool m_showHidden = false;
    bool m_silent = false;
    bool m_unread = true; ///< the start-up folder is read only when first needed
    int m_pressRow = -2;
};

/// Natural, case-blind order: "IMG_2" before "IMG_10".
bool naturalLess(const QString& a, const QString& b);
/// Sorts names into naturalLess's order, faster than std::sort with it.
void naturalSort(QStringList& names);

} // namespace oc
