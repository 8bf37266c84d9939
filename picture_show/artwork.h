// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Picturade's own pictures, painted when the program starts: the window icon
// and the editor's two decorations. Nothing is read from a file.

#include <QIcon>
#include <QImage>
#include <QSize>

namespace artwork {

/// The program's icon: a framed landscape with a play mark, at several sizes.
QIcon programIcon();
/// The editor's large decoration (Image1): a fan of slides, drawn at size.
QImage editorPicture(QSize size);
/// The editor's small decoration (Image2): a single slide.
QImage editorBadge(QSize size);

} // namespace artwork
