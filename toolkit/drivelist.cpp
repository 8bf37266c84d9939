// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivelist.h"
#include "folderwatch.h"
#include "volumes.h"
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QDir>

namespace oc {

namespace {

// Screen readers take a combo box's name from its text where no label
// stands beside it: the drive list says what it holds, its drive is its value.
class DriveListAccessible : public QAccessibleWidget {
  public:
    explicit DriveListAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox)
    {
        // Objects connected to activated(int) are reported to assistive tools as controlled by
        // this box.
        addControllingSignal(QStringLiteral("activated(int)"));
    }
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        // Other kinds of text, the name among them, come from the base class, which uses the
        // accessible name set on the widget.
        if (t == QAccessible::Value) return box()->currentText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        // The popup's view is the single child; indexOfChild has to agree with this.
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == box()->view() ? 0 : -1;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& name) override
    {
        // showPopup is virtual, so DriveList's override reads the volumes again first.
        if (name == showMenuAction() || name == pressAction()) box()->showPopup();
    }
};

QAccessibleInterface* makeInterface(const QString& className, QObject* object)
{
    // The text must match the class's meta-object name, namespace included; after a rename the
    // factory would quietly stop applying. Null leaves other classes to other factories.
    if (className == QLatin1String("oc::DriveList"))
        if (auto* box = qobject_cast<QComboBox*>(object)) return new DriveListAccessible(box);
    return nullptr;
}

} // namespace

DriveList::DriveList(QWidget* parent) : QComboBox(parent)
{
    // The static's initializer installs the factory once, however many lists are made.
    static const bool accessible = (QAccessible::installFactory(makeInterface), true);
    Q_UNUSED(accessible);
    setAccessibleName(QStringLiteral("Drives"));
    fill();
    // The drive of the process's current folder, as a fresh drive list shows.
    m_drive = volumeOf(QDir::currentPath()).text();
    setCurrentIndex(std::max(0, findText(m_drive)));
    // activated comes from the user's choice alone, so setCurrentIndex in code does not reach
    // onActivated.
    connect(this, &QComboBox::activated, this, &DriveList::onActivated);
    // A volume mounted or unmounted shows as Refresh shows it, firing nothing.
    connect(new MountWatch(this), &MountWatch::changed, this, [this] {
        ++m_changesFollowed;
        Refresh();
    });
}

void DriveList::fill()
{
    // Clearing and adding move the current index. Callers must select the drive again afterwards.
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
        // A text that names no drive may still be a path, which stands for the volume holding it.
        if (text.startsWith('/'))
            v = volumeOf(text);
        else
            return;
    }
    const QString t = v.text();
    {
        // The block ends with this scope; if it reached further, Change below would be swallowed.
        const QSignalBlocker block(this);
        int i = findText(t);
        if (i < 0) {
            addItem(t);
            i = count() - 1;
        }
        setCurrentIndex(i);
    }
    if (t != m_drive) {
        // Stored before the signal, so a handler that calls Drive() gets the new drive, and one
        // that sets it again fires nothing.
        m_drive = t;
        Q_EMIT Change();
    }
}

void DriveList::onActivated(int index)
{
    const QString t = itemText(index);
    // Picking the entry already current activates it too, but is no change.
    if (t != m_drive) {
        m_drive = t;
        Q_EMIT Change();
    }
}

void DriveList::showPopup()
{
    Refresh();
    QComboBox::showPopup();
}

void DriveList::Refresh()
{
    fill();
    const QSignalBlocker block(this);
    int i = findText(m_drive);
    // The current drive stays even when its volume is gone: with two volumes left and m_drive not
    // among them, it is added at index 2 and selected.
    if (i < 0) {
        addItem(m_drive);
        i = count() - 1;
    }
    setCurrentIndex(i);
}

} // namespace oc
