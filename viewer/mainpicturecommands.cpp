// The File menu's picture commands and Clear Image.
#include "main.h"
#include "imageframe.h"
#include "picture.h"

using namespace oc;

void Main::mnuCutClick() {}
void Main::mnuPasteClick() {}
void Main::mnuPrintClick() {}
void Main::mnuDeleteClick() {}

void Main::mnuClearClick()
{
    Image1->setPictureSizeMode(ImageFrame::Stretch);
    Image1->setPicture(LoadFramePicture(DefaultPicturePath()));
}
