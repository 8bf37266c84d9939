// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Picturade's own pictures, painted when the program starts: the window icon
// and the editor's two decorations. Nothing is read from a file.

#include <QIcon>
#include <QImage>
#include <QSize>

class QPainter;

namespace artwork {

/// The program's icon: a framed landscape with a play mark, at several sizes.
QIcon programIcon();
/// Paints the program's icon into a size x size square; the icon files
/// installed for the desktop are made from it as well.
void paintProgramIcon(QPainter& p, int size);
/// The editor's large decoration (Image1): a fan of slides, drawn at size.
QImage editorPicture(QSize size);
/// The editor's small decoration (Image2): a single slide.
QImage editorBadge(QSize size);

} // namespace artwork
