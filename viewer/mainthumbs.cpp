// Filling the thumbnail strip from the file list, and answering its clicks.
#include "main.h"

void Main::mnuThumbsClick() {}
