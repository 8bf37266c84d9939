// SPDX-License-Identifier: GPL-3.0-or-later
#include "syscolor.h"
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace oc {

namespace {
// Reads the application palette at each call, so an index follows a change of desktop colours.
// Several indices share one palette colour, and an index above 24 falls to the window colour.
QColor systemColor(unsigned index)
{
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
    case 0:
        return pal.color(QPalette::Active, QPalette::Button); // scroll bar
    case 1:
        return pal.color(QPalette::Active, QPalette::Window); // desktop
    case 2:
        return pal.color(QPalette::Active, QPalette::Highlight); // active caption
    case 3:
        return pal.color(QPalette::Inactive, QPalette::Highlight); // inactive caption
    case 4:
        return pal.color(QPalette::Active, QPalette::Window); // menu
    case 5:
        return pal.color(QPalette::Active, QPalette::Base); // window
    case 6:
        return pal.color(QPalette::Active, QPalette::WindowText); // window frame
    case 7:
        return pal.color(QPalette::Active, QPalette::WindowText); // menu text
    case 8:
        return pal.color(QPalette::Active, QPalette::Text); // window text
    case 9:
        return pal.color(QPalette::Active, QPalette::HighlightedText); // caption text
    case 10:
        return pal.color(QPalette::Active, QPalette::Mid); // active border
    case 11:
        return pal.color(QPalette::Inactive, QPalette::Midlight); // inactive border
    case 12:
        return pal.color(QPalette::Active, QPalette::Dark); // app workspace
    case 13:
        return pal.color(QPalette::Active, QPalette::Highlight);
    case 14:
        return pal.color(QPalette::Active, QPalette::HighlightedText);
    case 15:
        return pal.color(QPalette::Active, QPalette::Button); // button face
    case 16:
        return pal.color(QPalette::Active, QPalette::Dark); // button shadow
    case 17:
        return pal.color(QPalette::Disabled, QPalette::Text); // grey text
    case 18:
        return pal.color(QPalette::Active, QPalette::ButtonText);
    case 19:
        return pal.color(QPalette::Inactive, QPalette::WindowText); // inactive caption text
    case 20:
        return pal.color(QPalette::Active, QPalette::Light); // 3-D highlight
    case 21:
        return pal.color(QPalette::Active, QPalette::Shadow); // 3-D dark shadow
    case 22:
        return pal.color(QPalette::Active, QPalette::Midlight); // 3-D light
    case 23:
        return pal.color(QPalette::Active, QPalette::ToolTipText);
    case 24:
        return pal.color(QPalette::Active, QPalette::ToolTipBase);
    default:
        return pal.color(QPalette::Active, QPalette::Window);
    }
}
// The palette's text colour that goes with a system background colour.
QColor systemTextOn(unsigned index)
{
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
    // Must agree with systemColor: each background gets the text role that pairs with its palette
    // role, so 0 and 15, both drawn from Button, get ButtonText.
    case 0:
    case 15:
        return pal.color(QPalette::Active, QPalette::ButtonText);
    case 5:
        return pal.color(QPalette::Active, QPalette::Text);
    case 2:
    case 3:
    case 13:
        return pal.color(QPalette::Active, QPalette::HighlightedText);
    case 24:
        return pal.color(QPalette::Active, QPalette::ToolTipText);
    default:
        // The other backgrounds, such as desktop (1) and menu (4), are given the general window
        // text colour.
        return pal.color(QPalette::Active, QPalette::WindowText);
    }
}

// Relative luminance, from 0 for black to 1 for white; alpha plays no part.
double luminance(const QColor& c)
{
    const auto linear = [](double v) {
        // Undoes the sRGB curve, since the weights below hold only for linear light: a channel at
        // 0.5 becomes about 0.214.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

bool isSystemColor(OleColor c)
{
    // All three upper bytes must match, leaving the low byte for the index: 0x8000000F passes,
    // 0x000000FF does not.
    return (c & 0xFFFFFF00u) == 0x80000000u;
}
} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    // Taking the lighter colour first makes the argument order irrelevant, and the added 0.05
    // keeps the divisor above zero for black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

OleColor readableForeColor(OleColor fore, OleColor back)
{
    // Only a given colour against one that follows the desktop: a pair the
    // window chose itself is kept as chosen.
    if (isSystemColor(fore) || !isSystemColor(back)) return fore;
    // For example, black on a scroll bar of #303030 gives about 0.080 / 0.050 = 1.6, so it is
    // replaced by ButtonText.
    if (contrastRatio(toQColor(fore), toQColor(back)) >= 4.5) return fore;
    // The result is a plain colour fixed at this moment; after a palette change the caller has to
    // ask again.
    return fromQColor(systemTextOn(back & 0xFFu));
}

QColor toQColor(OleColor c)
{
    // The top bit must be tested first, or a system index would be read as a shade of red.
    if (c & 0x80000000u) return systemColor(c & 0xFFu);
    // Red is in the lowest byte: 0x000000FF is pure red, 0x00FF0000 pure blue.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

OleColor fromQColor(const QColor& c)
{
    // Alpha is dropped and the top byte stays zero, so the result can't be mistaken for a system
    // colour.
    return OleColor(c.red()) | (OleColor(c.green()) << 8) | (OleColor(c.blue()) << 16);
}

} // namespace oc
