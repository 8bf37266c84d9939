// SPDX-License-Identifier: GPL-3.0-or-later
#include "main.h"
#include "controls.h"
#include "dirlist.h"
#include "drivelist.h"
#include "fileaccess.h"
#include "filelist.h"
#include "filerenamer.h"
#include "fitrule.h"
#include "frmabout.h"
#include "frmbrowser.h"
#include "frmmedia.h"
#include "icons.h"
#include "imageframe.h"
#include "layouttable.h"
#include "main_p.h"
#include "messagebox.h"
#include "picture.h"
#include "program.h"
#include "propbag.h"
#include "thumbbrowse.h"
#include "timer.h"
#include "twips.h"
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <future>

using namespace oc;

namespace {
constexpr double kStripWidthTwips = 2235;

// The classic picture types, then the further ones the loader reads here.
QString startPattern()
{
    QString pattern = "*.JPG;*.BMP;*.GIF;*.DIB";
    for (const QString& type : furtherPictureTypes())
        pattern += ";*." + type;
    return pattern;
}

// The hidden filter box takes typed text, so it must be editable before its
// text is set.
ControlKind editableComboBox(QComboBox*& slot)
{
    return [&slot](QWidget* container) -> QObject* {
        slot = new QComboBox(container);
        slot->setEditable(true);
        return slot;
    };
}
} // namespace

Main::Main() : d(std::make_unique<Private>())
{
    setObjectName("Main");
    setWindowTitle("Tavrolin Ocellan");
    setWindowIcon(ocellanIcon());
    // Sizable, with a minimise button and no maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFirstShowMaximized(true);
    setAcceptDrops(true);
    createMenus();
    createControls();
    setClientSizeTwips(11880, 8310, false);
    connectEvents();
}

Main::~Main() = default;

void Main::createControls()
{
    QWidget* c = client();
    c->installEventFilter(this);

    //  +-- Picture1 ---------+-- Image1 -------------------------+-- tb ---+
    //  |  Drive1             |                                   | strip   |
    //  |  Dir1               |                                   | docked  |
    //  |                     |                                   | to the  |
    //  |  File1              |                                   | right,  |
    //  |                     |                                   | full    |
    //  |                     |                                   | height  |
    //  +---------------------+-----------------------------------+---------+
    //  Select1 (hidden), Line1 (covered by Picture1), Timer2 (the picture show)
    constexpr FontSpec listFont{"MS Serif", 8.25, true};
    constexpr OleColor black = 0x00000000;
    // clang-format off
    buildControls(c, {
    // name       kind                          in          left   top  width height caption  font      back          fore   state
    {"Select1",  editableComboBox(d->Select1), nullptr,     240, 5880, 1215,  315, "*.bmp", {},       NoColor,      NoColor, Hidden},
    // Docked by dockStrip(); what its form data does not hold takes the strip's default.
    {"tb",       kind(d->tb),                  nullptr,       0,    0,    0,    0, nullptr, {},       NoColor,      NoColor, Shown,
        [this] {
            d->tb->ReadProperties(PropBag{{"ThumbWidth", 70},
                                          {"ThumbBorder", 5},
                                          {"ColorLight", std::int32_t(SysScrollBar)},
                                          {"ColorDark", std::int32_t(SysScrollBar)}});
        }},
    {"Timer2",   kind(d->Timer2),              nullptr,       0,    0,    0,    0, nullptr, {},       NoColor,      NoColor, Shown,
        [this] {
            d->Timer2->setInterval(4000);
            d->Timer2->setEnabled(false);
        }},
    // Drawn on the window's own surface, where the list panel covers it; it
    // places itself between its two points.
    {"Line1",    [this](QWidget* in) -> QObject* {
        return d->Line1 = new LineControl(in, 120, 4320, 2280, 4320, 0x0000FFFF, 10);
    }},
    {"Picture1", kind(d->Picture1),            nullptr,       0,  120, 2415, 8175, nullptr, listFont, NoColor,      NoColor, Shown,
        [this] { d->Picture1->setAutoFillBackground(true); }},
    {"File1",    kind(d->File1),               "Picture1",  120, 3240, 2085, 4770, nullptr, listFont, SysScrollBar, black,   Shown,
        [this] { d->File1->setPattern(startPattern()); }},
    {"Dir1",     kind(d->Dir1),                "Picture1",  120,  360, 2085, 2790, nullptr, listFont, SysScrollBar, black},
    {"Drive1",   kind(d->Drive1),              "Picture1",  120,    0, 2175,  315},
    {"Image1",   kind(d->Image1),              nullptr,    2400,    0, 7215, 8295, nullptr, {},       NoColor,      NoColor, Shown,
        [this] {
            d->Image1->setBackColor(SysMenu);
            d->Image1->setSpecialEffect(1);
            d->Image1->setPictureSizeMode(ImageFrame::Clip);
        }},
    });
    // clang-format on

    dockStrip();
}

