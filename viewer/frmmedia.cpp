/*
 * Sets up a window with an initial size that the user may change.
 */
#include "frmmedia.h"
#include "icons.h"

frmMedia::frmMedia()
{
    setObjectName("frmMedia");
    setWindowTitle("Media Player");
    setWindowIcon(mediaIcon());
    setClientSizeTwips(8100, 6165, false);
}
