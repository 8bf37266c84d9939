// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The media player window: drive, directory and file lists of sound and video
// files on the left, the player on the right.
//
//  frmMedia (8,100 x 6,165 twips client, sizable, controls in fixed places)
//  +-- Drive1 --------+-- mPlayer (its top 480 twips above the client area) --+
//  +-- Dir1 ----------+                                                       |
//  +-- File1 ---------+                                                       |
//  +------------------+-------------------------------------------------------+
//  Menu: File > &Ocellan

#include "window.h"

class MediaPlayer;
class QAction;
class QMenu;

namespace oc {
class DirList;
class DriveList;
class FileList;
} // namespace oc

class frmMedia : public oc::Window {
    Q_OBJECT
  public:
    frmMedia();

    void ActivateStep() override;
    /// Closing this window closes the program: Main, then every other loaded
    /// window from the last loaded down, then its own position and size go
    /// to the settings store (unless it is minimised).
    void UnloadStep() override;

    // Controls, in creation order.
    MediaPlayer* mPlayer;
    oc::FileList* File1;
    oc::DirList* Dir1;
    oc::DriveList* Drive1;

    QMenu* mnuExit;
    QAction* mnuViewer;

    // Handlers.
    void Drive1Change();
    void Dir1Change();
    void File1PathChange();
    void File1Click();
    void mnuViewerClick();

  private:
    void createControls();
    void createMenus();
    void connectEvents();
};