void Main::createMenus()
{
    using Handler = void (Main::*)();
    QMenuBar* bar = menuBar();
    auto menu = [bar](const char* name, const QString& caption) {
        QMenu* m = bar->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        return m;
    };
    // An entry of a drop-down menu; one without a handler does nothing.
    auto entry = [this](QMenu* in, const char* name, const QString& caption,
                        const QKeySequence& key, Handler handler) {
        QAction* a = in->addAction(caption);
        a->setObjectName(name);
        if (!key.isEmpty()) a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        if (handler) connect(a, &QAction::triggered, this, handler);
        return a;
    };
    // An entry that stands on the menu bar itself and acts when clicked there.
    auto onBar = [this, bar](const char* name, const QString& caption, Handler handler) {
        QAction* a = bar->addAction(caption);
        a->setObjectName(name);
        addAction(a);
        connect(a, &QAction::triggered, this, handler);
    };
    const QKeySequence none;
    auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };

    QMenu* file = menu("File", "&File");
    entry(file, "mnuCut", "&Cut", Qt::Key_F1, &Main::mnuCutClick);
    entry(file, "mnuPaste", "&Paste", Qt::Key_F2, &Main::mnuPasteClick);
    entry(file, "mnuPrint", "&Print", ctrl(Qt::Key_P), &Main::mnuPrintClick);
    entry(file, "mnuDelete", "&Delete", ctrl(Qt::Key_D), &Main::mnuDeleteClick);
    entry(file, "ByBy", "&Exit", ctrl(Qt::Key_E), &Main::ByByClick);

    QMenu* program = menu("Program", "&Add-Ins");
    // Shown greyed; its shortcut is inert.
    entry(program, "mnuPicturade", "Picturade", ctrl(Qt::Key_S), nullptr)->setEnabled(false);
    entry(program, "mnuTessarel", "Tessarel", ctrl(Qt::Key_O), &Main::mnuTessarelClick);

    onBar("mnuBMP", "&BMP", &Main::mnuBMPClick);
    onBar("mnuGif", "&GIF", &Main::mnuGifClick);
    onBar("mnuJPG", "&JPG", &Main::mnuJPGClick);
    onBar("mnuPlayer", "&Media Player", &Main::mnuPlayerClick);
    onBar("mnuThumbs", "&LoadThumbs", &Main::mnuThumbsClick);
    onBar("mnuClear", "&Clear Image", &Main::mnuClearClick);

    QMenu* show = menu("mnuPicturades", "&Picturade");
    entry(show, "mnuStart", "&Start", ctrl(Qt::Key_Z), &Main::mnuStartClick);
    entry(show, "mnuStop", "&Stop", none, &Main::mnuStopClick);

    QMenu* help = menu("mnuHelp", "&Help");
    entry(help, "mnuAbout", "&About", none, &Main::mnuAboutClick);
    entry(help, "mnuCredits", "&Contents", ctrl(Qt::Key_H), &Main::mnuCreditsClick);
}

