// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// HEIC and AVIF files made in the test with libheif's own encoders (x265 and
// aom), as a phone saves them: the coded pixels, optionally a small embedded
// thumbnail, and an orientation carried by the file's irot / imir properties
// and repeated in an Exif block.

#include <QByteArray>
#include <QImage>
#include <QMetaType>
#include <QString>
#include <utility>

namespace octest {

enum class HeifCoding { Hevc, Av1 };

struct HeifPhoto {
    explicit HeifPhoto(QImage pixels, HeifCoding how = HeifCoding::Hevc, int turn = 1)
        : stored(std::move(pixels)), coding(how), orientation(turn)
    {
    }
    /// The pixels as coded; an alpha channel is kept when it has one.
    QImage stored;
    HeifCoding coding = HeifCoding::Hevc;
    /// 1 to 8, as the Exif Orientation tag numbers them: how the stored
    /// pixels are turned to show upright.
    int orientation = 1;
    /// Coded as the embedded thumbnail, reduced to fit thumbnailBox x
    /// thumbnailBox; none when thumbnailBox is 0.
    QImage thumbnail;
    int thumbnailBox = 0;
    /// The colours the pixels are meant in: an ICC profile, or else the
    /// nclx colour primaries and transfer codes (0: no colour box at all).
    QByteArray icc;
    int nclxPrimaries = 0;
    int nclxTransfer = 13;
    /// How luma and chroma code the colours (with nclxPrimaries set): the
    /// nclx matrix coefficients and whether the samples span 0-255.
    int nclxMatrix = 6;
    bool nclxFullRange = true;
    /// Whether the nclx colours are written as a colour box too, or only
    /// into the HEVC bitstream's own description, as some encoders leave them.
    bool nclxBox = true;
    /// The item's rotation and mirror listed before its codec's property
    /// in the property associations (libheif lists them after), as some
    /// cameras' files have them.
    bool transformsFirst = false;
    /// The HEVC encoder's chroma sampling ("420", "422", "444"); empty for
    /// its default.
    QByteArray chroma;
};

/// The file's bytes; empty when libheif could not code it (the test fails
/// with libheif's message).
QByteArray heifBytes(const HeifPhoto& photo);
/// Writes heifBytes(photo) to path and returns the path.
QString writeHeif(const QString& path, const HeifPhoto& photo);

} // namespace octest

Q_DECLARE_METATYPE(octest::HeifCoding)
