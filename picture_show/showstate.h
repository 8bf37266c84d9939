// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The show window's state. It lives as long as the program runs: unloading
// the show window destroys its widgets, not this, and the next opening of the
// window finds what the last one left (CurrentPicture above all).

#include <QString>
#include <cstdint>

struct ShowState {
    bool PauseShow = false;        ///< true while the show is paused
    std::int32_t PictureCount = 0; ///< N, the playlist count read at load
    std::int32_t NextPicture = 0;  ///< the entry the next tick shows
    QString CurrentPicture;        ///< the entry text the last tick read
};

/// The one state of the program's show window.
ShowState& showState();