void Main::connectEvents()
{
    connect(d->Drive1, &DriveList::Change, this, &Main::Drive1Change);
    connect(d->Dir1, &DirList::Change, this, &Main::Dir1Change);
    connect(d->File1, &FileList::Click, this, &Main::File1Click);
    connect(d->Select1, &QComboBox::activated, this, &Main::Select1Click);
    connect(d->Timer2, &Timer::Tick, this, &Main::Timer2Tick);
    connect(d->tb, &ThumbBrowse::ThumbClick, this, &Main::tbThumbClick);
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
    d->tb->setGeometry(client()->width() - w, 0, w, client()->height());
}

QString Main::DefaultPicturePath() const
{
    return programFolder() + "/images/" + "Lab.jpg";
}

QSize Main::frameShownSize() const
{
    return (QSizeF(d->Image1->contentsRect().size()) * d->Image1->devicePixelRatioF()).toSize();
}

Picture Main::LoadFramePicture(const QString& path, bool stretched) const
{
    return LoadPicture(path, frameShownSize(),
                       stretched ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio);
}

void Main::LoadStep()
{
    // The default picture is decoded while the hidden windows load; it goes
    // into the frame at its own step, as the file was then.
    const QString picturePath = DefaultPicturePath();
    const QSize shown = frameShownSize();
    PathFacts before;
    const bool there = pathFacts(picturePath, &before) == 0;
    std::future<Picture> early = std::async(std::launch::async, [picturePath, shown] {
        return LoadPicture(picturePath, shown, Qt::IgnoreAspectRatio);
    });
    Windows::get<frmMedia>()->Hide();
    Windows::get<frmAbout>()->Hide();
    Windows::get<frmBrowser>()->Hide();
    Windows::get<FileRenamer>()->Hide();
    d->Dir1->setPath(programFolder());
    d->Image1->setPictureSizeMode(ImageFrame::Stretch);
    Picture picture = early.get();
    // A renaming finished by the renamer's load step may have put another
    // file there, or taken it away; the frame may have changed its size.
    PathFacts now;
    const bool stillThere = pathFacts(picturePath, &now) == 0;
    if (there != stillThere ||
        (there && (now.size != before.size || now.modifiedMsecs != before.modifiedMsecs)) ||
        frameShownSize() != shown)
        picture = LoadFramePicture(picturePath, true);
    // Without its default picture the window still opens, on an empty frame.
    d->Image1->setPicture(picture);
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
    const double frameH = d->Image1->HeightTwips();
    const int picH = d->Image1->Picture().Height();
    const double frameW = d->Image1->WidthTwips();
    const int picW = d->Image1->Picture().Width();
    d->Image1->setPictureSizeMode(PictureFitMode(frameW, frameH, picW, picH));
}

void Main::Drive1Change()
{
    // A drive that is not ready leaves the lists where they were.
    d->Dir1->setPathToDrive(d->Drive1->Drive());
}

void Main::Dir1Change()
{
    d->File1->setPath(d->Dir1->Path());
}

void Main::File1Click()
{
    const QString name = d->File1->FileName();
    d->Image1->setPicture(Picture());
    const QString path = fullPath(d->Dir1->Path(), name);
    const std::uint64_t click = ++d->clickCount;
    if (d->decodeAfterPaint && !painted()) {
        afterFirstPaint([this, path, click] {
            if (click == d->clickCount) showFilePicture(path);
        });
        return;
    }
    showFilePicture(path);
}

void Main::showFilePicture(const QString& path)
{
    d->Image1->setPicture(LoadFramePicture(path));
    ApplyFitRule();
    if (d->Image1->Picture().Handle() == Picture().Handle())
        MsgBox("Could not find the requested file.", MbOkOnly);
}

void Main::Select1Click()
{
    d->File1->setPattern(d->Select1->currentText().trimmed());
}

void Main::mnuBMPClick()
{
    d->File1->setPattern("*.bmp");
    d->File1->Refresh();
}

void Main::mnuGifClick()
{
    d->File1->setPattern("*.gif");
    d->File1->Refresh();
}

void Main::mnuJPGClick()
{
    d->File1->setPattern("*.jpg");
    d->File1->Refresh();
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
