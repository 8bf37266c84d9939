// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// HEIC files whose picture is a grid of tiles, as phones store large photos,
// put together box by box around one tile coded by libheif: every tile of
// the grid points at the same coded data, so a file of a few hundred
// kilobytes can declare a picture of any size.

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace octest {

/// A HEIC of across x down tiles, each the picture tile coded once, the grid
/// as large as the tiles together. Empty when libheif could not code the tile.
/// With a valid canvas, the grid's data declares that size for the picture
/// while its ispe property still gives the tiles' whole size, as a file
/// made to lie does.
QByteArray heifGridBytes(const QImage& tile, int across, int down, QSize canvas = QSize());

/// The top-level boxes and the boxes inside "meta" and "iprp" / "ipco" of a
/// HEIF file, as (type, offset of the box, size of the box); nothing past a
/// box that does not fit the file.
struct HeifBox {
    QByteArray type;
    qint64 offset = 0;
    qint64 size = 0;
};
QList<HeifBox> heifBoxes(const QByteArray& file);

} // namespace octest
