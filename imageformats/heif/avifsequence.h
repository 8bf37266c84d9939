// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frames of an AVIF image sequence (the file's tracks, brand "avis"),
// read with libavif: libheif reads only a HEIF file's items, and a sequence
// need not have a still item beside it. Frames are decoded in their order,
// each with its own duration; the coded data is read from the device at the
// offsets libavif asks for, never the whole file at once.

#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <QSize>
#include <memory>

class QIODevice;
struct avifDecoder;

class AvifSequence {
  public:
    AvifSequence();
    ~AvifSequence();
    AvifSequence(const AvifSequence&) = delete;
    AvifSequence& operator=(const AvifSequence&) = delete;

    /// Whether an ftyp box at the start of head names the sequence brand.
    static bool namesSequence(const QByteArray& head);

    /// Opens the sequence in the device's bytes from start, length bytes
    /// long (the device must seek), or in data when it is not empty (kept
    /// alive by the caller). False when the file holds no sequence libavif
    /// can read, or one with a side of maxSide or more.
    bool open(QIODevice* device, qint64 start, qint64 length, const QByteArray& data, int maxSide);

    QSize size() const;
    int frameCount() const;
    bool hasAlpha() const;
    /// The number of the frame the next read() gives.
    int nextFrame() const { return m_next; }
    /// Decodes the next frame as an 8-bit RGBA picture, alpha premultiplied,
    /// with its colours' space; its duration in ms. False past the last frame
    /// or when the frame cannot be decoded.
    bool read(QImage* image, int* durationMs);
    /// Makes frame the next one read.
    bool jumpTo(int frame);
    /// The duration of the frame read last, in ms.
    int lastDuration() const { return m_lastDuration; }

  private:
    struct DecoderFree {
        void operator()(avifDecoder* d) const;
    };
    std::unique_ptr<avifDecoder, DecoderFree> m_decoder;
    int m_next = 0;
    int m_lastDuration = 0;
};

/// The colour space of a picture that names its colours by code points
/// (ITU-T H.273: primaries, transfer characteristics), as HEIF's nclx box and
/// AV1 do, with the primaries' chromaticities (white, red, green, blue).
/// Curves a desktop screen cannot show as such (PQ, HLG) and unknown ones
/// give no colour space: the pixels stay as they are.
QColorSpace colourSpaceOfCodes(int primaries, int transfer, QPointF white, QPointF red,
                               QPointF green, QPointF blue);
