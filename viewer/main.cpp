// SPDX-License-Identifier: GPL-3.0-or-later
#include "main.h"
#include "controls.h"
#include "dirlist.h"
#include "drivelist.h"
#include "filelist.h"
#include "filerenamer.h"
#include "fitrule.h"
#include "frmabout.h"
#include "frmbrowser.h"
#include "frmmedia.h"
#include "icons.h"
#include "imageframe.h"
#include "messagebox.h"
#include "picture.h"
#include "program.h"
#include "propbag.h"
#include "thumbbrowse.h"
#include "timer.h"
#include "twips.h"
#include "webbrowser.h"
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>

using namespace oc;

namespace {
constexpr double kStripWidthTwips = 2235;
const char* const kStartPattern = "*.JPG;*.BMP;*.GIF;*.DIB";
} // namespace

Main::Main()
{
    setObjectName("Main");
    setWindowTitle("Tavrolin Ocellan");
    setWindowIcon(ocellanIcon());
    // Sizable, with a minimise button and no maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFirstShowMaximized(true);
    createMenus();
    createControls();
    setClientSizeTwips(11880, 8310, false);
    connectEvents();
}

void Main::createControls()
{
    QWidget* c = client();
    c->installEventFilter(this);

    //  name        kind              left   top    width  height
    //  Select1     combo box          240   5880   1215    315   hidden, "*.bmp"
    //  tb          thumbnail strip   docked right  2235   full height
    //  Timer2      timer             4,000 ms, disabled
    //  Picture1    list panel           0    120   2415   8175
    //  File1       file list          120   3240   2085   4770   (in Picture1)
    //  Dir1        directory list     120    360   2085   2790   (in Picture1)
    //  Drive1      drive list         120      0   2175    315   (in Picture1)
    //  Line1       line               120,4320 to 2280,4320, yellow, 10 px
    //  Image1      picture frame     2400      0   7215   8295
    Select1 = new QComboBox(c);
    Select1->setObjectName("Select1");
    Select1->setEditable(true);
    Select1->setEditText("*.bmp");
    placeTwips(Select1, 240, 5880, 1215, 315);
    Select1->hide();

    tb = new ThumbBrowse(c);
    tb->setObjectName("tb");
    // The strip's form data: what it does not hold takes the strip's default.
    tb->ReadProperties(PropBag{{"ThumbWidth", 70},
                               {"ThumbBorder", 5},
                               {"ColorLight", std::int32_t(SysScrollBar)},
                               {"ColorDark", std::int32_t(SysScrollBar)}});

    Timer2 = new Timer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(4000);
    Timer2->setEnabled(false);

    // Drawn on the window's own surface, where the list panel covers it.
    Line1 = new LineControl(c, 120, 4320, 2280, 4320, 0x0000FFFF, 10);
    Line1->setObjectName("Line1");

    const QFont listFont = classicFont("MS Serif", 8.25, true);
    Picture1 = new QWidget(c);
    Picture1->setObjectName("Picture1");
    Picture1->setFont(listFont);
    Picture1->setAutoFillBackground(true);
    placeTwips(Picture1, 0, 120, 2415, 8175);

    File1 = new FileList(Picture1);
    File1->setObjectName("File1");
    File1->setPattern(kStartPattern);
    oc::setBackColor(File1, SysScrollBar);
    oc::setForeColor(File1, 0x00000000);
    File1->setFont(listFont);
    placeTwips(File1, 120, 3240, 2085, 4770);

    Dir1 = new DirList(Picture1);
    Dir1->setObjectName("Dir1");
    oc::setBackColor(Dir1, SysScrollBar);
    oc::setForeColor(Dir1, 0x00000000);
    Dir1->setFont(listFont);
    placeTwips(Dir1, 120, 360, 2085, 2790);

    Drive1 = new DriveList(Picture1);
    Drive1->setObjectName("Drive1");
    placeTwips(Drive1, 120, 0, 2175, 315);

    Image1 = new ImageFrame(c);
    Image1->setObjectName("Image1");
    Image1->setBackColor(SysMenu);
    Image1->setSpecialEffect(1);
    Image1->setPictureSizeMode(ImageFrame::Clip);
    placeTwips(Image1, 2400, 0, 7215, 8295);

    dockStrip();
}

