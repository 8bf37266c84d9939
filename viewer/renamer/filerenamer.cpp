// SPDX-License-Identifier: GPL-3.0-or-later
#include "filerenamer.h"
#include "controls.h"
#include "dirlist.h"
#include "drivelist.h"
#include "events.h"
#include "filelist.h"
#include "icons.h"
#include "main.h"
#include "messagebox.h"
#include "program.h"
#include "renamefile.h"
#include "twips.h"
#include "volumes.h"
#include <QAction>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringListModel>

using namespace oc;

namespace {

constexpr OleColor White = 0x00FFFFFF;
constexpr OleColor Black = 0x00000000;
constexpr OleColor Grey = 0x00808080;

const QString kNothingSelected = QStringLiteral("First select 1 or more files !");

QLabel* borderedLabel(QWidget* parent, const char* name, const QString& caption,
                      Qt::Alignment align, const QFont& font)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setFont(font);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QFont& font)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFont(font);
    return b;
}

// The selected flags of every entry, read from the selection's ranges: probing
// each row against a fragmented selection costs time growing with the square
// of the count.
std::vector<bool> selectedFlags(const FileList* list)
{
    std::vector<bool> flags(std::size_t(list->ListCount()), false);
    for (const QItemSelectionRange& r : list->selectionModel()->selection())
        for (int row = std::max(0, r.top()); row <= r.bottom() && row < list->ListCount(); ++row)
            flags[std::size_t(row)] = true;
    return flags;
}

} // namespace

FileRenamer::FileRenamer()
{
    setObjectName("FileRenamer");
    setWindowTitle("Tessarel");
    setWindowIcon(renamerIcon());
    // A fixed single border: the title bar keeps its close button only.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    createMenus();
    createControls();
    setClientSizeTwips(7320, 5580, true);
    connectEvents();
}

void FileRenamer::createMenus()
{
    File = menuBar()->addMenu("File");
    File->setObjectName("File");
    File->menuAction()->setObjectName("File");
    mnuViewer = File->addAction("&Ocellan");
    mnuViewer->setObjectName("mnuViewer");
}

