// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The media player window: drive, directory and file lists of sound and video
// files on the left, the player on the right.

#include "window.h"
#include <memory>

class frmMedia : public oc::Window {
    Q_OBJECT
  public:
    frmMedia();
    ~frmMedia() override;

    void ActivateStep() override;
    /// Closing this window closes the program: Main, then every other loaded
    /// window from the last loaded down, then its own position and size go
    /// to the settings store (unless it is minimised).
    void UnloadStep() override;

  private:
    struct Private;
    std::unique_ptr<Private> d;

    void createMenus();
    void createControls();
    void connectEvents();

    void Drive1Change();
    void Dir1Change();
    void File1PathChange();
    void File1Click();
    void mnuViewerClick();
};
