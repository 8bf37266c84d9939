/*
 * Shows a local page in a text browser inside a fixed-size window; Navigate turns the path into a
 * file URL for it.
 */
#include "frmbrowser.h"
#include "icons.h"
#include "twips.h"
#include <QTextBrowser>
#include <QUrl>

frmBrowser::frmBrowser()
{
    setObjectName("frmBrowser");
    setWindowTitle("Ocellan Help");
    setWindowIcon(helpIcon());
    WebBrowser1 = new QTextBrowser(client());
    WebBrowser1->setObjectName("WebBrowser1");
    // Leaves equal side margins: 120 + 8055 + 120 is the client width of 8295.
    oc::placeTwips(WebBrowser1, 120, 0, 8055, 6015);
    setClientSizeTwips(8295, 6225, true);
}

void frmBrowser::Navigate(const QString& location)
{
    WebBrowser1->setSource(QUrl::fromLocalFile(location));
}
