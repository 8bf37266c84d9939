// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the primary picture of a HEIF file (HEVC-coded HEIC, AV1-coded AVIF)
// with libheif. The size comes from the file's item properties, without
// decoding. libheif turns and mirrors the picture as the file says (its irot
// and imir properties) while it decodes, so the handler reports no further
// transformation: an Exif orientation inside a HEIF file only repeats those
// properties and must not be applied a second time.

#include <QByteArray>
#include <QImageIOHandler>
#include <QSize>
#include <memory>

struct heif_context;
struct heif_image_handle;

class HeifHandler : public QImageIOHandler {
  public:
    HeifHandler();
    ~HeifHandler() override;

    /// "avif", "heic" or "heif" when the device's content starts with an
    /// "ftyp" box naming a brand of ours, otherwise empty. The device is only
    /// peeked at.
    static QByteArray formatOf(QIODevice* device);

    bool canRead() const override;
    bool read(QImage* image) override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;
    bool supportsOption(ImageOption option) const override;

  private:
    bool openPrimary() const;

    struct ContextFree {
        void operator()(heif_context* c) const;
    };
    struct HandleRelease {
        void operator()(heif_image_handle* h) const;
    };
    // Opened on first need; const members ask for the size too. The
    // context reads m_data in place, so it is declared after it and goes
    // first.
    mutable QByteArray m_data;
    mutable std::unique_ptr<heif_context, ContextFree> m_context;
    mutable std::unique_ptr<heif_image_handle, HandleRelease> m_primary;
    mutable bool m_opened = false;
    QSize m_scaledSize;
};
