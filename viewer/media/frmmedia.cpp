// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmmedia.h"
#include "controls.h"
#include "dirlist.h"
#include "drivelist.h"
#include "filelist.h"
#include "icons.h"
#include "main.h"
#include "mediaplayer.h"
#include "program.h"
#include "settings.h"
#include "twips.h"
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <cmath>

using namespace oc;

namespace {

const char* const kMediaPattern = "*.wav;*.mid;*.avi;*.mpg;*.mpeg;*.mov";

/// A length in twips as the settings store keeps it: the decimal text of a
/// single-precision number, a whole number without a decimal point.
QString twipsText(double twips)
{
    const float v = static_cast<float>(twips);
    if (std::nearbyint(v) == v && std::fabs(v) < 1e15f)
        return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', 7);
}

/// After the close steps, a window that refused to go (the renamer, whose
/// quit question was answered Cancel) is still loaded but hidden. The user
/// chose not to quit, so the program goes on with its main window rather
/// than running on with no window shown.
void showViewerIfNoWindowShown()
{
    if (programEnded() || Windows::loaded().isEmpty()) return;
    for (Window* w : Windows::loaded())
        if (w->isVisible()) return;
    Windows::get<Main>()->Show();
}

} // namespace

frmMedia::frmMedia()
{
    setObjectName("frmMedia");
    setWindowTitle("Media Player");
    setWindowIcon(mediaIcon());
    // Sizable, with a minimise button and no maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    createMenus();
    createControls();
    setClientSizeTwips(8100, 6165, false);
    connectEvents();
}

void frmMedia::createControls()
{
    QWidget* c = client();

    //  name      kind             left    top   width  height
    //  mPlayer   media player     2805   -480   5160   6495   top 480 twips not seen
    //  File1     file list           0   3370   2775   2820   media pattern
    //  Dir1      directory list      0    340   2775   3015
    //  Drive1    drive list          0      0   2775    315
    mPlayer = new MediaPlayer(c);
    mPlayer->setObjectName("mPlayer");
    placeTwips(mPlayer, 2805, -480, 5160, 6495);

    File1 = new FileList(c);
    File1->setObjectName("File1");
    File1->setPattern(kMediaPattern);
    setBackColor(File1, SysScrollBar);
    setForeColor(File1, 0x00000000);
    placeTwips(File1, 0, 3370, 2775, 2820);

    Dir1 = new DirList(c);
    Dir1->setObjectName("Dir1");
    setBackColor(Dir1, SysScrollBar);
    setForeColor(Dir1, 0x00000000);
    placeTwips(Dir1, 0, 340, 2775, 3015);

    Drive1 = new DriveList(c);
    Drive1->setObjectName("Drive1");
    placeTwips(Drive1, 0, 0, 2775, 315);
}

void frmMedia::createMenus()
{
    mnuExit = menuBar()->addMenu("File");
    mnuExit->setObjectName("mnuExit");
    mnuExit->menuAction()->setObjectName("mnuExit");
    mnuViewer = mnuExit->addAction("&Ocellan");
    mnuViewer->setObjectName("mnuViewer");
}

void frmMedia::connectEvents()
{
    connect(Drive1, &DriveList::Change, this, &frmMedia::Drive1Change);
    connect(Dir1, &DirList::Change, this, &frmMedia::Dir1Change);
    connect(File1, &FileList::PathChange, this, &frmMedia::File1PathChange);
    connect(File1, &FileList::Click, this, &frmMedia::File1Click);
    connect(mnuViewer, &QAction::triggered, this, &frmMedia::mnuViewerClick);
}

void frmMedia::ActivateStep()
{
    Drive1->setDrive("/"); // the system drive
    Dir1->setPath(programFolder());
}

// The lists only report real changes, so these three handlers come to rest
// after one round.
void frmMedia::Drive1Change()
{
    // A drive that is not ready leaves the lists where they were.
    Dir1->setPathToDrive(Drive1->Drive());
}

void frmMedia::Dir1Change()
{
    File1->setPath(Dir1->Path());
}

void frmMedia::File1PathChange()
{
    Dir1->setPath(File1->Path());
}

void frmMedia::File1Click()
{
    const QString name = File1->FileName();
    if (name.isEmpty()) return; // the list lost its current entry: nothing was clicked
    mPlayer->setFileName(fullPath(Dir1->Path(), name));
    setWindowTitle("Za Durarer Edezuz" + QStringLiteral("   ") + "Now Playing " + name);
}

void frmMedia::mnuViewerClick()
{
    Hide();
    Windows::get<Main>()->Show();
    mPlayer->setCurrentPosition(-1.0);
    mPlayer->setFileName("");
    Drive1->Refresh();
    Dir1->Refresh();
    File1->Refresh();
}

void frmMedia::UnloadStep()
{
    if (Main* main = Windows::find<Main>()) {
        Windows::unload(main, UnloadReason::Code);
        if (programEnded()) return;
    }

    // Every other loaded window, from the last loaded down. With the start-up
    // order this window is the first one left, and so is never reached; it is
    // skipped wherever it stands (windows loaded again later stand above it),
    // and a window below it is closed all the same. A window may refuse (the
    // renamer asks its quit question); when its answer ends the program,
    // nothing more runs here.
    for (qsizetype i = Windows::loaded().size() - 1; i >= 0; --i) {
        i = std::min(i, Windows::loaded().size() - 1);
        if (i < 0) break;
        Window* w = Windows::loaded().at(i);
        if (w == this) continue;
        Windows::unload(w, UnloadReason::Code);
        if (programEnded()) return;
    }

    if (!Minimized()) {
        const QString app = programTitle();
        WriteSetting(app, "Settings", "MainLeft", twipsText(LeftTwips()));
        WriteSetting(app, "Settings", "MainTop", twipsText(TopTwips()));
        WriteSetting(app, "Settings", "MainWidth", twipsText(WidthTwips()));
        WriteSetting(app, "Settings", "MainHeight", twipsText(HeightTwips()));
    }

    if (Windows::loaded().size() > 1) QTimer::singleShot(0, qApp, &showViewerIfNoWindowShown);
}
