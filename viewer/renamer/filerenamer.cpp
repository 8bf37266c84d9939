// SPDX-License-Identifier: GPL-3.0-or-later
#include "filerenamer.h"
#include "controls.h"
#include "dirlist.h"
#include "drivelist.h"
#include "events.h"
#include "filedrag.h"
#include "filelist.h"
#include "icons.h"
#include "layouttable.h"
#include "listkeys.h"
#include "main.h"
#include "messagebox.h"
#include "program.h"
#include "renamebatch.h"
#include "renamejournal.h"
#include "volumes.h"
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringListModel>
#include <array>

using namespace oc;

namespace {

constexpr OleColor White = 0x00FFFFFF;
constexpr OleColor Black = 0x00000000;
constexpr OleColor Grey = 0x00808080;

const QString kNothingSelected = QStringLiteral("First select 1 or more files !");

/// A label with a sunken single border, its text aligned as given.
ControlKind borderedLabel(QLabel*& slot, Qt::Alignment align)
{
    return [&slot, align](QWidget* container) -> QObject* {
        slot = new QLabel(container);
        slot->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        slot->setAlignment(align | Qt::AlignVCenter);
        return slot;
    };
}

ControlKind horizontalScrollBar(QScrollBar*& slot)
{
    return [&slot](QWidget* container) -> QObject* {
        slot = new QScrollBar(Qt::Horizontal, container);
        return slot;
    };
}

} // namespace

struct FileRenamer::Private {
    QGroupBox* Frame1 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Text2 = nullptr;
    std::array<QRadioButton*, 3> Option1 = {}; ///< Replace, Before, After: the index is the mode
    LineControl* Line1 = nullptr;
    LineControl* Line2 = nullptr;
    QLabel* Label6 = nullptr;
    CheckBox* Check1 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QPushButton* Command3 = nullptr;
    QListView* List1 = nullptr;
    QStringListModel* List1Lines = nullptr; ///< List1's preview lines
    QPushButton* Command2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command4 = nullptr;
    DriveList* Drive1 = nullptr;
    DirList* Dir1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label1 = nullptr;
    FileList* File1 = nullptr;

    QMenu* File = nullptr;
    QAction* mnuViewer = nullptr;

    /// A signed 32-bit count: a folder may hold more files than 16 bits count.
    std::int32_t SelectedCount = 0;

    /// Every batch goes through it, so that Ctrl+Z can give it back.
    renamer::RenameJournal journal;
};

FileRenamer::FileRenamer() : d(std::make_unique<Private>())
{
    setObjectName("FileRenamer");
    setWindowTitle("Tessarel");
    setWindowIcon(renamerIcon());
    setFixedBorder(FixedBorder::Single);
    createMenus();
    createControls();
    setClientSizeTwips(7320, 5580, true);
    setAcceptDrops(true);
    connectEvents();
}

FileRenamer::~FileRenamer() = default;

void FileRenamer::createMenus()
{
    d->File = addMenu(menuBar(), "File", "File");
    d->mnuViewer =
        addMenuEntry(d->File, "mnuViewer", "&Ocellan", this, &FileRenamer::mnuViewerClick);
}

