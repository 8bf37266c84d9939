// SPDX-License-Identifier: GPL-3.0-or-later
#include "dirlist.h"
#include "collation.h"
#include "filelist.h"
#include "folderlisting.h"
#include "folderwatch.h"
#include "listkeys.h"
#include "volumes.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSet>
#include <QShowEvent>
#include <QStyle>
#include <algorithm>

namespace oc {

namespace {
QString cleanFolder(const QString& p)
{
    QString c = QDir::cleanPath(p);
    return c.isEmpty() ? QStringLiteral("/") : c;
}
} // namespace

DirList::DirList(QWidget* parent) : QListWidget(parent), m_watch(new FolderWatch(this))
{
    connect(m_watch, &FolderWatch::changed, this, &DirList::followDisk);
    setUniformItemSizes(true);
    setAccessibleName(QStringLiteral("Folders"));
    // Letters find a folder through keyboardSearch below.
    oneColumnKeys(this, false);
    connect(this, &QListWidget::itemDoubleClicked, this, &DirList::openItem);
    // A fresh list stands on the process's current folder; reading it waits
    // until it is shown or asked for, since most lists are moved at once.
    m_path = cleanFolder(QDir::currentPath());
}

void DirList::showEvent(QShowEvent* e)
{
    if (m_unread) fill(m_path);
    QListWidget::showEvent(e);
}

int DirList::setPath(const QString& path)
{
    // The file list that follows this one in its change event reads nothing again.
    const SharedFolderReads share;
    QString target = isSystemDriveText(path) ? QStringLiteral("/") : path;
    if (target.isEmpty()) return ErrPathNotFound;
    if (!QDir::isAbsolutePath(target)) target = QDir(m_path).absoluteFilePath(target);
    target = cleanFolder(target);
    const Volume v = volumeOf(target);
    if (!volumeReady(v)) return ErrDeviceUnavailable;
    QFileInfo fi(target);
    if (!fi.exists() || !fi.isDir() || !QDir(target).isReadable()) return ErrPathNotFound;
    if (target == m_path) {
        if (m_unread) fill(target);
        return 0;
    }
    if (!fill(target)) return ErrPathNotFound;
    Q_EMIT Change();
    return 0;
}

int DirList::setPathToDrive(const QString& driveText)
{
    Volume v;
    if (!volumeForDriveText(driveText, &v)) return ErrDeviceUnavailable;
    if (!volumeReady(v)) return ErrDeviceUnavailable;
    return setPath(lastFolderOn(v));
}

void DirList::Refresh()
{
    if (QFileInfo(m_path).isDir()) fill(m_path, true);
}

bool DirList::fill(const QString& path, bool fresh)
{
    const std::vector<FolderEntry>* entries = folderEntries(path, fresh);
    if (!entries) return false;
    QStringList subs;
    for (const FolderEntry& e : *entries)
        if (e.kind == FolderEntry::Folder && !e.name.startsWith('.')) subs.append(e.name);
    collateNames(subs);

    m_path = path;
    m_unread = false;
    rememberFolder(path);
    // A new list: what was typed for the old one finds nothing here.
    m_search.clear();
    m_searchTime.invalidate();
    const QSignalBlocker block(this);
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The chain from the volume root (or "/") down to the open folder.
    QStringList chain;
    for (QString p = path;; p = cleanFolder(QFileInfo(p).path())) {
        chain.prepend(p);
        if (p == "/") break;
    }
    // The blanks that show the tree are for the eye: a screen reader reads
    // the folder's name alone.
    const auto add = [this](const QIcon& icon, int depth, const QString& name,
                            const QString& folder) {
        auto* item = new QListWidgetItem(icon, QString(depth * 2, ' ') + name);
        item->setData(Qt::UserRole, folder);
        item->setData(Qt::AccessibleTextRole, name);
        addItem(item);
    };
    int depth = 0;
    for (const QString& p : chain) {
        add(open, depth, p == "/" ? QStringLiteral("/") : QFileInfo(p).fileName(), p);
        ++depth;
    }
    setCurrentRow(count() - 1);
    for (const QString& s : subs)
        add(closed, depth, s, path == "/" ? "/" + s : path + "/" + s);
    m_watch->watch(path);
    return true;
}

void DirList::followDisk(const QStringList& names, bool whole)
{
    const QString base = m_path == "/" ? QString() : m_path;
    if (!whole) {
        // Files coming and going in the folder leave its subfolders as they are.
        QSet<QString> listed;
        for (int i = 0; i < count(); ++i)
            listed.insert(item(i)->data(Qt::UserRole).toString());
        bool folders = false;
        for (const QString& name : names) {
            if (name.startsWith('.')) continue; // never listed
            const QString path = base + "/" + name;
            if (listed.contains(path) || QFileInfo(path).isDir()) {
                folders = true;
                break;
            }
        }
        if (!folders) return;
    }
    ++m_changesFollowed;
    // A folder gone leaves the list as it was, as Refresh does.
    if (!QFileInfo(m_path).isDir()) return;
    const QString current =
        currentItem() ? currentItem()->data(Qt::UserRole).toString() : QString();
    const int scroll = verticalScrollBar()->value();
    const QSignalBlocker block(this);
    if (!fill(m_path, true)) return;
    for (int i = 0; i < count(); ++i)
        if (item(i)->data(Qt::UserRole).toString() == current) {
            setCurrentRow(i);
            break;
        }
    verticalScrollBar()->setValue(scroll);
}

void DirList::openItem(QListWidgetItem* item)
{
    if (!item) return;
    setPath(item->data(Qt::UserRole).toString());
}

void DirList::keyboardSearch(const QString& search)
{
    if (search.isEmpty() || count() == 0) return;
    const bool fresh =
        !m_searchTime.isValid() || m_searchTime.elapsed() >= QApplication::keyboardInputInterval();
    m_searchTime.start();
    m_search = fresh ? search : m_search + search;
    // One letter, or the same letter again and again, moves on to the next
    // folder with that letter; a longer text may stay on the current one.
    const bool oneLetter = m_search.count(m_search.front()) == m_search.size();
    const QString wanted = oneLetter ? m_search.left(1) : m_search;
    const int from = std::max(0, currentRow()) + (oneLetter ? 1 : 0);
    for (int k = 0; k < count(); ++k) {
        QListWidgetItem* it = item((from + k) % count());
        const QString path = it->data(Qt::UserRole).toString();
        const QString name = path == "/" ? path : QFileInfo(path).fileName();
        if (name.startsWith(wanted, Qt::CaseInsensitive)) {
            setCurrentItem(it);
            scrollToItem(it);
            return;
        }
    }
}

void DirList::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        openItem(currentItem());
        return;
    }
    QListWidget::keyPressEvent(e);
}

} // namespace oc
