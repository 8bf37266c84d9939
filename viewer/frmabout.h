#pragma once
#include "window.h"

/// The About box.
class frmAbout : public oc::Window {
    Q_OBJECT
public:
    frmAbout();
    void LoadStep() override;
};