void FileRenamer::createControls()
{
    //  +-- Frame1 "File Operations" -------------+  Drive1
    //  |  Label3 [Text2                    ]     |  Dir1
    //  |  (o)Replace ( )Before ( )After          |
    //  |  ======================= Line1/Line2    |
    //  |  Label6      [x] Check1                 |  Label2  Text1
    //  |  [Text3]     Label4  Label5 HScroll1    |  Label8  Label1
    //  +-----------------------------------------+
    //     Command3                                 File1
    //  List1          Command2
    //                 Command1
    //                 Command4
    constexpr FontSpec plain{"MS Sans Serif", 8.25};
    constexpr FontSpec serif{"MS Serif", 8.25};
    constexpr FontSpec serifBold{"MS Serif", 8.25, true};
    constexpr FontSpec frame{"MS Serif", 9.75, true};
    constexpr FontSpec command{"MS Serif", 12, true, true};
    constexpr OleColor no = NoColor;
    const auto centred = Qt::AlignHCenter;
    // clang-format off
    buildControls(client(), {
    // name       kind                                  in        left   top  width height caption                        font       back               fore
    {"Frame1",   kind(d->Frame1),                       nullptr,     45,    0, 4650, 1815, "File Operations",              frame,     no,                Black},
    {"Label3",   borderedLabel(d->Label3, centred),     "Frame1",    90,  315, 1365,  270, "Change File name:",            serif,     White},
    {"Text2",    kind(d->Text2),                        "Frame1",  1665,  315, 2760,  285, nullptr,                        serif,     White},
    {"Option1",  kind(d->Option1[0]),                   "Frame1",   135,  675, 1200,  240, "Replace",                      plain,     SysInactiveBorder, no, Shown,
        [this] { d->Option1[0]->setChecked(true); }, 0},
    {"Option1",  kind(d->Option1[1]),                   "Frame1",  1260,  675, 1200,  240, "Before",                       plain,     no,                no, Shown, {}, 1},
    {"Option1",  kind(d->Option1[2]),                   "Frame1",  2385,  675, 1200,  240, "After",                        plain,     no,                no, Shown, {}, 2},
    // Together an etched rule across the frame.
    {"Line1",    line(d->Line1, 45,  990, 4680,  990, Grey),           "Frame1"},
    {"Line2",    line(d->Line2, 45, 1005, 4680, 1005, SysCaptionText), "Frame1"},
    {"Label6",   borderedLabel(d->Label6, centred),     "Frame1",   135, 1125, 1275,  270, "Begin counter",                serif,     White},
    {"Check1",   kind(d->Check1),                       "Frame1",  1620, 1125, 2670,  240, "Adapt counter after renaming", plain,     no,                no, Shown,
        [this] { d->Check1->setValue(1); }},
    {"Text3",    kind(d->Text3),                        "Frame1",   135, 1440, 1275,  285, "1",                            plain},
    {"Label4",   borderedLabel(d->Label4, centred),     "Frame1",  1620, 1440, 1545,  270, "Increase counter by:",         serif,     White},
    {"Label5",   borderedLabel(d->Label5, centred),     "Frame1",  3195, 1440,  420,  270, "1",                            plain,     White},
    {"HScroll1", horizontalScrollBar(d->HScroll1),      "Frame1",  3645, 1440,  420,  270, nullptr,                        {},        no,                no, Shown,
        [this] {
            d->HScroll1->setRange(1, 100);
            d->HScroll1->setSingleStep(1);
            d->HScroll1->setPageStep(1);
            d->HScroll1->setValue(1);
        }},
    {"Command3", kind(d->Command3),                     nullptr,    480, 2160, 1245,  360, "Preview",                      serifBold},
    // A list view on a plain string model: thousands of preview lines go in
    // at once, without an item object each.
    {"List1",    kind(d->List1),                        nullptr,    120, 2640, 2055, 2595, nullptr,                        plain,     SysScrollBar,      no, Shown,
        [this] {
            d->List1Lines = new QStringListModel(d->List1);
            d->List1->setModel(d->List1Lines);
            d->List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
            d->List1->setUniformItemSizes(true);
            oneColumnKeys(d->List1);
        }},
    {"Command2", kind(d->Command2),                     nullptr,   2880, 3120, 1230,  375, "Select none ",                 serifBold},
    {"Command1", kind(d->Command1),                     nullptr,   2880, 3480, 1230,  405, "Select all      ",             serifBold},
    {"Command4", kind(d->Command4),                     nullptr,   2880, 4800, 1410,  375, "Tessarel !",                   command,   SysInactiveBorder},
    {"Drive1",   kind(d->Drive1),                       nullptr,   4920,  120, 2295,  315, nullptr,                        plain,     White},
    {"Dir1",     kind(d->Dir1),                         nullptr,   4920,  480, 2295, 1215, nullptr,                        plain,     SysScrollBar,      Black},
    {"Label2",   borderedLabel(d->Label2, Qt::AlignLeft),  nullptr, 4920, 1800, 1095,  375, "Pattern :",                   plain,     SysMenu,           Black},
    {"Text1",    kind(d->Text1),                        nullptr,   6120, 1800, 1095,  375, nullptr,                        plain,     SysMenu,           Black},
    {"Label8",   borderedLabel(d->Label8, Qt::AlignRight), nullptr, 4920, 2160, 1095,  375, nullptr,                       plain,     SysMenu,           Black},
    {"Label1",   borderedLabel(d->Label1, Qt::AlignRight), nullptr, 6120, 2160, 1095,  375, nullptr,                       plain,     SysMenu,           Black},
    {"File1",    kind(d->File1),                        nullptr,   4920, 2640, 2295, 2625, nullptr,                        plain,     SysScrollBar,      Black, Shown,
        [this] {
            d->File1->setMultiSelect(FileList::MultiSelectExtended);
            d->File1->setToolTip("Use mouse, shift and control to select");
        }},
    });
    // clang-format on

    // For screen readers: the fields by the labels beside them, the lists by
    // what they hold.
    nameByLabel(d->Text2, d->Label3);
    nameByLabel(d->Text3, d->Label6);
    nameByLabel(d->HScroll1, d->Label4);
    nameByLabel(d->Text1, d->Label2);
    d->List1->setAccessibleName("Preview");
}

