// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmabout.h"
#include "controls.h"
#include "icons.h"
#include "layouttable.h"
#include "messagebox.h"
#include "program.h"
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <array>

using namespace oc;

namespace {

/// A label whose text wraps, from its top left.
ControlKind wrappedLabel(QLabel*& slot)
{
    // Nothing is made yet: the label comes into being when the returned function runs. It holds
    // slot by reference, so the pointer must still exist then, as the members of d do.
    return [&slot](QWidget* container) -> QObject* {
        slot = new QLabel(container);
        slot->setWordWrap(true);
        slot->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return slot;
    };
}

} // namespace

// Each pointer is null until createControls fills it. The labels made by wrappedLabel are children
// of their container, which deletes them, so this struct only refers to them. An array position
// matches the index its control has in the table.
struct frmAbout::Private {
    QLabel* picIcon = nullptr;
    std::array<QPushButton*, 2> cmdAction = {};
    QLabel* lblCopyright = nullptr;
    // Together these make one engraved rule: Line1 (1) is dark at 3150 twips and Line1 (0) is
    // light at 3180, just below it.
    std::array<LineControl*, 2> Line1 = {};
    QLabel* lblUserInfo = nullptr;
    QLabel* lblUserLabels = nullptr;
    QLabel* lblLicense = nullptr;
    QLabel* lblDescription = nullptr;
    // Title (1) lies 15 twips right of and below title (0), 1065 against 1050 and 255 against 240,
    // which gives the light echo.
    std::array<QLabel*, 2> lblTitle = {};
    QLabel* lblVersion = nullptr;
    QLabel* lblWarning = nullptr;

    // Written by LoadStep and started by cmdActionClick. It may name something that is no file;
    // the button then stays disabled.
    QString SysInfoPath;
};

// The controls must exist before connectEvents, which uses the button pointers. The texts that
// depend on the program or the machine wait for LoadStep.
frmAbout::frmAbout() : d(std::make_unique<Private>())
{
    setObjectName("frmAbout");
    setFixedBorder(FixedBorder::Dialog);
    createControls();
    setClientSizeTwips(5310, 4725, true);
    connectEvents();
}

// Defined here because unique_ptr can delete Private only where that type is complete, and the
// header merely declares it.
frmAbout::~frmAbout() = default;

void frmAbout::createControls()
{
    //  picIcon   lblTitle (0) with its echo lblTitle (1)
    //            lblVersion
    //            lblCopyright
    //            lblDescription
    //            lblLicense
    //            lblUserLabels  lblUserInfo
    //  ------------------- Line1 (1) over Line1 (0) ----
    //  lblWarning                      cmdAction (0) OK
    //                                  cmdAction (1) System Info
    // Rows in the order the controls are made; a label without a font takes
    // the window's.
    constexpr FontSpec bold{"MS Sans Serif", 8.25, true};
    constexpr FontSpec title{"MS Sans Serif", 18, true};
    constexpr OleColor Black = 0x00000000;
    constexpr OleColor no = NoColor;
    // clang-format off
    buildControls(client(), {
    // name             kind                             in       left   top  width height caption                font   back        fore
    {"picIcon",        kind(d->picIcon),                nullptr,  240,  270,  480,  480, nullptr,               {},    0x00C0C0C0, no, Shown,
        [this] {
            d->picIcon->setPixmap(ocellanIcon().pixmap(32, 32));
            d->picIcon->resize(d->picIcon->sizeHint()); // sized to its picture
        }},
    {"cmdAction",      kind(d->cmdAction[0]),           nullptr, 3795, 3345, 1260,  345, "OK",                  {},    no,         no, Shown,
        [this] { d->cmdAction[0]->setDefault(true); }, 0},
    {"cmdAction",      kind(d->cmdAction[1]),           nullptr, 3810, 3795, 1245,  345, "&System Info...",     {},    no,         no, Disabled, {}, 1},
    {"lblCopyright",   wrappedLabel(d->lblCopyright),   nullptr, 1050, 1050, 3885,  570, nullptr,               {},    no,         Black},
    {.name = "Line1",  .kind = line(d->Line1[1], 225, 3150, 5040, 3150, Sys3DDarkShadow), .index = 1},
    {"lblUserInfo",    wrappedLabel(d->lblUserInfo),    nullptr, 2190, 2610, 2745,  435, nullptr,               {},    no,         Black},
    {"lblUserLabels",  wrappedLabel(d->lblUserLabels),  nullptr, 1050, 2610, 1005,  435, nullptr,               {},    no,         Black},
    {"lblLicense",     wrappedLabel(d->lblLicense),     nullptr, 1050, 2370, 3885,  225, "License Information", bold},
    {"lblDescription", wrappedLabel(d->lblDescription), nullptr, 1050, 1710, 3885,  570, nullptr,               {},    no,         Black},
    {"lblTitle",       wrappedLabel(d->lblTitle[0]),    nullptr, 1050,  240, 3885,  480, nullptr,               title, no,         SysWindowText, Shown, {}, 0},
    {"lblVersion",     wrappedLabel(d->lblVersion),     nullptr, 1050,  780, 3885,  225, nullptr,               bold},
    {"lblWarning",     wrappedLabel(d->lblWarning),     nullptr,  240, 3360, 3405, 1215, nullptr,               {},    no,         Black},
    {"lblTitle",       wrappedLabel(d->lblTitle[1]),    nullptr, 1065,  255, 3885,  480, nullptr,               title, no,         Sys3DLight,    Shown, {}, 1},
    {.name = "Line1",  .kind = line(d->Line1[0], 240, 3180, 5040, 3180, Sys3DHighlight),  .index = 0},
    });
    // clang-format on
    d->picIcon->setAccessibleName("Program icon");
}

