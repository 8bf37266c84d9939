// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "picture.h"
#include "syscolor.h"
#include <QFrame>
#include <QPixmap>

namespace oc {

class FramePlayer;

/// The viewer's picture frame: one picture, shown clipped at its own size,
/// stretched over the frame, or zoomed to the largest size that fits, always
/// centred, on the back colour. A moving picture plays there, sized and
/// placed as its first frame is.
class ImageFrame : public QFrame {
    Q_OBJECT
  public:
    enum SizeMode { Clip = 0, Stretch = 1, Zoom = 3 };

    explicit ImageFrame(QWidget* parent = nullptr);

    const oc::Picture& Picture() const { return m_picture; }
    void setPicture(const oc::Picture& p);
    int PictureSizeMode() const { return m_mode; }
    void setPictureSizeMode(int mode);
    void setBackColor(OleColor c);
    /// 0 flat, 1 raised, 2 sunken.
    void setSpecialEffect(int effect);

    double WidthTwips() const;
    double HeightTwips() const;

    /// The rectangle the picture is drawn into, in widget pixels (empty without a picture).
    QRect pictureRect() const;
    /// What plays a moving picture; null until the first one is shown.
    const FramePlayer* player() const { return m_player; }

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    QSize drawnSize() const;
    void playLater();
    void play();
    oc::Picture m_picture;
    int m_mode = Clip;
    QPixmap m_cache;
    QSize m_cacheFor;
    FramePlayer* m_player = nullptr;
    bool m_playQueued = false;
};

} // namespace oc
