// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1.h"
#include "artwork.h"
#include "controls.h"
#include "dirlist.h"
#include "drivelist.h"
#include "filedrag.h"
#include "filelist.h"
#include "form2.h"
#include "layouttable.h"
#include "listkeys.h"
#include "messagebox.h"
#include "program.h"
#include "showrules.h"
#include "showstore.h"
#include "twips.h"
#include "volumes.h"
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

// The window keeps no state of its own beyond what its controls show.
struct Form1::Private {
    QPushButton* Command7 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command6 = nullptr;
    oc::CheckBox* Check3 = nullptr; // auto-start
    QLineEdit* Text1 = nullptr;     // the delay
    oc::CheckBox* Check1 = nullptr; // show the file name
    oc::DirList* Dir1 = nullptr;
    oc::DriveList* Drive1 = nullptr;
    QListWidget* List1 = nullptr;
    oc::FileList* File1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
};

Form1::Form1() : d(std::make_unique<Private>())
{
    setObjectName("Form1");
    setWindowTitle("Picturade ");
    setWindowIcon(artwork::programIcon());
    setFixedBorder(FixedBorder::Single);
    setClientSizeTwips(8910, 7305, true);
    QWidget* c = client();

    //  +--------+ +---------+ +---------------------+
    //  | Drive1 | |         | | List1               |
    //  | Dir1   | | Image1  | |                     |
    //  |        | |         | |                     |
    //  | File1  | +---------+ |                     |
    //  |        |  Add All    |                     |
    //  |        |  Clear List |                     |
    //  |        |  Start      +---------------------+
    //  |        |  Quit         Check3 auto start
    //  Label1 Text1   Image2    Check1 show file name
    //  Set Timer
    using oc::kind;
    constexpr oc::FontSpec big{"MS Serif", 12, true};
    constexpr oc::FontSpec bold{"MS Serif", 8.25, true};
    // clang-format off
    oc::buildControls(c, {
    // name       kind                in       left   top  width height caption                           font
    {"Command7", kind(d->Command7), nullptr, 3120, 5760, 1215,  375, "Quit",                            big},
    {"Command5", kind(d->Command5), nullptr, 3120, 5400, 1215,  375, "Start",                           big},
    {"Command3", kind(d->Command3), nullptr,  240, 6840, 1215,  405, "Set Timer",                       bold},
    {"Command4", kind(d->Command4), nullptr, 3120, 5040, 1215,  375, "Clear List",                      bold},
    {"Command6", kind(d->Command6), nullptr, 3120, 4680, 1215,  375, "Add All",                         bold},
    {"Check3",   kind(d->Check3),   nullptr, 5760, 6480, 2655,  195, "Auto Start Picturade on Load"},
    {"Text1",    kind(d->Text1),    nullptr, 1560, 6480,  375,  285, "5", {}, oc::NoColor, oc::NoColor, oc::Shown,
        [this] { d->Text1->setMaxLength(2); }},
    {"Check1",   kind(d->Check1),   nullptr, 5760, 6840, 2895,  255, "Show File Name During Picturade"},
    {"Dir1",     kind(d->Dir1),     nullptr,  120,  360, 1935, 2340},
    {"Drive1",   kind(d->Drive1),   nullptr,  120,    0, 1935,  315},
    {"List1",    kind(d->List1),    nullptr, 5160,    0, 3735, 6300, nullptr, {}, oc::NoColor, oc::NoColor, oc::Shown,
        [this] {
            d->List1->setToolTip("List of images to play");
            oc::oneColumnKeys(d->List1);
        }},
    {"File1",    kind(d->File1),    nullptr,  120, 2760, 1935, 3600, nullptr, {}, oc::NoColor, oc::NoColor, oc::Shown,
        [this] { d->File1->setShowHidden(true); }},
    {"Image2",   kind(d->Image2),   nullptr, 3480, 6360,  480,  480, nullptr, {}, oc::NoColor, oc::NoColor, oc::Shown,
        [this] { d->Image2->setPixmap(QPixmap::fromImage(artwork::editorBadge(d->Image2->size()))); }},
    {"Image1",   kind(d->Image1),   nullptr, 2280,    0, 2655, 4215, nullptr, {}, oc::NoColor, oc::NoColor, oc::Shown,
        [this] {
            d->Image1->setFrameShape(QFrame::Box);
            d->Image1->setScaledContents(true);
            d->Image1->setPixmap(QPixmap::fromImage(artwork::editorPicture(d->Image1->size())));
        }},
    {"Label1",   kind(d->Label1),   nullptr,  120, 6480, 1455,  255, " Seconds to show ",               bold},
    });
    // clang-format on

    // For screen readers: the delay by its label, the rest by what they hold.
    oc::nameByLabel(d->Text1, d->Label1);
    d->List1->setAccessibleName("Playlist");
    d->Image1->setAccessibleName("Picture");
    d->Image2->setAccessibleName("Badge");

    setAcceptDrops(true);
    d->List1->setAcceptDrops(true);
    d->List1->viewport()->setAcceptDrops(true);
    d->List1->viewport()->installEventFilter(this);
    connectEvents();
}

