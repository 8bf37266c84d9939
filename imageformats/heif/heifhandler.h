// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the primary picture of a HEIF file (HEVC-coded HEIC, AV1-coded AVIF)
// with libheif, and the frames of an AVIF image sequence with libavif (one
// that has no still picture too). The size comes from the file's item properties, without
// decoding. The picture is cropped, turned and mirrored as the file says (its
// clap, irot and imir properties, in the order the item lists them), so the
// handler reports no further transformation: an Exif orientation inside a
// HEIF file only repeats those properties and must not be applied a second
// time.

#include <QByteArray>
#include <QImageIOHandler>
#include <QSize>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

class AvifSequence;

namespace heifprops {
struct ItemFacts;
}

struct heif_context;
struct heif_image_handle;
struct heif_reader;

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
    // An image sequence's frames, in their order.
    int imageCount() const override;
    int loopCount() const override;
    int nextImageDelay() const override;
    int currentImageNumber() const override;
    bool jumpToNextImage() override;
    bool jumpToImage(int imageNumber) override;

    /// A file longer than this is refused before any of it is read.
    static constexpr qint64 MaxFileLength = qint64(4) << 30;
    /// A picture with a side this long or longer is refused by libheif while
    /// it reads the boxes.
    static constexpr int MaxSide = 32768;
    /// How much memory a decode may take at most: the decoded picture, the
    /// planes it is converted from and the copy handed out, in bytes. Above
    /// QImageReader's allocation limit a picture is refused before decoding.
    /// toRgb: converted by libheif to interleaved RGB at full size, rather
    /// than reduced from the decoded planes.
    static qint64 decodeCost(QSize full, QSize target, bool alpha, int bitDepth, bool toRgb = true);

  private:
    bool openPrimary() const;
    bool openSequence() const;
    bool readSequenceFrame(QImage* image);
    static const heif_reader* reader();
    static qint64 maxRead();

    struct ContextFree {
        void operator()(heif_context* c) const;
    };
    struct HandleRelease {
        void operator()(heif_image_handle* h) const;
    };
    // Opened on first need; const members ask for the size too. The
    // context reads m_data in place (a device that cannot seek is read
    // into it) or the device through reader(), so it is declared after
    // m_data and goes first.
    mutable QByteArray m_data;
    mutable std::unique_ptr<heif_context, ContextFree> m_context;
    mutable std::unique_ptr<heif_image_handle, HandleRelease> m_primary;
    mutable bool m_opened = false;
    // Where the picture starts on the device, and how long it is from there.
    mutable qint64 m_start = 0;
    mutable qint64 m_length = 0;
    QSize m_scaledSize;
    // Set when the file's tracks hold an image sequence; then no primary.
    mutable std::unique_ptr<AvifSequence> m_sequence;

    // The transforms are read from the meta box by our own reader of item
    // properties (libheif misses those listed before the codec's property);
    // when it cannot read them, libheif's own transforms stand.
    const QByteArray& metaBox() const;
    const heifprops::ItemFacts* itemFacts(std::uint32_t item) const;
    QSize shownSize(const heif_image_handle* handle, std::uint32_t item) const;
    mutable QByteArray m_meta;
    mutable bool m_metaRead = false;
    mutable std::map<std::uint32_t, std::shared_ptr<const heifprops::ItemFacts>> m_facts;
    mutable std::uint32_t m_primaryId = 0;

    /// The size the item's coded picture has before any transform, as
    /// libheif will decode it; empty when a grid's or an overlay's canvas
    /// differs from it or cannot be read.
    QSize codedSize(const heif_image_handle* handle, std::uint32_t item) const;
    /// libheif's side limit for the context, set for one decode.
    class SideLimit {
      public:
        SideLimit(heif_context* context, int side);
        ~SideLimit();
        SideLimit(const SideLimit&) = delete;
        SideLimit& operator=(const SideLimit&) = delete;

      private:
        heif_context* m_context;
    };
};
