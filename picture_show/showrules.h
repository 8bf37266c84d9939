// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's and the show's small rules, apart from their windows.

#include <QSize>
#include <QString>
#include <Qt>

namespace showrules {

/// The text after the first "." of a file name; a name without a "." whole.
QString extensionOf(const QString& fileName);
/// Whether Add All takes a file: its extension (as extensionOf gives it) is
/// exactly "bmp", "jpg", "gif", "BMP", "JPG" or "GIF", or one of the loader's
/// further types all small or all capitals ("jpeg", "PNG"); "Jpg", "Png"
/// or "dib" are not.
bool isPlaylistPicture(const QString& fileName);

/// Whether Set Timer saves the text: decimal digits alone, valued 1 to 65.
bool isDelayText(const QString& text);

/// The size the show gives a picture: its own when it fits inside the screen,
/// otherwise the largest that fits with its proportions kept (at least 1 x 1).
QSize shownSize(const QSize& picture, const QSize& screen);

/// Where a picture goes to stand centred in the window, all in twips. Each
/// half of the picture's size is rounded to a whole number, halves to the even
/// neighbour (15 twips wide gives 8, 45 gives 22); the window's halves are exact.
struct CentredPlace {
    float left;
    float top;
};
CentredPlace centredPlace(double windowWidth, double windowHeight, double pictureWidth,
                          double pictureHeight);

} // namespace showrules