Form1::~Form1() = default;

namespace {
bool isFolderDrop(const QStringList& paths)
{
    return !paths.isEmpty() && QFileInfo(paths.first()).isDir();
}

bool isPlaylistFile(const QString& path)
{
    const QFileInfo fi(path);
    return fi.isFile() && showrules::isPlaylistPicture(fi.fileName());
}

// What the playlist takes: a folder to open, or a picture to add.
bool playlistTakes(const QStringList& paths)
{
    return isFolderDrop(paths) || std::any_of(paths.cbegin(), paths.cend(), isPlaylistFile);
}
} // namespace

void Form1::dragEnterEvent(QDragEnterEvent* e)
{
    if (isFolderDrop(oc::droppedPaths(e->mimeData()))) oc::takeAsCopy(e);
}

void Form1::dragMoveEvent(QDragMoveEvent* e)
{
    if (isFolderDrop(oc::droppedPaths(e->mimeData()))) oc::takeAsCopy(e);
}

void Form1::dropEvent(QDropEvent* e)
{
    const QStringList paths = oc::droppedPaths(e->mimeData());
    if (!isFolderDrop(paths) || !oc::takeAsCopy(e)) return;
    d->Dir1->setPath(paths.first());
}

bool Form1::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != d->List1->viewport()) return oc::Window::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(e);
        if (playlistTakes(oc::droppedPaths(drag->mimeData())))
            oc::takeAsCopy(drag);
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(e);
        const QStringList paths = oc::droppedPaths(drop->mimeData());
        if (!playlistTakes(paths) || !oc::takeAsCopy(drop)) return true;
        // A folder dropped here opens in the lists, as anywhere on the editor.
        if (isFolderDrop(paths))
            d->Dir1->setPath(paths.first());
        else
            AddDroppedPictures(paths);
        return true;
    }
    default:
        return oc::Window::eventFilter(watched, e);
    }
}

void Form1::AddDroppedPictures(const QStringList& paths)
{
    // In the order dropped, and only the names Add All would take.
    QStringList added;
    for (const QString& path : paths)
        if (isPlaylistFile(path)) added.append(QDir::cleanPath(path));
    if (added.isEmpty()) return;
    const ShowStore::Command command;
    // As with Add All: what another editor wrote meanwhile is listed first,
    // so that the new entries are numbered after it.
    if (ShowStore::changedElsewhere()) {
        d->List1->clear();
        ListStoredEntries();
    }
    AppendEntries(added);
}

void Form1::AppendEntries(const QStringList& added)
{
    const int listed = d->List1->count();
    d->List1->addItems(added);
    for (int k = 0; k < int(added.size()); ++k)
        ShowStore::appendEntry(listed + k + 1, added[k]);
}

bool Form1::showsFileName() const
{
    return d->Check1->Value() != 0;
}

