// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moving pictures made in the test: GIFs written byte by byte (Qt writes no
// GIF), with each frame's delay and the loop count chosen, and AVIF image
// sequences coded with libavif's encoder, with or without the still item
// that libavif writes beside a sequence.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

namespace octest {

struct GifFrame {
    QImage image;  ///< the whole picture's size; at most 256 colours are kept
    int delay = 0; ///< in hundredths of a second, as the file holds it
};

/// No loop extension at all: the picture plays once.
constexpr int kGifNoLoop = -1;

/// A GIF of the frames, each covering the whole picture. loops is the
/// extension's repeat count (0 repeats for ever), or kGifNoLoop.
QByteArray gifBytes(const QList<GifFrame>& frames, int loops = 0);
QString writeGif(const QString& path, const QList<GifFrame>& frames, int loops = 0);
/// Frames of one colour each, the same delay.
QList<GifFrame> plainFrames(QSize size, const QList<QColor>& colours, int delay);

/// An AVIF image sequence of the frames (all one size, opaque), each shown
/// durationMs. withStill keeps the still item libavif writes beside the
/// tracks; without it the file holds the sequence only, as cameras and
/// other encoders write them. Empty when libavif could not code it.
QByteArray avifSequenceBytes(const QList<QImage>& frames, int durationMs, bool withStill);
QString writeAvifSequence(const QString& path, const QList<QImage>& frames, int durationMs,
                          bool withStill);
/// Pictures of one colour each.
QList<QImage> plainPictures(QSize size, const QList<QColor>& colours);

} // namespace octest
