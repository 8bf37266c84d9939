// The folder picture show: every picture of the file list in turn.
#include "main.h"

void Main::mnuStartClick() {}
void Main::mnuStopClick() {}
void Main::Timer2Tick() {}
