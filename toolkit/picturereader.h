// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way a picture file is opened for decoding, shared by the picture
// loader, the part decoder and the strip. Only a regular file (links
// followed) is opened: a pipe would block the opening thread until some
// writer came, and a device or a folder never holds a picture. DIB files are
// read as BMP, and a name that lies about its format is judged by the content.
// Photos are turned upright by their EXIF orientation as they are decoded:
// every size and rectangle given here is the upright picture's, while the
// decoder itself scales and clips in the file's own orientation. What is
// read comes out in sRGB, whatever colour space the file gives its pixels.
// The one kind of PNG Qt's reader draws wrong (16 bits a channel with a
// transparency colour) is decoded by libpng instead, with the same sizes,
// part and turn asked of it.

#include <QFile>
#include <QImageReader>
#include <QString>

namespace oc {

/// Whether the reader's format name is one of the camera RAW types.
bool isCameraRawFormat(const QByteArray& format);

class PictureReader {
  public:
    explicit PictureReader(const QString& path);
    PictureReader(const PictureReader&) = delete;
    PictureReader& operator=(const PictureReader&) = delete;

    /// True when the file is a regular file whose format the reader knows.
    bool canRead() const { return m_canRead; }
    /// Why the file cannot be read (for the log): the system's reason, or the
    /// reader's; empty while canRead().
    QString reason() const;
    /// The reader, set up on the open file; use it only when canRead().
    QImageReader& reader() { return m_reader; }

    /// The size of the upright picture from the file's header; invalid when
    /// the header gives none.
    QSize uprightSize();
    /// The decoder's output size, given upright.
    void setScaledSize(const QSize& upright);
    /// The part to decode, in the upright picture's pixels.
    void setClipRect(const QRect& upright);
    /// Decodes the picture, upright and in sRGB; false when it cannot.
    bool read(QImage* image);

  private:
    bool turnsQuarter();
    bool readSixteenBitPng(QImage* image);
    QString m_path;
    QFile m_file;
    QImageReader m_reader;
    bool m_canRead = false;
    // A 16-bit RGB PNG with a transparency colour, which libpng decodes.
    bool m_sixteenBitPng = false;
};

} // namespace oc