void FileRenamer::createControls()
{
    QWidget* c = client();
    const QFont plain = classicFont("MS Sans Serif", 8.25);
    const QFont serif = classicFont("MS Serif", 8.25);
    const QFont serifBold = classicFont("MS Serif", 8.25, true);

    Frame1 = new QGroupBox("File Operations", c);
    Frame1->setObjectName("Frame1");
    Frame1->setFont(classicFont("MS Serif", 9.75, true));
    setForeColor(Frame1, Black);

    Label3 = borderedLabel(Frame1, "Label3", "Change File name:", Qt::AlignHCenter, serif);
    setBackColor(Label3, White);
    Text2 = new QLineEdit(Frame1);
    Text2->setObjectName("Text2");
    Text2->setFont(serif);
    setBackColor(Text2, White);

    const char* const modes[] = {"Replace", "Before", "After"};
    for (int i = 0; i < 3; ++i) {
        // One control array: the three share their name and differ by index.
        Option1[i] = new QRadioButton(modes[i], Frame1);
        Option1[i]->setObjectName("Option1");
        Option1[i]->setProperty("Index", i);
        Option1[i]->setFont(plain);
    }
    Option1[0]->setChecked(true);
    setBackColor(Option1[0], SysInactiveBorder);

    // Together an etched rule across the frame.
    Line1 = new LineControl(Frame1, 45, 990, 4680, 990, Grey);
    Line1->setObjectName("Line1");
    Line2 = new LineControl(Frame1, 45, 1005, 4680, 1005, SysCaptionText);
    Line2->setObjectName("Line2");

    Label6 = borderedLabel(Frame1, "Label6", "Begin counter", Qt::AlignHCenter, serif);
    setBackColor(Label6, White);
    Check1 = new CheckBox("Adapt counter after renaming", Frame1);
    Check1->setObjectName("Check1");
    Check1->setFont(plain);
    Check1->setValue(1);
    Text3 = new QLineEdit("1", Frame1);
    Text3->setObjectName("Text3");
    Text3->setFont(plain);
    Label4 = borderedLabel(Frame1, "Label4", "Increase counter by:", Qt::AlignHCenter, serif);
    setBackColor(Label4, White);
    Label5 = borderedLabel(Frame1, "Label5", "1", Qt::AlignHCenter, plain);
    setBackColor(Label5, White);
    HScroll1 = new QScrollBar(Qt::Horizontal, Frame1);
    HScroll1->setObjectName("HScroll1");
    HScroll1->setRange(1, 100);
    HScroll1->setSingleStep(1);
    HScroll1->setPageStep(1);
    HScroll1->setValue(1);

    Command3 = button(c, "Command3", "Preview", serifBold);
    // A list view on a plain string model: thousands of preview lines go in
    // at once, without an item object each.
    List1 = new QListView(c);
    List1->setObjectName("List1");
    m_list1Lines = new QStringListModel(List1);
    List1->setModel(m_list1Lines);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->setUniformItemSizes(true);
    List1->setFont(plain);
    setBackColor(List1, SysScrollBar);
    Command2 = button(c, "Command2", "Select none ", serifBold);
    Command1 = button(c, "Command1", "Select all      ", serifBold);
    Command4 = button(c, "Command4", "Tessarel !", classicFont("MS Serif", 12, true, true));
    setBackColor(Command4, SysInactiveBorder);

    Drive1 = new DriveList(c);
    Drive1->setObjectName("Drive1");
    Drive1->setFont(plain);
    setBackColor(Drive1, White);
    Dir1 = new DirList(c);
    Dir1->setObjectName("Dir1");
    Dir1->setFont(plain);
    setBackColor(Dir1, SysScrollBar);
    setForeColor(Dir1, Black);
    Label2 = borderedLabel(c, "Label2", "Pattern :", Qt::AlignLeft, plain);
    setBackColor(Label2, SysMenu);
    setForeColor(Label2, Black);
    Text1 = new QLineEdit(c);
    Text1->setObjectName("Text1");
    Text1->setFont(plain);
    setBackColor(Text1, SysMenu);
    setForeColor(Text1, Black);
    Label8 = borderedLabel(c, "Label8", QString(), Qt::AlignRight, plain);
    setBackColor(Label8, SysMenu);
    setForeColor(Label8, Black);
    Label1 = borderedLabel(c, "Label1", QString(), Qt::AlignRight, plain);
    setBackColor(Label1, SysMenu);
    setForeColor(Label1, Black);
    File1 = new FileList(c);
    File1->setObjectName("File1");
    File1->setFont(plain);
    File1->setMultiSelect(FileList::MultiSelectExtended);
    File1->setToolTip("Use mouse, shift and control to select");
    setBackColor(File1, SysScrollBar);
    setForeColor(File1, Black);

    // Frame1's thirteen controls are placed relative to Frame1, the rest to the client.
    // clang-format off
    //  control          left    top   width  height
    placeTwips(Frame1,     45,     0,   4650,   1815);
    placeTwips(Label3,     90,   315,   1365,    270);
    placeTwips(Text2,    1665,   315,   2760,    285);
    placeTwips(Option1[0], 135,  675,   1200,    240);
    placeTwips(Option1[1], 1260, 675,   1200,    240);
    placeTwips(Option1[2], 2385, 675,   1200,    240);
    //  Line1, Line2: 45,990 to 4680,990 and 45,1005 to 4680,1005 (above)
    placeTwips(Label6,    135,  1125,   1275,    270);
    placeTwips(Check1,   1620,  1125,   2670,    240);
    placeTwips(Text3,     135,  1440,   1275,    285);
    placeTwips(Label4,   1620,  1440,   1545,    270);
    placeTwips(Label5,   3195,  1440,    420,    270);
    placeTwips(HScroll1, 3645,  1440,    420,    270);
    placeTwips(Command3,  480,  2160,   1245,    360);
    placeTwips(List1,     120,  2640,   2055,   2595);
    placeTwips(Command2, 2880,  3120,   1230,    375);
    placeTwips(Command1, 2880,  3480,   1230,    405);
    placeTwips(Command4, 2880,  4800,   1410,    375);
    placeTwips(Drive1,   4920,   120,   2295,    315);
    placeTwips(Dir1,     4920,   480,   2295,   1215);
    placeTwips(Label2,   4920,  1800,   1095,    375);
    placeTwips(Text1,    6120,  1800,   1095,    375);
    placeTwips(Label8,   4920,  2160,   1095,    375);
    placeTwips(Label1,   6120,  2160,   1095,    375);
    placeTwips(File1,    4920,  2640,   2295,   2625);
    // clang-format on
}

void FileRenamer::connectEvents()
{
    connect(Drive1, &DriveList::Change, this, &FileRenamer::Drive1Change);
    connect(Dir1, &DirList::Change, this, &FileRenamer::Dir1Change);
    connect(Text1, &QLineEdit::textChanged, this, &FileRenamer::Text1Change);
    connect(File1, &FileList::MouseUp, this, &FileRenamer::File1MouseUp);
    connect(HScroll1, &QScrollBar::valueChanged, this, &FileRenamer::HScroll1Change);
    connect(Command1, &QPushButton::clicked, this, &FileRenamer::Command1Click);
    connect(Command2, &QPushButton::clicked, this, &FileRenamer::Command2Click);
    connect(Command3, &QPushButton::clicked, this, &FileRenamer::Command3Click);
    connect(Command4, &QPushButton::clicked, this, &FileRenamer::Command4Click);
    connect(mnuViewer, &QAction::triggered, this, &FileRenamer::mnuViewerClick);
}

void FileRenamer::LoadStep()
{
    // The system drive; the lists' change handlers run as the settings raise them.
    Drive1->setDrive("c:\\");
    Dir1->setPath("c:\\");
    File1->setPath("c:\\");
    UpdateSelectionCounts();
    Text1->setText(File1->Pattern());
    m_list1Lines->setStringList({});
    Text2->clear();
}

