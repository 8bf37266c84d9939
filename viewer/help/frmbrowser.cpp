// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmbrowser.h"
#include "icons.h"
#include "printform.h"
#include "twips.h"
#include "webbrowser.h"
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QTextDocument>

using namespace oc;

frmBrowser::frmBrowser()
{
    setObjectName("frmBrowser");
    setWindowTitle("Ocellan Help");
    setWindowIcon(helpIcon());
    // A fixed single border: no minimise and no maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    createMenus();

    //  name         kind                 left  top   width  height
    //  WebBrowser1  web browser control   120    0   8055   6015   no page until told to navigate
    WebBrowser1 = new WebBrowser(client());
    WebBrowser1->setObjectName("WebBrowser1");
    placeTwips(WebBrowser1, 120, 0, 8055, 6015);

    setClientSizeTwips(8295, 6225, true);
    connectEvents();
}

void frmBrowser::createMenus()
{
    mnuFile = menuBar()->addMenu("&File");
    mnuFile->setObjectName("mnuFile");
    mnuFile->menuAction()->setObjectName("mnuFile");
    mnuExit = mnuFile->addAction("&Exit");
    mnuExit->setObjectName("mnuExit");
    mnuPrint = mnuFile->addAction("&Print");
    mnuPrint->setObjectName("mnuPrint");
}

void frmBrowser::connectEvents()
{
    connect(mnuExit, &QAction::triggered, this, &frmBrowser::mnuExitClick);
    connect(mnuPrint, &QAction::triggered, this, &frmBrowser::mnuPrintClick);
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
    WebBrowser1->document()->print(printer.get());
}
