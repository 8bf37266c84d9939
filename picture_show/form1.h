// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form1, the playlist editor and Picturade's start-up window: walk drives and
// folders, add every picture file of a folder to the playlist, clear it, set
// the seconds per picture and the two options, start or quit the show. Its
// list mirrors the stored playlist, item k for entry k.

#include "window.h"
#include <memory>

class Form1 : public oc::Window {
    Q_OBJECT
  public:
    Form1();
    ~Form1() override;

    void LoadStep() override;

    /// Whether the show names each picture: the show-file box is anything but
    /// unticked, so a greyed box names them too.
    bool showsFileName() const;

  protected:
    /// A folder dropped on the editor opens in its lists.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    /// Pictures dropped on the playlist are added to it, as Add All adds them.
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void connectEvents();
    void AddDroppedPictures(const QStringList& paths);
    /// The playlist's new entries, numbered after the list's own.
    void AppendEntries(const QStringList& added);
    void Drive1Change();
    void Dir1Change();
    void Command6Click();
    /// Adds the store's entries to the list; false when it holds none.
    bool ListStoredEntries();
    void Command4Click();
    void Command3Click();
    void Check3Click();
    void Check1Click();
    void Command5Click();
    void Command7Click();

    struct Private;
    std::unique_ptr<Private> d;
};