void FileRenamer::connectEvents()
{
    // Ctrl+Z gives back the last batch. No menu entry: the menu is as it always
    // was. The text boxes would take the key as their own undo of typing.
    auto* undo = new QAction(this);
    undo->setObjectName("undoRename");
    undo->setShortcut(QKeySequence::Undo);
    undo->setShortcutContext(Qt::WindowShortcut);
    addAction(undo);
    connect(undo, &QAction::triggered, this, &FileRenamer::undoLastBatch);
    for (QLineEdit* box : {d->Text1, d->Text2, d->Text3})
        box->installEventFilter(this);

    connect(d->Drive1, &DriveList::Change, this, &FileRenamer::Drive1Change);
    connect(d->Dir1, &DirList::Change, this, &FileRenamer::Dir1Change);
    connect(d->Text1, &QLineEdit::textChanged, this, &FileRenamer::Text1Change);
    connect(d->File1, &FileList::MouseUp, this, &FileRenamer::File1MouseUp);
    connect(d->HScroll1, &QScrollBar::valueChanged, this, &FileRenamer::HScroll1Change);
    connect(d->Command1, &QPushButton::clicked, this, &FileRenamer::Command1Click);
    connect(d->Command2, &QPushButton::clicked, this, &FileRenamer::Command2Click);
    connect(d->Command3, &QPushButton::clicked, this, &FileRenamer::Command3Click);
    connect(d->Command4, &QPushButton::clicked, this, &FileRenamer::Command4Click);
}

bool FileRenamer::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+Z in a text box gives back the last batch, not the last typing. The
    // key is claimed before any shortcut and taken when it arrives, so that it
    // works whether or not the window system calls this window active.
    const auto type = event->type();
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo)) {
        event->accept();
        if (type == QEvent::KeyPress) undoLastBatch();
        return true;
    }
    return Window::eventFilter(watched, event);
}

void FileRenamer::undoLastBatch()
{
    SetMousePointer(PointerHourglass);
    const renamer::UndoResult r = renamer::UndoLastBatch(d->journal);
    if (r.found) {
        d->File1->Refresh();
        Command2Click();
    }
    SetMousePointer(PointerArrow);
    if (!r.found) {
        QApplication::beep();
        return;
    }
    if (r.notGivenBack == 1)
        MsgBox("1 file could not be given back its old name:\r"
               "the name has been taken since, or the file has moved.",
               MbExclamation, "Renamer");
    else if (r.notGivenBack > 1)
        MsgBox(QString("%1 files could not be given back their old names:\r"
                       "the names have been taken since, or the files have moved.")
                   .arg(r.notGivenBack),
               MbExclamation, "Renamer");
    focusText2();
}

void FileRenamer::LoadStep()
{
    // A batch cut short by a crash is finished before anything else.
    renamer::CompleteInterruptedBatches(d->journal);
    // The system drive; the lists' change handlers run as the settings raise them.
    d->Drive1->setDrive(systemDriveRoot());
    d->Dir1->setPath(systemDriveRoot());
    d->File1->setPath(systemDriveRoot());
    UpdateSelectionCounts();
    d->Text1->setText(d->File1->Pattern());
    d->List1Lines->setStringList({});
    d->Text2->clear();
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
    d->Text2->setFocus();
}

renamer::RenameMode FileRenamer::Mode() const
{
    for (int i = 0; i < 3; ++i)
        if (d->Option1[i]->isChecked()) return renamer::RenameMode(i);
    return renamer::RenameMode::Replace;
}

std::int32_t FileRenamer::SelectedCount() const
{
    return d->SelectedCount;
}

renamer::RenameInputs FileRenamer::inputs() const
{
    return renamer::RenameInputs{Mode(), d->Text2->text(), d->Text3->text(), d->Label5->text()};
}

void FileRenamer::UpdateSelectionCounts()
{
    d->SelectedCount = d->File1->SelectedCount();
    setFittedText(d->Label1, "Selected : " + QString::number(d->SelectedCount) + "   ");
    setFittedText(d->Label8, "Total files : " + QString::number(d->File1->ListCount()) + "   ");
}

void FileRenamer::Drive1Change()
{
    // The drive's root; a drive that is not ready leaves both lists where they were.
    Volume v;
    const int err = volumeForDriveText(d->Drive1->Drive(), &v) ? d->Dir1->setPath(v.root)
                                                               : ErrDeviceUnavailable;
    if (err != 0) MsgBox("The selected device is not ready!", MbCritical, "File-Renamer");
}

void FileRenamer::Dir1Change()
{
    d->File1->setPath(d->Dir1->Path());
    UpdateSelectionCounts();
}

