// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The viewer's main window: the drive, directory and file lists, the picture
// frame, the thumbnail strip and the menu bar from which everything else is
// reached. Its controls and menu entries carry their names as objectName;
// the layout table in main.cpp lists them.

#include "window.h"
#include <cstdint>
#include <memory>

namespace oc {
class Picture;
struct ThumbClickArgs;
} // namespace oc

class Main : public oc::Window {
    Q_OBJECT
  public:
    Main();
    ~Main() override;

    /// Opens a path given on the command line: a folder in the lists, or a
    /// picture's folder with the picture selected and shown as a click on it
    /// shows it. Returns why nothing was opened (the lists stay), else "".
    /// Before the window's first drawing has reached the screen, the lists
    /// and the blanked frame are drawn first and the picture's decode follows.
    QString openPath(const QString& path);
    /// The same for a path as the command line gives it, in bytes. A name
    /// that is not UTF-8 is one the lists never show (and decoded it would
    /// be another file's): it is reported as not listed, and nothing opens.
    QString openPathBytes(const QByteArray& path);

    void LoadStep() override;
    bool QueryUnload(oc::UnloadReason reason) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    /// A picture or folder dropped on the window opens as openPath opens it
    /// (of several, the first); what is not a local file is refused.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

  private:
    struct Private;
    // The controls (owned by their parents) and two positions. Those may die
    // with the window: Start and LoadThumbs set them before they read them.
    std::unique_ptr<Private> d;

    void createControls();
    void createMenus();
    void connectEvents();
    void dockStrip();

    /// Zoom when the picture's HIMETRIC size exceeds the frame's twips size in
    /// either direction (the numbers compared as they stand), else clip.
    void ApplyFitRule();
    /// Loads a picture decoded no larger than the frame can show it: fitted
    /// (zoom or clip, the fit rule's modes) or stretched over the frame.
    oc::Picture LoadFramePicture(const QString& path, bool stretched = false) const;
    /// The frame's inside in device pixels: the most a picture is drawn at.
    QSize frameShownSize() const;
    QString DefaultPicturePath() const;

    // Handlers.
    void Drive1Change();
    void Dir1Change();
    void File1Click();
    /// The click's steps from the load on.
    void showFilePicture(const QString& path);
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
    void tbThumbClick(oc::ThumbClickArgs* e);
};
