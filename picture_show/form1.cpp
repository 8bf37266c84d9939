// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1.h"
#include "artwork.h"
#include "controls.h"
#include "dirlist.h"
#include "drivelist.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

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

    connectEvents();
}

Form1::~Form1() = default;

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
    const int n = d->File1->ListCount();
    for (int i = 0; i < n; ++i) {
        d->File1->setListIndex(i);
        AddCurrentFile();
    }
}

void Form1::AddCurrentFile()
{
    const QString name = d->File1->FileName();
    if (!showrules::isPlaylistPicture(name)) return;
    const QString path = oc::fullPath(d->File1->Path(), name);
    d->List1->addItem(path);
    ShowStore::appendEntry(d->List1->count(), path);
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
