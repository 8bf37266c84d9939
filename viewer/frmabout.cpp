/*
 * Sets up a fixed-size window and titles it with the program's name on loading.
 */
#include "frmabout.h"
#include "program.h"

frmAbout::frmAbout()
{
    setObjectName("frmAbout");
    setClientSizeTwips(5310, 4725, true);
}

void frmAbout::LoadStep() { setWindowTitle("About " + oc::programTitle()); }
