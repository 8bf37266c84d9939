// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Main's insides, shared by the files that hold its handlers.

#include "main.h"
#include "screenawake.h"
#include <cstdint>
#include <memory>

class QComboBox;

namespace oc {
class DirList;
class DriveList;
class FileList;
class ImageFrame;
class LineControl;
class ThumbBrowse;
class Timer;
} // namespace oc

struct Main::Private {
    // Controls, in creation order.
    QComboBox* Select1 = nullptr;
    oc::ThumbBrowse* tb = nullptr;
    oc::Timer* Timer2 = nullptr;
    oc::LineControl* Line1 = nullptr;
    QWidget* Picture1 = nullptr;
    oc::FileList* File1 = nullptr;
    oc::DirList* Dir1 = nullptr;
    oc::DriveList* Drive1 = nullptr;
    oc::ImageFrame* Image1 = nullptr;

    std::int32_t ShowIndex = 0; ///< the folder picture show's next name
    /// Held while the folder picture show runs, up to the end of its last
    /// picture's turn.
    std::unique_ptr<oc::ScreenAwake> showAwake;
    /// Counts the shows started, so that a past show's end leaves a new one be.
    std::uint64_t showCount = 0;
    std::int32_t ThumbIndex = 0; ///< LoadThumbs' position in the file list
    /// A click's decode waits for the window's first drawing.
    bool decodeAfterPaint = false;
    /// Counts the clicks, so that only the last of those waiting loads.
    std::uint64_t clickCount = 0;
};
