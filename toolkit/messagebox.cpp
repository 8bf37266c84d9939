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
    // The texts break lines with a bare carriage return, which only some of
    // Qt's text paths take as a break; and they are never markup (a file name
    // may hold "<b>").
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setTextFormat(Qt::PlainText);
    box.setText(shown);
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
