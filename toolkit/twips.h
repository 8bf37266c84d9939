// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Window and control positions are kept in twips, as the layouts are written;
// Qt works in logical pixels. These helpers are the one place that converts.

#include <QRect>
#include <QSize>
#include <cmath>

class QWidget;

namespace oc {

inline constexpr int TwipsPerPixel = 15;

inline int twipsToPx(double twips)
{
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}
inline double pxToTwips(double px)
{
    return px * TwipsPerPixel;
}
inline QRect twipsRect(double left, double top, double width, double height)
{
    return QRect(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
}
inline QSize twipsSize(double width, double height)
{
    return QSize(twipsToPx(width), twipsToPx(height));
}

/// Places a child at a position and size given in twips, relative to its parent.
void placeTwips(QWidget* w, double left, double top, double width, double height);

} // namespace oc
