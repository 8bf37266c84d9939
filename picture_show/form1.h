// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form1, the playlist editor and Picturade's start-up window: walk drives and
// folders, add every picture file of a folder to the playlist, clear it, set
// the seconds per picture and the two options, start or quit the show. The
// list List1 mirrors the stored playlist, item k for entry k.

#include "window.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace oc {
class CheckBox;
class DirList;
class DriveList;
class FileList;
} // namespace oc

class Form1 : public oc::Window {
    Q_OBJECT
  public:
    Form1();

    void LoadStep() override;

    QPushButton* Command7; ///< "Quit"
    QPushButton* Command5; ///< "Start"
    QPushButton* Command3; ///< "Set Timer"
    QPushButton* Command4; ///< "Clear List"
    QPushButton* Command6; ///< "Add All"
    oc::CheckBox* Check3;  ///< auto-start
    QLineEdit* Text1;      ///< the delay
    oc::CheckBox* Check1;  ///< show the file name
    oc::DirList* Dir1;
    oc::DriveList* Drive1;
    QListWidget* List1;
    oc::FileList* File1;
    QLabel* Image2;
    QLabel* Image1;
    QLabel* Label1;

    void Drive1Change();
    void Dir1Change();
    void Command6Click();
    void AddCurrentFile();
    void Command4Click();
    void Command3Click();
    void Check3Click();
    void Check1Click();
    void Command5Click();
    void Command7Click();

  private:
    void connectEvents();
};
