// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the parts of a strip row lie, which row a pointer position hits, and
// the other plain rules of the thumbnail strip. All lengths are the pane's
// pixels; row n (from 1) spans lines (n - 1) * R up to n * R, with the row
// height R = ThumbHeight + ThumbBorder at the moment of use.

#include "syscolor.h"
#include <QPointF>
#include <QRectF>
#include <QString>
#include <cmath>
#include <cstdint>

namespace oc {

struct RowGeometry {
    std::int32_t thumbWidth = 80;
    std::int32_t thumbHeight = 60;
    std::int32_t thumbBorder = 10;

    std::int64_t rowHeight() const { return std::int64_t(thumbHeight) + thumbBorder; }
    std::int64_t rowTop(std::int64_t n) const { return (n - 1) * rowHeight(); }
    /// The thumbnail's place; its top keeps the half pixel of an odd border.
    QRectF thumbRect(std::int64_t n) const;
    /// Top-left corner of the caption (column 0), size (1) and date (2) texts.
    QPointF textPos(std::int64_t n, int column) const;

    /// The row index whose lines hold y, scanning 0 up to upperBound as the
    /// strip does: row 0 is the band of R lines just above the pane. -1 when
    /// none does (always so when R is 0 or less).
    static std::int64_t hitTest(double y, std::int64_t rowHeight, std::int64_t upperBound);

    /// The light colour, except right after a light row, then the dark one.
    static OleColor nextRowColor(OleColor lastRowColor, OleColor light, OleColor dark)
    {
        return lastRowColor == light ? dark : light;
    }

    /// A path names a bitmap when its last three characters, upper-cased, are
    /// exactly "BMP" ("mybmp" does, "photo.bmp " and "photo.dib" do not).
    static bool isBitmapPath(const QString& path);
};

/// The pixel line a position with a half pixel is drawn on (halves go down).
inline int pixelLine(double v)
{
    return int(std::floor(v + 0.5));
}

} // namespace oc
