// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help window: the program's help page in a browser control. Its work is
// done by the main window's Contents command and by the browser itself.

#include "window.h"
#include <memory>

class frmBrowser : public oc::Window {
    Q_OBJECT
  public:
    frmBrowser();
    ~frmBrowser() override;

    /// Shows the page at a location (a local path or a URL), read afresh and
    /// from its top, also when it is the page already shown.
    void Navigate(const QString& location);

  private:
    struct Private;
    std::unique_ptr<Private> d;

    void createMenus();
    void createControls();

    /// Closes the window, as its close box does.
    void mnuExitClick();
    /// Prints the page shown on the default printer; a failure is silent.
    void mnuPrintClick();
};
