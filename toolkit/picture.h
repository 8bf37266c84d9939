// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A loaded picture, as the picture loader returns it. It reports its size in
// HIMETRIC (hundredths of a millimetre at 96 dots per inch) and a handle that
// is 0 for the empty picture. Pictures are shared values: copies are cheap.

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

namespace oc {

class Picture {
  public:
    Picture() = default;                   ///< the empty picture
    explicit Picture(const QImage& image); ///< an in-memory picture (clipboard), its own size

    bool isEmpty() const { return !m_d; }
    /// 0 for the empty picture, otherwise a number unique to this load.
    long Handle() const;
    /// Size in HIMETRIC, from the picture's own pixel size: round(px * 2540 / 96).
    int Width() const;
    int Height() const;
    /// The picture's own pixel size (as its file header gives it).
    QSize pixelSize() const;
    /// The decoded image; it may be smaller than pixelSize() when the loader
    /// was told the picture would never be shown larger.
    QImage image() const;
    QString sourcePath() const;
    /// How many frames the file holds: more than 1 for a moving picture
    /// (whose image() is its first frame), 0 for the empty picture.
    int frameCount() const;

  private:
    friend Picture LoadPicture(const QString&, QSize, Qt::AspectRatioMode);
    struct Data;
    std::shared_ptr<const Data> m_d;
};

/// Loads BMP, DIB, JPEG, GIF and whatever else Qt reads; of a moving picture
/// (GIF, WebP, an AVIF sequence) the first frame.
/// A missing, unreadable or undecodable file gives the empty picture.
/// maxShown, when valid, bounds the size the picture will be drawn at: fitted
/// inside it with its proportions kept (KeepAspectRatio), or stretched over it
/// (IgnoreAspectRatio). The decode then stops at the smallest size that still
/// covers what is drawn.
Picture LoadPicture(const QString& path, QSize maxShown = QSize(),
                    Qt::AspectRatioMode drawn = Qt::KeepAspectRatio);

/// The picture types the loader reads beyond BMP, DIB, JPG and GIF, as
/// upper-case file extensions in a fixed order (JPEG, PNG, WEBP, TIF, TIFF,
/// then HEIC, HEIF, AVIF and JXL, then the camera RAW types DNG, CR2, CR3, NEF,
/// ARW, ORF, RW2, RAF and PEF), each only where its reader is installed.
QStringList furtherPictureTypes();

/// round(pixels * 2540 / 96)
int pixelsToHimetric(int pixels);

} // namespace oc
