// SPDX-License-Identifier: GPL-3.0-or-later
#include "fitrule.h"

// Only a strictly larger number zooms: against a 3000 by 3000 frame, a 3000 by 3000 picture gives
// 0 and a 3001 by 10 one gives 3.
int PictureFitMode(double frameWidthTwips, double frameHeightTwips, int pictureWidthHimetric,
                   int pictureHeightHimetric)
{
    return (pictureHeightHimetric > frameHeightTwips || pictureWidthHimetric > frameWidthTwips) ? 3
                                                                                                : 0;
}
