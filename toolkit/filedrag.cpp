// SPDX-License-Identifier: GPL-3.0-or-later
#include "filedrag.h"
#include "services.h"
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace oc {

void offerFiles(QWidget* source, const QStringList& paths)
{
    if (paths.isEmpty()) return;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls.append(QUrl::fromLocalFile(p));
    auto* mime = new QMimeData;
    mime->setUrls(urls);
    // On the heap: once a drag ends, Qt lets the object go itself.
    // Offered as a copy alone: the file stays where it is, whatever takes it.
    const Qt::DropActions offered = Qt::CopyAction;
    auto* drag = new QDrag(source);
    drag->setMimeData(mime);
    if (const auto& take = services().drag) {
        take(*drag, offered);
        drag->deleteLater();
    } else {
        drag->exec(offered, Qt::CopyAction);
    }
}

QStringList droppedPaths(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls()) return {};
    QStringList paths;
    for (const QUrl& url : mime->urls()) {
        // Anything from the network is not ours to open.
        if (!url.isLocalFile()) return {};
        paths.append(url.toLocalFile());
    }
    return paths;
}

bool takeAsCopy(QDropEvent* e)
{
    if (!(e->possibleActions() & Qt::CopyAction)) {
        e->ignore();
        return false;
    }
    e->setDropAction(Qt::CopyAction);
    e->accept();
    return true;
}

} // namespace oc
