// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours are 32-bit values: 0x00BBGGRR for a plain colour, or 0x80000000 plus
// an index into the system colour table, answered from the application palette.

#include <QColor>
#include <cstdint>

namespace oc {

using OleColor = std::uint32_t;

inline constexpr OleColor SysScrollBar = 0x80000000;
inline constexpr OleColor SysMenu = 0x80000004;
inline constexpr OleColor SysWindowText = 0x80000008;
inline constexpr OleColor SysCaptionText = 0x80000009;
inline constexpr OleColor SysInactiveBorder = 0x8000000B;
inline constexpr OleColor SysButtonFace = 0x8000000F;
inline constexpr OleColor Sys3DDarkShadow = 0x80000015;
inline constexpr OleColor Sys3DHighlight = 0x80000014;
inline constexpr OleColor Sys3DLight = 0x80000016;

/// The colour a 32-bit colour value stands for, system colours included.
QColor toQColor(OleColor c);
/// The 0x00BBGGRR value of a plain colour.
OleColor fromQColor(const QColor& c);

/// The contrast of two colours by their relative luminance, from 1 (the
/// same) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

/// The text colour a control shows on `back`: `fore` as given, except where
/// an explicit colour stands on a system colour it cannot be read on (a
/// contrast below 4.5 : 1, as black on a dark palette's scroll-bar colour);
/// then the palette's text colour for that background.
OleColor readableForeColor(OleColor fore, OleColor back);

} // namespace oc
