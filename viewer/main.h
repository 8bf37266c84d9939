// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The viewer's main window: the drive, directory and file lists, the picture
// frame, the thumbnail strip and the menu bar from which everything else is
// reached.
//
//  Main (11,880 x 8,310 twips client, maximised at start)
//  +-- Picture1 (list panel) -----+-- Image1 (picture frame) ---------+-- tb --+
//  |  Drive1                      |                                   | strip  |
//  |  Dir1                        |                                   | docked |
//  |  File1                       |                                   | right  |
//  +------------------------------+-----------------------------------+--------+
//  Select1 (hidden combo box), Timer2 (picture show), Line1 (under Picture1)

#include "window.h"
#include <QPointer>
#include <cstdint>

class QAction;
class QComboBox;
class QMenu;

namespace oc {
class DirList;
class DriveList;
class FileList;
class ImageFrame;
class LineControl;
class Timer;
class Picture;
class ThumbBrowse;
} // namespace oc

class Main : public oc::Window {
    Q_OBJECT
  public:
    Main();

    /// Opens a path given on the command line: a folder in the lists, or a
    /// picture's folder with the picture selected and shown as a click on it
    /// shows it. Returns why nothing was opened (the lists stay), else "".
    QString openPath(const QString& path);

    void LoadStep() override;
    bool QueryUnload(oc::UnloadReason reason) override;

    /// Zoom when the picture's HIMETRIC size exceeds the frame's twips size in
    /// either direction (the numbers compared as they stand), else clip.
    void ApplyFitRule();
    /// Loads a picture decoded no larger than the frame can show it: fitted
    /// (zoom or clip, the fit rule's modes) or stretched over the frame.
    oc::Picture LoadFramePicture(const QString& path, bool stretched = false) const;
    QString DefaultPicturePath() const;

    // Controls, in creation order.
    QComboBox* Select1;
    oc::ThumbBrowse* tb;
    oc::Timer* Timer2;
    oc::LineControl* Line1;
    QWidget* Picture1;
    oc::FileList* File1;
    oc::DirList* Dir1;
    oc::DriveList* Drive1;
    oc::ImageFrame* Image1;

    // Menus and entries.
    QMenu* File;
    QAction* mnuCut;
    QAction* mnuPaste;
    QAction* mnuPrint;
    QAction* mnuDelete;
    QAction* ByBy;
    QMenu* Program;
    QAction* mnuPicturade;
    QAction* mnuTessarel;
    QAction* mnuBMP;
    QAction* mnuGif;
    QAction* mnuJPG;
    QAction* mnuPlayer;
    QAction* mnuThumbs;
    QAction* mnuClear;
    QMenu* mnuPicturades;
    QAction* mnuStart;
    QAction* mnuStop;
    QMenu* mnuHelp;
    QAction* mnuAbout;
    QAction* mnuCredits;

    // Window state.
    std::int32_t ShowIndex = 0;  ///< the folder picture show's next name
    std::int32_t ThumbIndex = 0; ///< LoadThumbs' position in the file list

    // Handlers.
    void Drive1Change();
    void Dir1Change();
    void File1Click();
    void Select1Click();
    void mnuBMPClick();
    void mnuGifClick();
    void mnuJPGClick();
    void mnuTessarelClick();
    void mnuPlayerClick();
    void mnuAboutClick();
    void mnuCreditsClick();
    void ByByClick();
    // Picture commands (mainpicturecommands.cpp).
    void mnuCutClick();
    void mnuPasteClick();
    void mnuPrintClick();
    void mnuDeleteClick();
    void mnuClearClick();
    // Folder picture show (mainpictureshow.cpp).
    void mnuStartClick();
    void mnuStopClick();
    void Timer2Tick();
    // Thumbnails (mainthumbs.cpp).
    void mnuThumbsClick();
    void tbThumbClick(std::int32_t& Index, QString& ThumbPath, QString& ThumbCaption,
                      std::int32_t& ThumbSize, double& ThumbDate, std::int32_t& Width,
                      std::int32_t& Height, std::int32_t& Planes, std::int32_t& Colors);

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void createControls();
    void createMenus();
    void connectEvents();
    void dockStrip();
};
