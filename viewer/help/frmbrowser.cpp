// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmbrowser.h"
#include "icons.h"
#include "layouttable.h"
#include "printform.h"
#include "webbrowser.h"
#include <QMenuBar>
#include <QPrinter>
#include <QTextDocument>

using namespace oc;

struct frmBrowser::Private {
    WebBrowser* WebBrowser1 = nullptr;

    QMenu* mnuFile = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuPrint = nullptr;
};

frmBrowser::frmBrowser() : d(std::make_unique<Private>())
{
    setObjectName("frmBrowser");
    setWindowTitle("Ocellan Help");
    setWindowIcon(helpIcon());
    setFixedBorder(FixedBorder::Single);
    createMenus();
    createControls();
    setClientSizeTwips(8295, 6225, true);
}

frmBrowser::~frmBrowser() = default;

void frmBrowser::createMenus()
{
    d->mnuFile = addMenu(menuBar(), "mnuFile", "&File");
    d->mnuExit = addMenuEntry(d->mnuFile, "mnuExit", "&Exit", this, &frmBrowser::mnuExitClick);
    d->mnuPrint = addMenuEntry(d->mnuFile, "mnuPrint", "&Print", this, &frmBrowser::mnuPrintClick);
}

void frmBrowser::createControls()
{
    // The browser shows no page until it is told to navigate.
    // clang-format off
    buildControls(client(), {
    // name          kind                  in       left  top  width height
    {"WebBrowser1",  kind(d->WebBrowser1), nullptr,  120,   0, 8055, 6015},
    });
    // clang-format on
}

void frmBrowser::Navigate(const QString& location)
{
    d->WebBrowser1->Navigate(location);
}

void frmBrowser::mnuExitClick()
{
    Windows::unload(this, UnloadReason::User);
}

void frmBrowser::mnuPrintClick()
{
    // The whole page, paginated, not the part of it the window shows.
    std::unique_ptr<QPrinter> printer = currentPrinter();
    if (!printer || !printer->isValid()) return;
    d->WebBrowser1->document()->print(printer.get());
}
