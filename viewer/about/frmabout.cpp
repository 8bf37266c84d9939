// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmabout.h"
#include "controls.h"
#include "icons.h"
#include "messagebox.h"
#include "program.h"
#include "twips.h"
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

using namespace oc;

namespace {

const QString kCurrentVersion = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
const QString kMsInfo = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSInfo");
const QString kToolsLocation = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");

QLabel* label(QWidget* parent, const char* name, double left, double top, double width,
              double height)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(l, left, top, width, height);
    return l;
}

} // namespace

frmAbout::frmAbout()
{
    setObjectName("frmAbout");
    // A fixed dialog border: no minimise and no maximise button, no task bar entry.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // The window's default font, for the labels that state none: the texts
    // were measured for it, and the desktop's default face is wider.
    setFont(classicFont("MS Sans Serif", 8.25));
    createControls();
    setClientSizeTwips(5310, 4725, true);
    connectEvents();
}

void frmAbout::createControls()
{
    QWidget* c = client();
    const QFont bold = classicFont("MS Sans Serif", 8.25, true);
    const QFont title = classicFont("MS Sans Serif", 18, true);

    //  name            kind     left   top    width  height  settings
    //  picIcon         picture   240    270    480    480    icon, back 0x00C0C0C0
    //  cmdAction (0)   button   3795   3345   1260    345    "OK", default and cancel
    //  cmdAction (1)   button   3810   3795   1245    345    "&System Info...", disabled
    //  lblCopyright    label    1050   1050   3885    570
    //  Line1 (1)       line      225,3150 to 5040,3150       3-D dark shadow
    //  lblUserInfo     label    2190   2610   2745    435
    //  lblUserLabels   label    1050   2610   1005    435
    //  lblLicense      label    1050   2370   3885    225    "License Information", bold
    //  lblDescription  label    1050   1710   3885    570
    //  lblTitle (0)    label    1050    240   3885    480    window text, 18 pt bold
    //  lblVersion      label    1050    780   3885    225    bold
    //  lblWarning      label     240   3360   3405   1215    ""
    //  lblTitle (1)    label    1065    255   3885    480    3-D light, 18 pt bold
    //  Line1 (0)       line      240,3180 to 5040,3180       3-D highlight
    picIcon = new QLabel(c);
    picIcon->setObjectName("picIcon");
    setBackColor(picIcon, 0x00C0C0C0);
    picIcon->setPixmap(ocellanIcon().pixmap(32, 32));
    picIcon->move(twipsToPx(240), twipsToPx(270));
    picIcon->resize(picIcon->sizeHint()); // sized to its picture

    cmdAction[0] = new QPushButton("OK", c);
    cmdAction[0]->setDefault(true);
    placeTwips(cmdAction[0], 3795, 3345, 1260, 345);
    cmdAction[1] = new QPushButton("&System Info...", c);
    cmdAction[1]->setEnabled(false);
    placeTwips(cmdAction[1], 3810, 3795, 1245, 345);
    for (int i = 0; i < 2; ++i) {
        cmdAction[i]->setObjectName("cmdAction");
        cmdAction[i]->setProperty("Index", i);
    }

    lblCopyright = label(c, "lblCopyright", 1050, 1050, 3885, 570);
    setForeColor(lblCopyright, 0x00000000);

    Line1[1] = new LineControl(c, 225, 3150, 5040, 3150, Sys3DDarkShadow);

    lblUserInfo = label(c, "lblUserInfo", 2190, 2610, 2745, 435);
    setForeColor(lblUserInfo, 0x00000000);
    lblUserLabels = label(c, "lblUserLabels", 1050, 2610, 1005, 435);
    setForeColor(lblUserLabels, 0x00000000);
    lblLicense = label(c, "lblLicense", 1050, 2370, 3885, 225);
    lblLicense->setText("License Information");
    lblLicense->setFont(bold);
    lblDescription = label(c, "lblDescription", 1050, 1710, 3885, 570);
    setForeColor(lblDescription, 0x00000000);

    lblTitle[0] = label(c, "lblTitle", 1050, 240, 3885, 480);
    setForeColor(lblTitle[0], SysWindowText);
    lblTitle[0]->setFont(title);

    lblVersion = label(c, "lblVersion", 1050, 780, 3885, 225);
    lblVersion->setFont(bold);
    lblWarning = label(c, "lblWarning", 240, 3360, 3405, 1215);
    setForeColor(lblWarning, 0x00000000);

    lblTitle[1] = label(c, "lblTitle", 1065, 255, 3885, 480);
    setForeColor(lblTitle[1], Sys3DLight);
    lblTitle[1]->setFont(title);

    Line1[0] = new LineControl(c, 240, 3180, 5040, 3180, Sys3DHighlight);
    for (int i = 0; i < 2; ++i) {
        lblTitle[i]->setProperty("Index", i);
        Line1[i]->setObjectName("Line1");
        Line1[i]->setProperty("Index", i);
    }
}

