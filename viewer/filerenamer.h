#pragma once
#include "window.h"

/// The batch renamer window, captioned "Tessarel".
class FileRenamer : public oc::Window {
    Q_OBJECT
public:
    FileRenamer();
};