// Mouse clicks and the click() calls in keyPressEvent both arrive through these connections, so
// cmdActionClick is the one place where the buttons act.
void frmAbout::connectEvents()
{
    connect(d->cmdAction[0], &QPushButton::clicked, this, [this] { cmdActionClick(0); });
    connect(d->cmdAction[1], &QPushButton::clicked, this, [this] { cmdActionClick(1); });
}

// Fills in the texts, then looks for the system information program and enables its button only
// when the path found is an existing file.
void frmAbout::LoadStep()
{
    setWindowIcon(QIcon());
    setWindowTitle("About " + programTitle());
    d->lblTitle[0]->setText(programTitle());
    d->lblTitle[1]->setText(programTitle());

    // A revision of zero is left out: 2, 1, 0 reads "Version 2.1", while 2, 1, 3 reads "Version
    // 2.1.3".
    const VersionInfo& v = programVersion();
    if (v.revision == 0)
        d->lblVersion->setText("Version " + QString::number(v.major) + "." +
                               QString::number(v.minor));
    else
        d->lblVersion->setText("Version " + QString::number(v.major) + "." +
                               QString::number(v.minor) + "." + QString::number(v.revision));
    d->lblDescription->setText(v.comments);
    d->lblCopyright->setText(v.copyright + "\n" + v.trademarks);
    // The two captions stand beside the two lines of lblUserInfo, so both labels must keep the
    // same order.
    d->lblUserLabels->setText("User:\nCompany:");

    const QString owner =
        ReadRegistryString(HKeyLocalMachine, CurrentVersionKey, "RegisteredOwner");
    // The line break is added even without an owner, so that the company falls on the second line,
    // next to its caption.
    QString info = (owner.isEmpty() ? QStringLiteral("No user name available") : owner) + "\n";
    const QString company =
        ReadRegistryString(HKeyLocalMachine, CurrentVersionKey, "RegisteredOrganization");
    if (!company.isEmpty()) info += company;
    d->lblUserInfo->setText(info);

    // The first key gives the program's whole path. Failing that, the second gives only a folder,
    // to which the file name is added.
    QString path = ReadRegistryString(HKeyLocalMachine, MsInfoKey, "PATH");
    if (path.isEmpty()) {
        path = ReadRegistryString(HKeyLocalMachine, SharedToolsLocationKey, "MSINFO");
        if (!path.isEmpty()) path = fullPath(path, "MSINFO32.EXE");
    }
    // Stored before the file test below, so SysInfoPath can return a path while the button is
    // disabled.
    d->SysInfoPath = path;
    // A folder of that name is no program to start.
    if (!d->SysInfoPath.isEmpty() && QFileInfo(d->SysInfoPath).isFile())
        d->cmdAction[1]->setEnabled(true);
}

QString frmAbout::SysInfoPath() const
{
    return d->SysInfoPath;
}

// Asks twice: first for the type and length, then for the bytes, in a buffer of that length. Once
// the key is open, every way out passes RegCloseKey; a key that did not open has nothing to close.
QString frmAbout::ReadRegistryString(RegKey root, const QString& keyPath, const QString& valueName)
{
    QString result;
    RegKey key = 0;
    if (RegOpenKeyEx(root, keyPath, 0, KeyQueryValue, &key) != ErrorSuccess) return result;
    // Starting from RegNone means that a query which leaves the type unset fails the RegSz test
    // below, and the result stays empty.
    std::uint32_t type = RegNone;
    std::uint32_t length = 0;
    RegQueryValueEx(key, valueName, &type, nullptr, &length); // learns type and length only
    if (type == RegSz) {
        QByteArray buffer(qsizetype(length), ' ');
        if (RegQueryValueEx(key, valueName, nullptr, buffer.data(), &length) == ErrorSuccess) {
            // The stored length may count the closing NUL: "Ann" held in 4 bytes is cut at
            // position 3. Without a NUL the whole buffer is the text.
            const qsizetype nul = buffer.indexOf('\0');
            result = QString::fromLocal8Bit(nul < 0 ? buffer : buffer.left(nul));
        }
    }
    RegCloseKey(key);
    return result;
}

void frmAbout::cmdActionClick(int index)
{
    if (index == 0) {
        // Unloading hides the window and deletes it later, from the event loop, so the button and
        // key handlers still running can return through a live object.
        Windows::unload(this, UnloadReason::Code);
        return;
    }
    // Started directly, with no shell between: the path is never parsed as a command.
    if (!QProcess::startDetached(d->SysInfoPath, {}))
        MsgBox("The system information program could not be started.", MbExclamation);
}

void frmAbout::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        d->cmdAction[0]->click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // click() does nothing on a disabled button, so Enter falls to OK unless System Info can
        // really be pressed.
        if (focusWidget() == d->cmdAction[1] && d->cmdAction[1]->isEnabled())
            d->cmdAction[1]->click();
        else
            d->cmdAction[0]->click();
        return;
    default:
        Window::keyPressEvent(e);
    }
}
