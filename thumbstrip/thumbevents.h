// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the strip's input events hand their handlers: one object each, passed
// by pointer as Qt's own events are. A handler may change the fields marked
// so below, and the strip acts on what they hold once the handlers return.
// The objects live only while the event is raised: copy what you keep.

#include "thumbentry.h"
#include <cstdint>

namespace oc {

/// A key going down or up in the strip. Classic key code and shift state
/// (see inputcodes.h). Setting KeyCode to 0 swallows the key: it goes no
/// further to the strip's host.
struct KeyArgs {
    std::int16_t KeyCode = 0;
    std::int16_t Shift = 0;
};

/// A character typed in the strip: its 16-bit code. Setting KeyAscii to 0
/// swallows the character; another value is what reaches the host instead.
struct KeyPressArgs {
    std::int16_t KeyAscii = 0;
};

/// A mouse button going down or up, or the mouse moving, over the strip's
/// rows. X and Y are the rows' own pixels: Y counts from the top of row 1
/// whatever the scroll position. The row a release hits is looked up from Y
/// once the MouseUp handlers return, so a handler that moves Y moves the hit.
struct MouseArgs {
    std::int16_t Button = 0;
    std::int16_t Shift = 0;
    float X = 0;
    float Y = 0;
};

/// A mouse button released over a row. Entry is the row's stored entry
/// itself: what a handler assigns to it stays with the row. Index 0 is the
/// placeholder (a release just above the first row).
struct ThumbClickArgs {
    std::int32_t Index = 0;
    ThumbEntry& Entry;
};

} // namespace oc
