// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box: the program's title with a light echo, its version,
// description and notices, whom this machine is registered to, and a button
// that starts the system information program when one can be found.
//
//  frmAbout (5,310 x 4,725 twips client, fixed dialog border)
//  picIcon   lblTitle (0) / (1)
//            lblVersion
//            lblCopyright
//            lblDescription
//            lblLicense
//            lblUserLabels  lblUserInfo
//  ------------------- Line1 (1) / (0) ------------
//  lblWarning                      cmdAction (0) OK
//                                  cmdAction (1) System Info

#include "registry.h"
#include "window.h"
#include <array>

class QLabel;
class QPushButton;

namespace oc {
class LineControl;
}

class frmAbout : public oc::Window {
    Q_OBJECT
  public:
    frmAbout();

    void LoadStep() override;

    /// The text of a plain-text registry value, or "" when the key cannot be
    /// opened, the value is missing, is of another type or cannot be read.
    static QString ReadRegistryString(oc::RegKey root, const QString& keyPath,
                                      const QString& valueName);

    // Controls, in creation order.
    QLabel* picIcon;
    std::array<QPushButton*, 2> cmdAction;
    QLabel* lblCopyright;
    std::array<oc::LineControl*, 2> Line1;
    QLabel* lblUserInfo;
    QLabel* lblUserLabels;
    QLabel* lblLicense;
    QLabel* lblDescription;
    std::array<QLabel*, 2> lblTitle;
    QLabel* lblVersion;
    QLabel* lblWarning;

    /// The system information program's path, or "" when none was found.
    QString SysInfoPath;

    void cmdActionClick(int index);

  protected:
    /// Enter presses the focused button, else OK; Esc presses OK.
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void createControls();
    void connectEvents();
};
