// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The batch renamer, captioned "Tessarel": the user picks a folder and a
// pattern, selects files, and gives every selected file a new name built from
// a typed text, the old name and a counter (renamerules.h), after an optional
// preview. The window is loaded hidden at program start and never unloaded:
// every close or unload request is refused and answered with the quit question.
//
//  FileRenamer (7,320 x 5,580 twips client, fixed)
//  +-- Frame1 "File Operations" -------------+  Drive1
//  |  Label3 [Text2                    ]     |  Dir1
//  |  (o)Replace ( )Before ( )After          |
//  |  ======================= Line1/Line2    |
//  |  Label6      [x] Check1                 |  Label2  Text1
//  |  [Text3]     Label4  Label5 HScroll1    |  Label8  Label1
//  +-----------------------------------------+
//     Command3                                 File1
//  List1          Command2
//                 Command1
//                 Command4

#include "renamerules.h"
#include "window.h"
#include <array>
#include <cstdint>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStringListModel;

namespace oc {
class CheckBox;
class DirList;
class DriveList;
class FileList;
class LineControl;
} // namespace oc

class FileRenamer : public oc::Window {
    Q_OBJECT
  public:
    FileRenamer();

    void LoadStep() override;
    void ActivateStep() override;
    /// Always refuses; asks whether to quit, and ends the program on OK.
    bool QueryUnload(oc::UnloadReason reason) override;

    /// Recounts the selected entries of File1 and shows both counts.
    void UpdateSelectionCounts();
    /// The mode of the option button that is on.
    renamer::RenameMode Mode() const;

    // Controls, in the order of the layout table.
    QGroupBox* Frame1;
    QLabel* Label3;
    QLineEdit* Text2;
    std::array<QRadioButton*, 3> Option1; ///< Replace, Before, After: the index is the mode
    oc::LineControl* Line1;
    oc::LineControl* Line2;
    QLabel* Label6;
    oc::CheckBox* Check1;
    QLineEdit* Text3;
    QLabel* Label4;
    QLabel* Label5;
    QScrollBar* HScroll1;
    QPushButton* Command3;
    QListView* List1; ///< the preview lines, in a plain string model
    QPushButton* Command2;
    QPushButton* Command1;
    QPushButton* Command4;
    oc::DriveList* Drive1;
    oc::DirList* Dir1;
    QLabel* Label2;
    QLineEdit* Text1;
    QLabel* Label8;
    QLabel* Label1;
    oc::FileList* File1;

    // Menu.
    QMenu* File;
    QAction* mnuViewer;

    // Window state. A signed 32-bit count: a folder may hold more files than 16 bits count.
    std::int32_t SelectedCount = 0;

    // Handlers.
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

  private:
    void createMenus();
    void createControls();
    void connectEvents();
    renamer::RenameInputs inputs() const;
    QStringListModel* m_list1Lines = nullptr;
    void focusText2();
};
