// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1.h"
#include "artwork.h"
#include "controls.h"
#include "dirlist.h"
#include "drivelist.h"
#include "filelist.h"
#include "form2.h"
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

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& caption, double points)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFont(oc::classicFont("MS Serif", points, true));
    return b;
}

} // namespace

Form1::Form1()
{
    setObjectName("Form1");
    setWindowTitle("Picturade ");
    setWindowIcon(artwork::programIcon());
    // A fixed single border: no minimise and no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setClientSizeTwips(8910, 7305, true);
    // The window's font, which every control without a font of its own takes.
    setFont(oc::classicFont("MS Sans Serif", 8.25));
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
    //
    // name        kind                                   left   top    width  height
    // clang-format off
    Command7 = button(c, "Command7", "Quit", 12);          oc::placeTwips(Command7, 3120, 5760, 1215, 375);
    Command5 = button(c, "Command5", "Start", 12);         oc::placeTwips(Command5, 3120, 5400, 1215, 375);
    Command3 = button(c, "Command3", "Set Timer", 8.25);   oc::placeTwips(Command3, 240, 6840, 1215, 405);
    Command4 = button(c, "Command4", "Clear List", 8.25);  oc::placeTwips(Command4, 3120, 5040, 1215, 375);
    Command6 = button(c, "Command6", "Add All", 8.25);     oc::placeTwips(Command6, 3120, 4680, 1215, 375);
    Check3 = new oc::CheckBox("Auto Start Picturade on Load", c);
                                                           oc::placeTwips(Check3, 5760, 6480, 2655, 195);
    Text1 = new QLineEdit("5", c);                         oc::placeTwips(Text1, 1560, 6480, 375, 285);
    Check1 = new oc::CheckBox("Show File Name During Picturade", c);
                                                           oc::placeTwips(Check1, 5760, 6840, 2895, 255);
    Dir1 = new oc::DirList(c);                             oc::placeTwips(Dir1, 120, 360, 1935, 2340);
    Drive1 = new oc::DriveList(c);                         oc::placeTwips(Drive1, 120, 0, 1935, 315);
    List1 = new QListWidget(c);                            oc::placeTwips(List1, 5160, 0, 3735, 6300);
    File1 = new oc::FileList(c);                           oc::placeTwips(File1, 120, 2760, 1935, 3600);
    Image2 = new QLabel(c);                                oc::placeTwips(Image2, 3480, 6360, 480, 480);
    Image1 = new QLabel(c);                                oc::placeTwips(Image1, 2280, 0, 2655, 4215);
    Label1 = new QLabel(" Seconds to show ", c);           oc::placeTwips(Label1, 120, 6480, 1455, 255);
    // clang-format on

    Check3->setObjectName("Check3");
    Text1->setObjectName("Text1");
    Text1->setMaxLength(2);
    Check1->setObjectName("Check1");
    Dir1->setObjectName("Dir1");
    Drive1->setObjectName("Drive1");
    List1->setObjectName("List1");
    List1->setToolTip("List of images to play");
    File1->setObjectName("File1");
    File1->setShowHidden(true);
    Image2->setObjectName("Image2");
    Image2->setPixmap(QPixmap::fromImage(artwork::editorBadge(Image2->size())));
    Image1->setObjectName("Image1");
    Image1->setFrameShape(QFrame::Box);
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap::fromImage(artwork::editorPicture(Image1->size())));
    Label1->setObjectName("Label1");
    Label1->setFont(oc::classicFont("MS Serif", 8.25, true));

    connectEvents();
}

void Form1::connectEvents()
{
    connect(Drive1, &oc::DriveList::Change, this, &Form1::Drive1Change);
    connect(Dir1, &oc::DirList::Change, this, &Form1::Dir1Change);
    connect(Command6, &QPushButton::clicked, this, &Form1::Command6Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3Click);
    connect(Check3, &oc::CheckBox::Click, this, &Form1::Check3Click);
    connect(Check1, &oc::CheckBox::Click, this, &Form1::Check1Click);
    connect(Command5, &QPushButton::clicked, this, &Form1::Command5Click);
    connect(Command7, &QPushButton::clicked, this, &Form1::Command7Click);
}

void Form1::LoadStep()
{
    const std::int32_t n = ShowStore::readHowMany();
    if (n == 0) return;
    for (std::int64_t i = 1; i <= n; ++i) {
        const QString entry = ShowStore::readEntry(std::int32_t(i));
        List1->addItem(entry == "0" ? QStringLiteral("Empty") : entry);
    }
    // The typing limit is for typing: a longer stored text is shown whole.
    const QString delay = ShowStore::readDelayText();
    Text1->setMaxLength(std::max<int>(2, delay.size()));
    Text1->setText(delay);
    // Both options are read before either box is ticked; ticking a box from
    // code runs its click step, which writes its option again.
    const bool autoStart = ShowStore::readAutoStart();
    const bool showFile = ShowStore::readShowFile();
    if (autoStart) Check3->setValue(1);
    if (showFile) Check1->setValue(1);
    if (Check3->Value() == 1) {
        oc::Windows::get<Form2>()->Show();
        Hide();
    }
}

void Form1::Drive1Change()
{
    // Only a drive that is not ready is reported; after any failure the
    // folder shown stays as it was.
    if (Dir1->setPathToDrive(Drive1->Drive()) == oc::ErrDeviceUnavailable)
        oc::MsgBox("Drive Not Ready!", oc::MbOkOnly);
}

void Form1::Dir1Change()
{
    File1->setPath(Dir1->Path());
}

void Form1::Command6Click()
{
    const int n = File1->ListCount();
    for (int i = 0; i < n; ++i) {
        File1->setListIndex(i);
        AddCurrentFile();
    }
}

void Form1::AddCurrentFile()
{
    const QString name = File1->FileName();
    if (!showrules::isPlaylistPicture(name)) return;
    const QString path = oc::fullPath(File1->Path(), name);
    List1->addItem(path);
    ShowStore::appendEntry(List1->count(), path);
}

void Form1::Command4Click()
{
    const std::int32_t n = ShowStore::readHowMany();
    List1->clear();
    ShowStore::blankEntries(n);
}

void Form1::Command3Click()
{
    if (showrules::isDelayText(Text1->text()))
        ShowStore::writeDelay(Text1->text());
    else
        oc::MsgBox("Please Enter a number between 1-65", oc::MbOkOnly);
}

void Form1::Check3Click()
{
    ShowStore::writeAutoStart(Check3->Value());
}
void Form1::Check1Click()
{
    ShowStore::writeShowFile(Check1->Value());
}

void Form1::Command5Click()
{
    oc::Windows::get<Form2>()->Show();
}

void Form1::Command7Click()
{
    oc::EndProgram();
}
