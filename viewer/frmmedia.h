#pragma once
#include "window.h"

/// The media player window.
class frmMedia : public oc::Window {
    Q_OBJECT
public:
    frmMedia();
};
