// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmmedia.h"
#include "controls.h"
#include "dirlist.h"
#include "drivelist.h"
#include "filelist.h"
#include "icons.h"
#include "layouttable.h"
#include "main.h"
#include "mediaplayer.h"
#include "program.h"
#include "settings.h"
#include "volumes.h"
#include <QCoreApplication>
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

struct frmMedia::Private {
    MediaPlayer* mPlayer = nullptr;
    FileList* File1 = nullptr;
    DirList* Dir1 = nullptr;
    DriveList* Drive1 = nullptr;

    QMenu* mnuExit = nullptr;
    QAction* mnuViewer = nullptr;
};

frmMedia::frmMedia() : d(std::make_unique<Private>())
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

frmMedia::~frmMedia() = default;

void frmMedia::createMenus()
{
    d->mnuExit = addMenu(menuBar(), "mnuExit", "File");
    d->mnuViewer =
        addMenuEntry(d->mnuExit, "mnuViewer", "&Ocellan", this, &frmMedia::mnuViewerClick);
}

void frmMedia::createControls()
{
    //  +-- Drive1 --+-- mPlayer (its top above the client area, not seen) --+
    //  +-- Dir1 ----+                                                       |
    //  +-- File1 ---+                                                       |
    //  +------------+-------------------------------------------------------+
    // The window may be sized; its controls keep their places.
    constexpr OleColor Black = 0x00000000;
    // clang-format off
    buildControls(client(), {
    // name      kind              in       left    top  width height caption  font back          fore
    {"mPlayer",  kind(d->mPlayer), nullptr, 2805,  -480, 5160, 6495},
    {"File1",    kind(d->File1),   nullptr,    0,  3370, 2775, 2820, nullptr, {}, SysScrollBar, Black, Shown,
        [this] { d->File1->setPattern(kMediaPattern); }},
    {"Dir1",     kind(d->Dir1),    nullptr,    0,   340, 2775, 3015, nullptr, {}, SysScrollBar, Black},
    {"Drive1",   kind(d->Drive1),  nullptr,    0,     0, 2775,  315},
    });
    // clang-format on
}

void frmMedia::connectEvents()
{
    connect(d->Drive1, &DriveList::Change, this, &frmMedia::Drive1Change);
    connect(d->Dir1, &DirList::Change, this, &frmMedia::Dir1Change);
    connect(d->File1, &FileList::PathChange, this, &frmMedia::File1PathChange);
    connect(d->File1, &FileList::Click, this, &frmMedia::File1Click);
}

void frmMedia::ActivateStep()
{
    d->Drive1->setDrive(systemDriveRoot());
    d->Dir1->setPath(programFolder());
}

// The lists only report real changes, so these three handlers come to rest
// after one round.
void frmMedia::Drive1Change()
{
    // A drive that is not ready leaves the lists where they were.
    d->Dir1->setPathToDrive(d->Drive1->Drive());
}

void frmMedia::Dir1Change()
{
    d->File1->setPath(d->Dir1->Path());
}

void frmMedia::File1PathChange()
{
    d->Dir1->setPath(d->File1->Path());
}

void frmMedia::File1Click()
{
    const QString name = d->File1->FileName();
    if (name.isEmpty()) return; // the list lost its current entry: nothing was clicked
    d->mPlayer->setFileName(fullPath(d->Dir1->Path(), name));
    setWindowTitle("Za Durarer Edezuz" + QStringLiteral("   ") + "Now Playing " + name);
}

void frmMedia::mnuViewerClick()
{
    Hide();
    Windows::get<Main>()->Show();
    d->mPlayer->setCurrentPosition(-1.0);
    d->mPlayer->setFileName("");
    d->Drive1->Refresh();
    d->Dir1->Refresh();
    d->File1->Refresh();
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