void Main::createMenus()
{
    QMenuBar* bar = menuBar();
    auto entry = [this](QMenu* menu, const char* name, const QString& caption,
                        const QKeySequence& key = {}) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        if (!key.isEmpty()) a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        return a;
    };
    auto top = [this, bar](const char* name, const QString& caption) {
        QAction* a = bar->addAction(caption);
        a->setObjectName(name);
        addAction(a);
        return a;
    };
    auto menu = [bar](const char* name, const QString& caption) {
        QMenu* m = bar->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        return m;
    };

    File = menu("File", "&File");
    mnuCut = entry(File, "mnuCut", "&Cut", Qt::Key_F1);
    mnuPaste = entry(File, "mnuPaste", "&Paste", Qt::Key_F2);
    mnuPrint = entry(File, "mnuPrint", "&Print", QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuDelete = entry(File, "mnuDelete", "&Delete", QKeySequence(Qt::CTRL | Qt::Key_D));
    ByBy = entry(File, "ByBy", "&Exit", QKeySequence(Qt::CTRL | Qt::Key_E));

    Program = menu("Program", "&Add-Ins");
    mnuPicturade = entry(Program, "mnuPicturade", "Picturade", QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuPicturade->setEnabled(false); // shown greyed; its shortcut is inert
    mnuTessarel = entry(Program, "mnuTessarel", "Tessarel", QKeySequence(Qt::CTRL | Qt::Key_O));

    mnuBMP = top("mnuBMP", "&BMP");
    mnuGif = top("mnuGif", "&GIF");
    mnuJPG = top("mnuJPG", "&JPG");
    mnuPlayer = top("mnuPlayer", "&Media Player");
    mnuThumbs = top("mnuThumbs", "&LoadThumbs");
    mnuClear = top("mnuClear", "&Clear Image");

    mnuPicturades = menu("mnuPicturades", "&Picturade");
    mnuStart = entry(mnuPicturades, "mnuStart", "&Start", QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuStop = entry(mnuPicturades, "mnuStop", "&Stop");

    mnuHelp = menu("mnuHelp", "&Help");
    mnuAbout = entry(mnuHelp, "mnuAbout", "&About");
    mnuCredits = entry(mnuHelp, "mnuCredits", "&Contents", QKeySequence(Qt::CTRL | Qt::Key_H));
}

void Main::connectEvents()
{
    connect(Drive1, &DriveList::Change, this, &Main::Drive1Change);
    connect(Dir1, &DirList::Change, this, &Main::Dir1Change);
    connect(File1, &FileList::Click, this, &Main::File1Click);
    connect(Select1, &QComboBox::activated, this, &Main::Select1Click);
    connect(Timer2, &Timer::Tick, this, &Main::Timer2Tick);
    connect(tb, &ThumbBrowse::ThumbClick, this, &Main::tbThumbClick);

    connect(mnuCut, &QAction::triggered, this, &Main::mnuCutClick);
    connect(mnuPaste, &QAction::triggered, this, &Main::mnuPasteClick);
    connect(mnuPrint, &QAction::triggered, this, &Main::mnuPrintClick);
    connect(mnuDelete, &QAction::triggered, this, &Main::mnuDeleteClick);
    connect(ByBy, &QAction::triggered, this, &Main::ByByClick);
    connect(mnuTessarel, &QAction::triggered, this, &Main::mnuTessarelClick);
    connect(mnuBMP, &QAction::triggered, this, &Main::mnuBMPClick);
    connect(mnuGif, &QAction::triggered, this, &Main::mnuGifClick);
    connect(mnuJPG, &QAction::triggered, this, &Main::mnuJPGClick);
    connect(mnuPlayer, &QAction::triggered, this, &Main::mnuPlayerClick);
    connect(mnuThumbs, &QAction::triggered, this, &Main::mnuThumbsClick);
    connect(mnuClear, &QAction::triggered, this, &Main::mnuClearClick);
    connect(mnuStart, &QAction::triggered, this, &Main::mnuStartClick);
    connect(mnuStop, &QAction::triggered, this, &Main::mnuStopClick);
    connect(mnuAbout, &QAction::triggered, this, &Main::mnuAboutClick);
    connect(mnuCredits, &QAction::triggered, this, &Main::mnuCreditsClick);
}

bool Main::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == client() && e->type() == QEvent::Resize) dockStrip();
    return oc::Window::eventFilter(watched, e);
}

