// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The batch renamer, captioned "Tessarel": the user picks a folder and a
// pattern, selects files, and gives every selected file a new name built from
// a typed text, the old name and a counter (renamerules.h), after an optional
// preview. The window is loaded hidden at program start and never unloaded:
// every close or unload request is refused and answered with the quit question.

#include "renamerules.h"
#include "window.h"
#include <cstdint>
#include <memory>

class FileRenamer : public oc::Window {
    Q_OBJECT
  public:
    FileRenamer();
    ~FileRenamer() override;

    void LoadStep() override;
    void ActivateStep() override;
    /// Always refuses; asks whether to quit, and ends the program on OK.
    bool QueryUnload(oc::UnloadReason reason) override;

    /// The mode of the option button that is on.
    renamer::RenameMode Mode() const;
    /// The number of selected files at the last recount, which the keyboard
    /// alone does not start.
    std::int32_t SelectedCount() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// A folder dropped on the window opens in its lists.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

  private:
    struct Private;
    std::unique_ptr<Private> d;

    void createMenus();
    void createControls();
    void connectEvents();
    renamer::RenameInputs inputs() const;
    void focusText2();
    /// Recounts the selected entries of File1 and shows both counts.
    void UpdateSelectionCounts();

    void Drive1Change();
    void Dir1Change();
    void Text1Change();
    void File1MouseUp();
    void HScroll1Change();
    void Command1Click();
    void Command2Click();
    void Command3Click();
    void Command4Click();
    void mnuViewerClick();
    /// Ctrl+Z: gives back the last batch not yet given back.
    void undoLastBatch();
};
