// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the first picture of a JPEG XL file with libjxl. The size and the
// orientation come from the codestream's header, without decoding. The
// pixels are handed out as the file stores them, with the orientation the
// header names as the handler's transformation, so that a reader turning
// pictures upright does it once, after scaling. The first frame is decoded
// whole, on a pool of threads, and scaled to the size asked; a file that
// ends early is refused.

#include <QByteArray>
#include <QColorSpace>
#include <QImageIOHandler>
#include <QSize>

class JxlHandler : public QImageIOHandler {
  public:
    /// Whether the device's content starts with a JPEG XL signature (a bare
    /// codestream or the container's first box). The device is only peeked at.
    static bool isJxl(QIODevice* device);

    bool canRead() const override;
    bool read(QImage* image) override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;
    bool supportsOption(ImageOption option) const override;

    /// A file longer than this is refused.
    static constexpr qint64 MaxFileLength = qint64(1) << 30;
    /// A picture with a side of this length or more is refused from its
    /// header, as the HEIF reader refuses it.
    static constexpr int MaxSide = 32768;
    /// At most this much of the file is read looking for its header.
    static constexpr qint64 MaxHeaderRead = 16 * 1024 * 1024;

  private:
    struct Header {
        QSize size; // as stored, before the orientation
        int orientation = 1;
        bool alpha = false;
        bool grey = false;
    };
    bool readHeader() const;
    // The bytes of the file, from where it starts on the device; a chunk at
    // a time, so that a decoder that stops early has not read the rest.
    class Input;
    friend class Input;

    mutable bool m_headerRead = false;
    mutable bool m_headerGood = false;
    mutable Header m_header;
    mutable qint64 m_start = -1;
    // A device that cannot seek is read into memory once, up to the bound.
    mutable QByteArray m_data;
    mutable bool m_dataRead = false;
    QSize m_scaledSize;
};
