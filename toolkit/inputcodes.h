// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The classic numbers of mouse and key events: buttons 1 left, 2 right,
// 4 middle; shift state 1 Shift, 2 Ctrl, 4 Alt; key codes as the virtual-key
// numbers of a US keyboard (65 for A, 13 for Enter, 37 to 40 for the arrows).

#include <QKeyEvent>
#include <cstdint>

namespace oc {

std::int16_t classicButton(Qt::MouseButton button);
/// The buttons held, added up (as mouse-move events report them).
std::int16_t classicButtons(Qt::MouseButtons buttons);
std::int16_t classicShift(Qt::KeyboardModifiers modifiers);
/// 0 for a key without a classic number.
std::int16_t classicKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
/// The typed character as a 16-bit code: its UTF-16 unit, so characters past
/// U+7FFF read negative (as double-byte codes did); 0 when nothing was typed.
std::int16_t classicKeyAscii(const QString& text);
QString textOfKeyAscii(std::int16_t keyAscii);

} // namespace oc
