/*
 * Gives the window its name, caption and icon, and a client area of fixed size.
 */
#include "filerenamer.h"
#include "icons.h"

FileRenamer::FileRenamer()
{
    setObjectName("FileRenamer");
    setWindowTitle("Tessarel");
    setWindowIcon(renamerIcon());
    setClientSizeTwips(7320, 5580, true);
}
