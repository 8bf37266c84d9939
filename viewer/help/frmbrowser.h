// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help window: the program's help page in a browser control. Its work is
// done by the main window's Contents command and by the browser itself.
//
//  frmBrowser (8,295 x 6,225 twips client, fixed)
//  +-- WebBrowser1 (120, 0; 8,055 x 6,015) --+
//  Menu: &File > &Exit, &Print

#include "window.h"

class QAction;
class QMenu;

namespace oc {
class WebBrowser;
}

class frmBrowser : public oc::Window {
    Q_OBJECT
  public:
    frmBrowser();

    oc::WebBrowser* WebBrowser1;

    QMenu* mnuFile;
    QAction* mnuExit;
    QAction* mnuPrint;

    /// Closes the window, as its close box does.
    void mnuExitClick();
    /// Prints the page shown on the default printer; a failure is silent.
    void mnuPrintClick();

  private:
    void createMenus();
    void connectEvents();
};
