// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a camera RAW file with libraw, for showing: the camera's own
// embedded preview (the largest JPEG or bitmap the file holds, as libraw
// picks it), turned upright by the RAW's orientation, never the sensor data.
// The size reported is the camera picture's, upright, from the file's
// header; the preview is scaled to the size asked for. libraw reads the
// device through a bounded reader at the offsets it needs, so a file that
// declares far more than it holds costs no more than what it holds.

#include <QBuffer>
#include <QByteArray>
#include <QImageIOHandler>
#include <QList>
#include <QSize>
#include <memory>

class LibRaw;

class RawHandler : public QImageIOHandler {
  public:
    RawHandler();
    ~RawHandler() override;

    /// The reader's names for the RAW types, one per file extension.
    static const QList<QByteArray>& formats();
    /// The type of the device's content for the RAW types whose first bytes
    /// are their own (CR2, CR3, ORF, RW2, RAF), otherwise empty; the device
    /// is only peeked at. The others are TIFF files to anyone looking, and
    /// are known by their names.
    static QByteArray formatOf(QIODevice* device);

    bool canRead() const override;
    bool read(QImage* image) override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;
    bool supportsOption(ImageOption option) const override;

    /// A file longer than this is refused before any of it is read.
    static constexpr qint64 MaxFileLength = qint64(4) << 30;

    class DeviceStream;

  private:
    bool open() const;
    QImage preview(QSize target) const;

    // A device that cannot seek is read into m_data up to the bound and
    // read from there.
    mutable QByteArray m_data;
    mutable QBuffer m_buffer;
    mutable std::unique_ptr<DeviceStream> m_stream;
    mutable std::unique_ptr<LibRaw> m_raw;
    mutable bool m_opened = false;
    mutable bool m_ok = false;
    // The camera picture's upright size, and the Exif orientation (1 to 8)
    // that turns the stored pixels upright.
    mutable QSize m_size;
    mutable int m_orientation = 1;
    // Where the preview starts in the file, and the file's length.
    mutable qint64 m_previewAt = 0;
    mutable qint64 m_length = 0;
    QSize m_scaledSize;
};
