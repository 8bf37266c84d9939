// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivelist.h"
#include "folderwatch.h"
#include "volumes.h"
#include <QDir>

namespace oc {

DriveList::DriveList(QWidget* parent) : QComboBox(parent)
{
    fill();
    // The drive of the process's current folder, as a fresh drive list shows.
    m_drive = volumeOf(QDir::currentPath()).text();
    setCurrentIndex(std::max(0, findText(m_drive)));
    connect(this, &QComboBox::activated, this, &DriveList::onActivated);
    // A volume mounted or unmounted shows as Refresh shows it, firing nothing.
    connect(new MountWatch(this), &MountWatch::changed, this, [this] {
        ++m_changesFollowed;
        Refresh();
    });
}

void DriveList::fill()
{
    const QSignalBlocker block(this);
    clear();
    for (const Volume& v : volumes())
        addItem(v.text());
}

QString DriveList::Drive() const
{
    return m_drive;
}

void DriveList::setDrive(const QString& text)
{
    Volume v;
    if (!volumeForDriveText(text, &v)) {
        if (text.startsWith('/'))
            v = volumeOf(text);
        else
            return;
    }
    const QString t = v.text();
    {
        const QSignalBlocker block(this);
        int i = findText(t);
        if (i < 0) {
            addItem(t);
            i = count() - 1;
        }
        setCurrentIndex(i);
    }
    if (t != m_drive) {
        m_drive = t;
        Q_EMIT Change();
    }
}

void DriveList::onActivated(int index)
{
    const QString t = itemText(index);
    if (t != m_drive) {
        m_drive = t;
        Q_EMIT Change();
    }
}

void DriveList::Refresh()
{
    fill();
    const QSignalBlocker block(this);
    int i = findText(m_drive);
    if (i < 0) {
        addItem(m_drive);
        i = count() - 1;
    }
    setCurrentIndex(i);
}

} // namespace oc
