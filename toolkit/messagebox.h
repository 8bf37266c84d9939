// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Modal message boxes with the classic buttons value: 0 OK, 1 OK and Cancel,
// plus 16 critical, 32 question, 48 exclamation icon. Results: 1 OK, 2 Cancel.
// A box without a title shows the program's title. While services().messageBox
// is set, every box goes to it instead of the screen.

#include "services.h" // MessageBoxCall
#include <QString>

namespace oc {

inline constexpr int MbOkOnly = 0;
inline constexpr int MbOkCancel = 1;
inline constexpr int MbCritical = 16;
inline constexpr int MbQuestion = 32;
inline constexpr int MbExclamation = 48;
inline constexpr int IdOk = 1;
inline constexpr int IdCancel = 2;

int MsgBox(const QString& text, int buttons = MbOkOnly, const QString& title = QString());

} // namespace oc