void Main::dockStrip()
{
    // The strip keeps its width and follows the client height at the right edge.
    const int w = twipsToPx(kStripWidthTwips);
    tb->setGeometry(client()->width() - w, 0, w, client()->height());
}

QString Main::DefaultPicturePath() const
{
    return programFolder() + "/images/" + "Lab.jpg";
}

Picture Main::LoadFramePicture(const QString& path, bool stretched) const
{
    const QSize shown =
        (QSizeF(Image1->contentsRect().size()) * Image1->devicePixelRatioF()).toSize();
    return LoadPicture(path, shown, stretched ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio);
}

void Main::LoadStep()
{
    Windows::get<frmMedia>()->Hide();
    Windows::get<frmAbout>()->Hide();
    Windows::get<frmBrowser>()->Hide();
    Windows::get<FileRenamer>()->Hide();
    Dir1->setPath(programFolder());
    Image1->setPictureSizeMode(ImageFrame::Stretch);
    // Without its default picture the window still opens, on an empty frame.
    Image1->setPicture(LoadFramePicture(DefaultPicturePath(), true));
}

bool Main::QueryUnload(UnloadReason reason)
{
    if (reason == UnloadReason::User) {
        ByByClick();
        return false;
    }
    return true;
}

void Main::ApplyFitRule()
{
    const double frameH = Image1->HeightTwips();
    const int picH = Image1->Picture().Height();
    const double frameW = Image1->WidthTwips();
    const int picW = Image1->Picture().Width();
    Image1->setPictureSizeMode(PictureFitMode(frameW, frameH, picW, picH));
}

void Main::Drive1Change()
{
    // A drive that is not ready leaves the lists where they were.
    Dir1->setPathToDrive(Drive1->Drive());
}

void Main::Dir1Change()
{
    File1->setPath(Dir1->Path());
}

void Main::File1Click()
{
    const QString name = File1->FileName();
    Image1->setPicture(Picture());
    Image1->setPicture(LoadFramePicture(fullPath(Dir1->Path(), name)));
    ApplyFitRule();
    if (Image1->Picture().Handle() == Picture().Handle())
        MsgBox("Could not find the requested file.", MbOkOnly);
}

void Main::Select1Click()
{
    File1->setPattern(Select1->currentText().trimmed());
}

void Main::mnuBMPClick()
{
    File1->setPattern("*.bmp");
    File1->Refresh();
}

void Main::mnuGifClick()
{
    File1->setPattern("*.gif");
    File1->Refresh();
}

void Main::mnuJPGClick()
{
    File1->setPattern("*.jpg");
    File1->Refresh();
}

void Main::mnuTessarelClick()
{
    Hide();
    Windows::get<FileRenamer>()->Show();
}

void Main::mnuPlayerClick()
{
    Hide();
    Windows::get<frmMedia>()->Show();
}

void Main::mnuAboutClick()
{
    Windows::get<frmAbout>()->Show();
}

void Main::mnuCreditsClick()
{
    frmBrowser* help = Windows::get<frmBrowser>();
    help->Navigate(programFolder() + "/Help.htm");
    help->Show();
}

void Main::ByByClick()
{
    Windows::unload(this, UnloadReason::Code);
    EndProgram(0);
}