void frmAbout::connectEvents()
{
    connect(cmdAction[0], &QPushButton::clicked, this, [this] { cmdActionClick(0); });
    connect(cmdAction[1], &QPushButton::clicked, this, [this] { cmdActionClick(1); });
}

void frmAbout::LoadStep()
{
    setWindowIcon(QIcon());
    setWindowTitle("About " + programTitle());
    lblTitle[0]->setText(programTitle());
    lblTitle[1]->setText(programTitle());

    const VersionInfo& v = programVersion();
    if (v.revision == 0)
        lblVersion->setText("Version " + QString::number(v.major) + "." + QString::number(v.minor));
    else
        lblVersion->setText("Version " + QString::number(v.major) + "." + QString::number(v.minor) +
                            "." + QString::number(v.revision));
    lblDescription->setText(v.comments);
    lblCopyright->setText(v.copyright + "\n" + v.trademarks);
    lblUserLabels->setText("User:\nCompany:");

    const QString owner = ReadRegistryString(HKeyLocalMachine, kCurrentVersion, "RegisteredOwner");
    QString info = (owner.isEmpty() ? QStringLiteral("No user name available") : owner) + "\n";
    const QString company =
        ReadRegistryString(HKeyLocalMachine, kCurrentVersion, "RegisteredOrganization");
    if (!company.isEmpty()) info += company;
    lblUserInfo->setText(info);

    QString path = ReadRegistryString(HKeyLocalMachine, kMsInfo, "PATH");
    if (path.isEmpty()) {
        path = ReadRegistryString(HKeyLocalMachine, kToolsLocation, "MSINFO");
        if (!path.isEmpty()) path = fullPath(path, "MSINFO32.EXE");
    }
    SysInfoPath = path;
    // A folder of that name is no program to start.
    if (!SysInfoPath.isEmpty() && QFileInfo(SysInfoPath).isFile()) cmdAction[1]->setEnabled(true);
}

QString frmAbout::ReadRegistryString(RegKey root, const QString& keyPath, const QString& valueName)
{
    QString result;
    RegKey key = 0;
    if (RegOpenKeyEx(root, keyPath, 0, KeyQueryValue, &key) != ErrorSuccess) return result;
    std::uint32_t type = RegNone;
    std::uint32_t length = 0;
    RegQueryValueEx(key, valueName, &type, nullptr, &length); // learns type and length only
    if (type == RegSz) {
        QByteArray buffer(qsizetype(length), ' ');
        if (RegQueryValueEx(key, valueName, nullptr, buffer.data(), &length) == ErrorSuccess) {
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
        Windows::unload(this, UnloadReason::Code);
        return;
    }
    // Started directly, with no shell between: the path is never parsed as a command.
    if (!QProcess::startDetached(SysInfoPath, {}))
        MsgBox("The system information program could not be started.", MbExclamation);
}

void frmAbout::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        cmdAction[0]->click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focusWidget() == cmdAction[1] && cmdAction[1]->isEnabled())
            cmdAction[1]->click();
        else
            cmdAction[0]->click();
        return;
    default:
        Window::keyPressEvent(e);
    }
}
