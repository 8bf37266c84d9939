#pragma once
#include "window.h"

class QTextBrowser;

/// The help window: the program's help page in a browser control.
class frmBrowser : public oc::Window {
    Q_OBJECT
public:
    frmBrowser();
    /// Shows the page at a local path, from its top.
    void Navigate(const QString& location);

    QTextBrowser* WebBrowser1;
};