void FileRenamer::Text1Change()
{
    d->File1->setPattern(d->Text1->text());
    UpdateSelectionCounts();
}

void FileRenamer::File1MouseUp()
{
    UpdateSelectionCounts();
    focusText2();
}

void FileRenamer::HScroll1Change()
{
    d->Label5->setText(QString::number(d->HScroll1->value()));
    focusText2();
}

void FileRenamer::Command1Click()
{
    // The whole list in one step; the pass ends on the first entry, as
    // selecting from the last entry down to the first would leave it.
    d->File1->selectAllEntries();
    if (d->File1->ListCount() > 0) d->File1->setListIndex(0);
    UpdateSelectionCounts();
    focusText2();
}

void FileRenamer::Command2Click()
{
    d->File1->selectNoEntries();
    if (d->File1->ListCount() > 0) d->File1->setListIndex(0);
    UpdateSelectionCounts();
    focusText2();
}

void FileRenamer::Command3Click()
{
    UpdateSelectionCounts();
    if (d->SelectedCount == 0) {
        MsgBox(kNothingSelected, MbExclamation, "Renamer");
        return;
    }
    SetMousePointer(PointerHourglass);
    d->List1Lines->setStringList({});
    QStringList lines;
    lines.reserve(d->SelectedCount);
    const renamer::WalkResult r = renamer::RenameWalk(d->File1->names(), d->File1->selectedFlags(),
                                                      inputs(), [&](const renamer::RenameStep& s) {
                                                          // A path is no name: the rename would
                                                          // refuse it, so the preview stops there.
                                                          if (!renamer::IsFileName(s.newName))
                                                              return false;
                                                          lines.append(s.newName);
                                                          return true;
                                                      });
    // All lines at once: nothing can look at the list while the walk runs.
    d->List1Lines->setStringList(lines);
    focusText2();
    SetMousePointer(PointerArrow);
    if (r.failure == renamer::WalkFailure::Overflow)
        MsgBox("The counter has left the range from -2147483648 to 2147483647 !\r"
               "The preview shows the names up to that point.",
               MbExclamation, "Renamer");
    else if (r.failure == renamer::WalkFailure::ActionFailed)
        MsgBox("A file name cannot hold \"/\" !\r"
               "The preview shows the names up to that point.",
               MbExclamation, "Renamer");
}

void FileRenamer::Command4Click()
{
    UpdateSelectionCounts();
    if (d->SelectedCount == 0) {
        MsgBox(kNothingSelected, MbExclamation, "Renamer");
        return;
    }
    const int answer =
        MsgBox("You're about to change the selected filenames...\r\r\rAre you sure about this ?",
               MbOkCancel | MbQuestion, "File-Renamer");
    focusText2();
    if (answer == IdCancel) return;
    d->List1Lines->setStringList({});

    SetMousePointer(PointerHourglass);
    // The whole batch is composed first, so that names the batch itself gives
    // up (a renumbering, a swap) are no obstacle; any other stops it where
    // the walk would have stopped.
    const QString folder = d->File1->Path();
    const renamer::BatchPlan plan =
        renamer::PlanBatch(folder, d->File1->names(), d->File1->selectedFlags(), inputs());
    const renamer::RunResult run = renamer::RunPlannedBatch(d->journal, folder, plan.entries);

    d->File1->Refresh();
    Command2Click();
    if (plan.failsAfter || !run.ok) {
        MsgBox("File exists !\rCheck your input...", MbOkOnly);
        focusText2();
        SetMousePointer(PointerArrow);
        return;
    }
    if (d->Check1->Value() == 1) d->Text3->setText(renamer::BeginCounterText(*plan.counter));
    SetMousePointer(PointerArrow);
    focusText2();
}

void FileRenamer::mnuViewerClick()
{
    Hide();
    Windows::get<Main>()->Show();
}

namespace {
// The folder a drop carries first, or "".
QString droppedFolder(const QMimeData* mime)
{
    const QStringList paths = droppedPaths(mime);
    return !paths.isEmpty() && QFileInfo(paths.first()).isDir() ? paths.first() : QString();
}
} // namespace

void FileRenamer::dragEnterEvent(QDragEnterEvent* e)
{
    if (!droppedFolder(e->mimeData()).isEmpty()) takeAsCopy(e);
}

void FileRenamer::dragMoveEvent(QDragMoveEvent* e)
{
    if (!droppedFolder(e->mimeData()).isEmpty()) takeAsCopy(e);
}

void FileRenamer::dropEvent(QDropEvent* e)
{
    const QString folder = droppedFolder(e->mimeData());
    if (folder.isEmpty() || !takeAsCopy(e)) return;
    d->Dir1->setPath(folder);
}
