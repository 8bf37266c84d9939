// SPDX-License-Identifier: GPL-3.0-or-later
#include "webbrowser.h"
#include "controls.h"
#include <QDir>
#include <QScrollBar>
#include <QTextDocument>
#include <QUrl>

namespace oc {

WebBrowser::WebBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(true);
    setOpenExternalLinks(true);
    // A screen reader names the view by the page it shows, as the page's
    // title names it for a sighted user; a link followed inside changes it.
    connect(this, &QTextBrowser::sourceChanged, this, &WebBrowser::nameByPage);
    nameByPage();
}

void WebBrowser::nameByPage()
{
    const QString title = documentTitle().simplified();
    setAccessibleName(title.isEmpty() ? QStringLiteral("Page") : title);
}

void WebBrowser::Navigate(const QString& location)
{
    // A path is a local file; "//Help.htm" (a page in the root folder) must
    // not be read as a network host.
    const QUrl url = location.startsWith('/') ? QUrl::fromLocalFile(QDir::cleanPath(location))
                                              : QUrl::fromUserInput(location);
    // The page's links take the application palette's link colour when the
    // page is read, not this control's: the control's own, kept readable on
    // its background, is given to the page in its style sheet.
    if (isDarkPalette(palette()))
        document()->setDefaultStyleSheet(
            QStringLiteral("a { color: %1; }").arg(palette().color(QPalette::Link).name()));
    // The same location again is read again: the page may have changed, and
    // a navigation always starts at the top of the page.
    if (url == source())
        reload();
    else
        setSource(url);
    // Read again, the page may carry another title.
    nameByPage();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

QString WebBrowser::LocationURL() const
{
    return source().toString();
}

QString WebBrowser::notFoundPage(const QUrl& url)
{
    const QString where = (url.isLocalFile() ? url.toLocalFile() : url.toString()).toHtmlEscaped();
    return QStringLiteral("<html><head><title>Cannot find the page</title></head><body>"
                          "<h2>The page cannot be displayed</h2>"
                          "<p>The page you are looking for could not be found or read:</p>"
                          "<p><tt>%1</tt></p>"
                          "<p>Check that the file exists and that you may read it.</p>"
                          "</body></html>")
        .arg(where);
}

QVariant WebBrowser::loadResource(int type, const QUrl& name)
{
    QVariant r = QTextBrowser::loadResource(type, name);
    if (type == QTextDocument::HtmlResource && !r.isValid())
        return notFoundPage(name.isRelative() ? source().resolved(name) : name);
    return r;
}

} // namespace oc