void Form1::connectEvents()
{
    connect(d->Drive1, &oc::DriveList::Change, this, &Form1::Drive1Change);
    connect(d->Dir1, &oc::DirList::Change, this, &Form1::Dir1Change);
    connect(d->Command6, &QPushButton::clicked, this, &Form1::Command6Click);
    connect(d->Command4, &QPushButton::clicked, this, &Form1::Command4Click);
    connect(d->Command3, &QPushButton::clicked, this, &Form1::Command3Click);
    connect(d->Check3, &oc::CheckBox::Click, this, &Form1::Check3Click);
    connect(d->Check1, &oc::CheckBox::Click, this, &Form1::Check1Click);
    connect(d->Command5, &QPushButton::clicked, this, &Form1::Command5Click);
    connect(d->Command7, &QPushButton::clicked, this, &Form1::Command7Click);
}

void Form1::LoadStep()
{
    const ShowStore::Command command;
    if (!ListStoredEntries()) return;
    // The typing limit is for typing: a longer stored text is shown whole.
    const QString delay = ShowStore::readDelayText();
    d->Text1->setMaxLength(std::max<int>(2, delay.size()));
    d->Text1->setText(delay);
    // Both options are read before either box is ticked; ticking a box from
    // code runs its click step, which writes its option again.
    const bool autoStart = ShowStore::readAutoStart();
    const bool showFile = ShowStore::readShowFile();
    if (autoStart) d->Check3->setValue(1);
    if (showFile) d->Check1->setValue(1);
    if (d->Check3->Value() == 1) {
        oc::Windows::get<Form2>()->Show();
        Hide();
    }
}

bool Form1::ListStoredEntries()
{
    const std::int32_t n = ShowStore::readHowMany();
    if (n == 0) return false;
    const std::int32_t listed = ShowStore::entriesToList(n);
    for (std::int64_t i = 1; i <= listed; ++i) {
        const QString entry = ShowStore::readEntry(std::int32_t(i));
        d->List1->addItem(entry == "0" ? QStringLiteral("Empty") : entry);
    }
    return true;
}

void Form1::Drive1Change()
{
    // Only a drive that is not ready is reported; after any failure the
    // folder shown stays as it was.
    if (d->Dir1->setPathToDrive(d->Drive1->Drive()) == oc::ErrDeviceUnavailable)
        oc::MsgBox("Drive Not Ready!", oc::MbOkOnly);
}

void Form1::Dir1Change()
{
    d->File1->setPath(d->Dir1->Path());
}

void Form1::Command6Click()
{
    const ShowStore::Command command;
    // The entries are numbered after the list's own. Another editor on the
    // same store may have added or cleared entries since this one loaded
    // them: the list then shows the store again first, so that the numbers
    // follow what the store holds and nothing of the other's is written over.
    // An editor alone never meets that, and its reads and writes stay as
    // they were.
    if (d->File1->ListCount() > 0 && ShowStore::changedElsewhere()) {
        d->List1->clear();
        ListStoredEntries();
    }
    // Each file in turn, as walking the file list adds them; nothing runs
    // in between. The playlist takes the new entries as one block and the
    // file list's current entry moves once, to where the walk leaves it: a
    // screen reader hears of the two changes once each, not once a file.
    const int n = d->File1->ListCount();
    QStringList added;
    for (int i = 0; i < n; ++i) {
        const QString name = d->File1->List(i);
        if (showrules::isPlaylistPicture(name)) added.append(oc::fullPath(d->File1->Path(), name));
    }
    AppendEntries(added);
    if (n > 0) d->File1->setListIndex(n - 1);
}

void Form1::Command4Click()
{
    const ShowStore::Command command;
    const std::int32_t n = ShowStore::readHowMany();
    d->List1->clear();
    ShowStore::blankEntries(n);
}

void Form1::Command3Click()
{
    if (showrules::isDelayText(d->Text1->text()))
        ShowStore::writeDelay(d->Text1->text());
    else
        oc::MsgBox("Please Enter a number between 1-65", oc::MbOkOnly);
}

void Form1::Check3Click()
{
    ShowStore::writeAutoStart(d->Check3->Value());
}
void Form1::Check1Click()
{
    ShowStore::writeShowFile(d->Check1->Value());
}

void Form1::Command5Click()
{
    oc::Windows::get<Form2>()->Show();
}

void Form1::Command7Click()
{
    oc::EndProgram();
}
