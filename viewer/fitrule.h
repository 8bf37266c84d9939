// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture fit rule: zoom a picture whose HIMETRIC size exceeds the frame's
// size in twips in either direction, else show it at its own size. The two
// units are compared as the numbers stand, on purpose: a HIMETRIC is about
// 0.567 twips, so fairly small pictures are zoomed up to fill the frame.

/// Returns the frame's size mode: 3 (zoom) or 0 (clip).
int PictureFitMode(double frameWidthTwips, double frameHeightTwips, int pictureWidthHimetric,
                   int pictureHeightHimetric);
