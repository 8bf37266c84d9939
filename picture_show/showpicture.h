// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The show's plain image control: it takes the size of the picture put into
// it and draws it at that size, never stretched. A picture larger than the
// window is decoded only where the window shows it, so an 8000 x 6000 photo
// on a 1920 x 1080 screen costs a screen-sized decode, not a 190 MB one.

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

class ShowPicture : public QWidget {
    Q_OBJECT
  public:
    explicit ShowPicture(QWidget* parent = nullptr);

    /// Takes the picture that path names (its size from the file's header)
    /// and resizes to it. False, and no picture, when the loader cannot read it.
    bool setPictureFile(const QString& path);
    bool hasPicture() const { return !m_path.isEmpty(); }
    QString pictureFile() const { return m_path; }

    /// Decodes the part of the picture that lies inside the parent widget, as
    /// the control now stands. False, and no picture, when the file cannot be
    /// decoded after all (damaged past its header).
    bool decodeVisiblePart();
    /// The part decoded, in the picture's own pixels (empty before a decode).
    QRect decodedPart() const { return m_partRect; }
    QImage decodedImage() const { return m_part; }

    double WidthTwips() const;
    double HeightTwips() const;

  Q_SIGNALS:
    /// A mouse button released over the picture: 1 left, 2 right, 4 middle.
    void MouseUp(int button, int shift, float x, float y);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    QRect visiblePart() const;
    void dropPicture();
    QString m_path;
    QImage m_part;
    QRect m_partRect;
};
