// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The show's plain image control: it takes the size of the picture put into
// it and draws it at that size, never stretched. Given a bound (the screen),
// a picture larger than it is shown whole, reduced to fit with its
// proportions kept, and decoded already reduced. Shown at its own size, a
// picture is decoded only where the window shows it, so a large photo never
// costs more than a screen-sized decode. A moving picture plays at the size
// and place of its first frame.

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

namespace oc {
class FramePlayer;
}

class ShowPicture : public QWidget {
    Q_OBJECT
  public:
    explicit ShowPicture(QWidget* parent = nullptr);

    /// Takes the picture that path names (its size from the file's header)
    /// and resizes to it, or to the largest size inside `bound` with its
    /// proportions when it is larger than that. False, and no picture, when
    /// the loader cannot read it.
    bool setPictureFile(const QString& path, const QSize& bound = QSize());
    bool hasPicture() const { return !m_path.isEmpty(); }

    /// Decodes the part of the picture that lies inside the parent widget, as
    /// the control now stands. False, and no picture, when the file cannot be
    /// decoded after all (damaged past its header).
    bool decodeVisiblePart();
    /// The part decoded, in the picture's own pixels (empty before a decode);
    /// the whole picture when it is shown reduced.
    QRect decodedPart() const { return m_partRect; }
    /// Whether the picture is shown smaller than its own size.
    bool reduced() const { return hasPicture() && size() != m_ownSize; }
    QImage decodedImage() const { return m_part; }
    /// What plays a moving picture; null until the first one is shown.
    const oc::FramePlayer* player() const { return m_player; }

    double WidthTwips() const;
    double HeightTwips() const;

  Q_SIGNALS:
    /// A mouse button released over the picture: 1 left, 2 right, 4 middle.
    void MouseUp(int button, int shift, float x, float y);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    void play();
    QRect visiblePart() const;
    void dropPicture();
    bool decode();
    QString m_path;
    QSize m_ownSize;
    QImage m_part;
    QRect m_partRect;
    int m_frames = 0;
    oc::FramePlayer* m_player = nullptr;
};