void FileRenamer::ActivateStep()
{
    focusText2();
}

bool FileRenamer::QueryUnload(UnloadReason)
{
    // Refused whoever asks; the only way out from here is ending the program.
    if (MsgBox("Do you want to quit ?", MbOkCancel | MbQuestion, "Tessarel") == IdOk) EndProgram(0);
    return false;
}

void FileRenamer::focusText2()
{
    Text2->setFocus();
}

renamer::RenameMode FileRenamer::Mode() const
{
    for (int i = 0; i < 3; ++i)
        if (Option1[i]->isChecked()) return renamer::RenameMode(i);
    return renamer::RenameMode::Replace;
}

renamer::RenameInputs FileRenamer::inputs() const
{
    return renamer::RenameInputs{Mode(), Text2->text(), Text3->text(), Label5->text()};
}

void FileRenamer::UpdateSelectionCounts()
{
    SelectedCount = File1->SelectedCount();
    Label1->setText("Selected : " + QString::number(SelectedCount) + "   ");
    Label8->setText("Total files : " + QString::number(File1->ListCount()) + "   ");
}

void FileRenamer::Drive1Change()
{
    // The drive's root; a drive that is not ready leaves both lists where they were.
    Volume v;
    const int err =
        volumeForDriveText(Drive1->Drive(), &v) ? Dir1->setPath(v.root) : ErrDeviceUnavailable;
    if (err != 0) MsgBox("The selected device is not ready!", MbCritical, "File-Renamer");
}

void FileRenamer::Dir1Change()
{
    File1->setPath(Dir1->Path());
    UpdateSelectionCounts();
}

void FileRenamer::Text1Change()
{
    File1->setPattern(Text1->text());
    UpdateSelectionCounts();
}

void FileRenamer::File1MouseUp()
{
    UpdateSelectionCounts();
    focusText2();
}

void FileRenamer::HScroll1Change()
{
    Label5->setText(QString::number(HScroll1->value()));
    focusText2();
}

void FileRenamer::Command1Click()
{
    // The whole list in one step; the pass ends on the first entry, as
    // selecting from the last entry down to the first would leave it.
    File1->selectAllEntries();
    if (File1->ListCount() > 0) File1->setListIndex(0);
    UpdateSelectionCounts();
    focusText2();
}

void FileRenamer::Command2Click()
{
    File1->selectNoEntries();
    if (File1->ListCount() > 0) File1->setListIndex(0);
    UpdateSelectionCounts();
    focusText2();
}

void FileRenamer::Command3Click()
{
    UpdateSelectionCounts();
    if (SelectedCount == 0) {
        MsgBox(kNothingSelected, MbExclamation, "Renamer");
        return;
    }
    SetMousePointer(PointerHourglass);
    m_list1Lines->setStringList({});
    QStringList lines;
    lines.reserve(SelectedCount);
    const renamer::WalkResult r = renamer::RenameWalk(File1->names(), selectedFlags(File1),
                                                      inputs(), [&](const renamer::RenameStep& s) {
                                                          lines.append(s.newName);
                                                          return true;
                                                      });
    // All lines at once: nothing can look at the list while the walk runs.
    m_list1Lines->setStringList(lines);
    focusText2();
    SetMousePointer(PointerArrow);
    if (r.failure == renamer::WalkFailure::Overflow)
        MsgBox("The counter has left the range from -2147483648 to 2147483647 !\r"
               "The preview shows the names up to that point.",
               MbExclamation, "Renamer");
}

void FileRenamer::Command4Click()
{
    UpdateSelectionCounts();
    if (SelectedCount == 0) {
        MsgBox(kNothingSelected, MbExclamation, "Renamer");
        return;
    }
    const int answer =
        MsgBox("You're about to change the selected filenames...\r\r\rAre you sure about this ?",
               MbOkCancel | MbQuestion, "File-Renamer");
    focusText2();
    if (answer == IdCancel) return;
    m_list1Lines->setStringList({});

    SetMousePointer(PointerHourglass);
    const renamer::RenameInputs in = inputs();
    const QString folder = File1->Path();
    const renamer::WalkResult r = renamer::RenameWalk(
        File1->names(), selectedFlags(File1), in, [&](const renamer::RenameStep& s) {
            const QString to =
                renamer::ComposeNewPath(folder, in.mode, in.nameText, s.fileName, s.counter);
            return RenameFileNoReplace(fullPath(folder, s.fileName), to) == 0;
        });

    File1->Refresh();
    Command2Click();
    if (!r.ok()) {
        MsgBox("File exists !\rCheck your input...", MbOkOnly);
        focusText2();
        SetMousePointer(PointerArrow);
        return;
    }
    if (Check1->Value() == 1) Text3->setText(renamer::BeginCounterText(*r.counter));
    SetMousePointer(PointerArrow);
    focusText2();
}

void FileRenamer::mnuViewerClick()
{
    Hide();
    Windows::get<Main>()->Show();
}
