// SPDX-License-Identifier: GPL-3.0-or-later
#include "messagebox.h"
#include "program.h"
#include "services.h"
#include <QApplication>
#include <QMessageBox>

namespace oc {

int MsgBox(const QString& text, int buttons, const QString& title)
{
    MessageBoxCall call{text, buttons, title.isEmpty() ? programTitle() : title};
    if (const auto& answer = services().messageBox) return answer(call);

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(call.title);
    box.setText(text);
    switch (buttons & 0x70) {
    case MbCritical:
        box.setIcon(QMessageBox::Critical);
        break;
    case MbQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case MbExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    if ((buttons & 0x0F) == MbOkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    return box.exec() == QMessageBox::Ok ? IdOk : IdCancel;
}

} // namespace oc
