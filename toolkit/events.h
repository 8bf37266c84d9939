// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Yielding to pending events and the program-wide mouse pointer.

namespace oc {

/// Runs queued input, timer ticks and repaints, then returns.
void DoEvents();

inline constexpr int PointerDefault = 0;
inline constexpr int PointerArrow = 1;
inline constexpr int PointerHourglass = 11;

/// Sets the pointer for the whole program; it stays until the next call.
void SetMousePointer(int pointer);
int MousePointer();

} // namespace oc
