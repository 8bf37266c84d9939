// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu's picture commands and Clear Image.
#include "dirlist.h"
#include "filelist.h"
#include "imageframe.h"
#include "main_p.h"
#include "messagebox.h"
#include "picture.h"
#include "printform.h"
#include "program.h"
#include "trash.h"
#include <QClipboard>
#include <QGuiApplication>

using namespace oc;

namespace {

// A picture shown from a file was decoded no larger than the frame shows it.
// The clipboard should get the picture itself, so the file is read again at
// its own size, up to this many pixels (64 MB as 32-bit pixels); a larger one
// goes on the clipboard as the frame holds it.
constexpr qint64 kMaxClipboardPixels = 4096 * 4096;

QImage clipboardImage(const Picture& shown)
{
    const QImage image = shown.image();
    const QSize own = shown.pixelSize();
    if (image.size() == own || shown.sourcePath().isEmpty()) return image;
    if (qint64(own.width()) * own.height() > kMaxClipboardPixels) return image;
    const Picture full = LoadPicture(shown.sourcePath());
    // The file may have changed or gone since it was shown: then what was shown goes.
    if (full.isEmpty() || full.pixelSize() != own || full.image().size() != own) return image;
    return full.image();
}

} // namespace

void Main::mnuCutClick()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // A second Cut in a row finds no picture: the clipboard stays empty.
    if (!d->Image1->Picture().isEmpty()) clipboard->setImage(clipboardImage(d->Image1->Picture()));
    d->Image1->setPicture(Picture());
}

void Main::mnuPasteClick()
{
    // An empty clipboard gives the empty picture. The fit rule is left out on
    // purpose: the pasted picture shows under the frame's current size mode.
    d->Image1->setPicture(Picture(QGuiApplication::clipboard()->image()));
}

void Main::mnuPrintClick()
{
    // No printer, or a printer that fails: the command just ends.
    PrintForm(client());
}

void Main::mnuDeleteClick()
{
    const QString name = d->File1->FileName();
    if (name.isEmpty()) return;
    const QString path = fullPath(d->Dir1->Path(), name);
    const QString question =
        QString("Are you sure you want to move \"%1\" to the Trash?").arg(name);
    if (MsgBox(question, MbOkCancel + MbQuestion) == IdOk) {
        QString why;
        if (!trashFile(path, &why))
            MsgBox(QString(
                       "\"%1\" could not be moved to the Trash: %2\nThe file has not been deleted.")
                       .arg(name, why),
                   MbOkOnly + MbExclamation);
    }
    // The picture in the frame stays, even when it was the file just deleted.
    d->File1->Refresh();
}

void Main::mnuClearClick()
{
    d->Image1->setPictureSizeMode(ImageFrame::Stretch);
    d->Image1->setPicture(LoadFramePicture(DefaultPicturePath(), true));
}
