// SPDX-License-Identifier: GPL-3.0-or-later
#include "inputcodes.h"

namespace oc {

// Maps one button, as press and release events name it; side buttons and Qt::NoButton give 0. For
// several buttons held at once use classicButtons, whose sums would match no case here.
std::int16_t classicButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

std::int16_t classicButtons(Qt::MouseButtons buttons)
{
    // Each button has its own bit, so the sum stays unambiguous: left and right held together give
    // 1 | 2 = 3. Other buttons add nothing.
    return std::int16_t((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
                        (buttons & Qt::MiddleButton ? 4 : 0));
}

std::int16_t classicShift(Qt::KeyboardModifiers m)
{
    // Ctrl+Alt gives 2 | 4 = 6. The Meta and keypad flags are dropped.
    return std::int16_t((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                        (m & Qt::AltModifier ? 4 : 0));
}

std::int16_t classicKeyCode(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad must be tested first, because Qt gives its keys the same codes as the main ones:
    // 5 is 96 + 5 = 101 here but 53 below, and minus is 109 here but 189 below. Keypad keys not
    // listed, such as Enter or the arrows, fall through to the common table.
    if (modifiers & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return std::int16_t(96 + key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Period:
            return 110;
        case Qt::Key_Slash:
            return 111;
        default:
            break;
        }
    }
    // Qt's codes for these keys are their ASCII values, letters in upper case whatever the Shift
    // state, so they pass unchanged.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return std::int16_t(key);
    // Both numberings run without gaps: F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return std::int16_t(112 + key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; only the shift state tells the two apart
    // afterwards.
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Print:
        return 44;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Meta:
        return 91;
    case Qt::Key_Menu:
        return 93;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    // Shifted digits report the digit's key.
    case Qt::Key_ParenRight:
        return 48;
    case Qt::Key_Exclam:
        return 49;
    case Qt::Key_At:
        return 50;
    case Qt::Key_NumberSign:
        return 51;
    case Qt::Key_Dollar:
        return 52;
    case Qt::Key_Percent:
        return 53;
    case Qt::Key_AsciiCircum:
        return 54;
    case Qt::Key_Ampersand:
        return 55;
    case Qt::Key_Asterisk:
        return 56;
    case Qt::Key_ParenLeft:
        return 57;
    // Qt names the character typed, so both characters of a US key must lead to its one number.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 222;
    default:
        return 0;
    }
}

std::int16_t classicKeyAscii(const QString& text)
{
    // Only the first UTF-16 unit counts: a character beyond U+FFFF yields just its high surrogate.
    return text.isEmpty() ? 0 : std::int16_t(text.at(0).unicode());
}

QString textOfKeyAscii(std::int16_t keyAscii)
{
    // Undoes the sign: U+AC00 is held as -21504 and becomes 44032 again. 0 gives a null string,
    // not a NUL character.
    return keyAscii == 0 ? QString() : QString(QChar(char16_t(std::uint16_t(keyAscii))));
}

} // namespace oc
