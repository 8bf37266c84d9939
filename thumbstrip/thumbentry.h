// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <cstdint>

namespace oc {

/// One stored row of the thumbnail strip, in the order the ThumbClick event
/// hands its fields back. Index 0 of a strip's entry list is a placeholder
/// (empty texts, zero numbers, date 0) that never gets a row.
struct ThumbEntry {
    QString ThumbPath;
    QString ThumbCaption;
    std::int32_t ThumbSize = 0;
    /// OLE Automation date: days since 30 December 1899, the fraction the time of day.
    double ThumbDate = 0.0;
    /// The bitmap facts; 0 for anything that is not a bitmap or could not be read.
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t Planes = 0;
    std::int32_t Colors = 0;
};

} // namespace oc
