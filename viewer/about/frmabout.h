// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box: the program's title with a light echo, its version,
// description and notices, whom this machine is registered to, and a button
// that starts the system information program when one can be found.

#include "registry.h"
#include "window.h"
#include <memory>

class frmAbout : public oc::Window {
    Q_OBJECT
  public:
    frmAbout();
    ~frmAbout() override;

    void LoadStep() override;

    /// The text of a plain-text registry value, or "" when the key cannot be
    /// opened, the value is missing, is of another type or cannot be read.
    static QString ReadRegistryString(oc::RegKey root, const QString& keyPath,
                                      const QString& valueName);

    /// The system information program's path as the load step found it, or
    /// "" when none was found.
    QString SysInfoPath() const;

  protected:
    /// Enter presses the focused button, else OK; Esc presses OK.
    void keyPressEvent(QKeyEvent* e) override;

  private:
    struct Private;
    std::unique_ptr<Private> d;

    void createControls();
    void connectEvents();

    void cmdActionClick(int index);
};
