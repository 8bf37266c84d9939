// SPDX-License-Identifier: GPL-3.0-or-later
#include "thumbaccessible.h"
#include "formats.h"
#include "thumbbrowse.h"
#include <QPointer>
#include <QWindow>

namespace oc {

namespace {

/// One row: a list item with no object of its own, as a table's cell is.
class ThumbRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    ThumbRowAccessible(ThumbBrowse* strip, int row) : m_strip(strip), m_row(row) {}

    // The guarded pointer turns null when the strip is destroyed, and the bound is read afresh, so
    // a row that a tool still holds turns invalid instead of reaching a dead strip or a missing
    // entry. Methods that read the entry or its place check this first.
    bool isValid() const override { return m_strip && m_row <= m_strip->upperBound(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return m_strip ? m_strip->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return m_strip ? QAccessible::queryAccessibleInterface(m_strip.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid()) return {};
        const ThumbEntry& e = m_strip->entry(m_row);
        switch (t) {
        case QAccessible::Name:
            // What the row shows, in its order.
            return e.ThumbCaption + QStringLiteral(", ") + FormatBytes(e.ThumbSize) +
                   QStringLiteral(", ") + GeneralDate(e.ThumbDate);
        case QAccessible::Description:
            return e.ThumbPath;
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid()) return {};
        // rowRect answers in the strip's coordinates, while accessibility tools expect screen
        // coordinates.
        const QRect r = m_strip->rowRect(m_row);
        return QRect(m_strip->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        // A row scrolled out of the strip is offscreen but still valid and not invisible; hiding
        // the strip sets both flags.
        s.offscreen = !m_strip->isVisible() || !m_strip->rect().intersects(m_strip->rowRect(m_row));
        s.invisible = !m_strip->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast matters: with two base classes the action part has its own address, and the
        // caller turns this void pointer straight back into that type.
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // This ends in the strip's ThumbClick signal. A handler may call Cls, which deletes this
        // interface, so no member may be used after clickRow returns.
        if (name == pressAction() && isValid()) m_strip->clickRow(m_row);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int row() const { return m_row; }
    const ThumbBrowse* strip() const { return m_strip.data(); }

  private:
    QPointer<ThumbBrowse> m_strip;
    int m_row;
};

QAccessibleInterface* makeInterface(const QString& className, QObject* object)
{
    // Qt offers a factory the names of the object's class and its base classes in turn; a null
    // answer lets it go on looking. The name carries the namespace, as the meta-object does.
    if (className == QLatin1String("oc::ThumbBrowse"))
        if (auto* strip = qobject_cast<ThumbBrowse*>(object))
            return new ThumbBrowseAccessible(strip);
    return nullptr;
}

} // namespace

ThumbBrowseAccessible::ThumbBrowseAccessible(ThumbBrowse* strip)
    : QAccessibleWidget(strip, QAccessible::List)
{
}

ThumbBrowseAccessible::~ThumbBrowseAccessible()
{
    // The rows are registered with Qt on their own, so they would outlive this interface unless
    // deleted here.
    rowsCleared();
}

ThumbBrowse* ThumbBrowseAccessible::strip() const
{
    return static_cast<ThumbBrowse*>(widget());
}

void ThumbBrowseAccessible::install()
{
    // Every strip's constructor calls install; the static's initializer runs just once, so the
    // factory is registered a single time.
    static const bool installed = (QAccessible::installFactory(makeInterface), true);
    Q_UNUSED(installed);
}

int ThumbBrowseAccessible::childCount() const
{
    return std::max(0, strip()->upperBound());
}

QAccessibleInterface* ThumbBrowseAccessible::child(int index) const
{
    if (index < 0 || index >= childCount()) return nullptr;
    // Child indexes count from 0 and rows from 1, so child 0 is row 1. Entry 0 of the strip's list
    // is not offered as a child.
    const int row = index + 1;
    auto it = m_rows.constFind(row);
    // Asking again for a row gives the same interface, found by its id.
    if (it != m_rows.constEnd()) return QAccessible::accessibleInterface(*it);
    auto* iface = new ThumbRowAccessible(strip(), row);
    // Registering hands the interface to Qt's cache, which owns it until rowsCleared deletes it by
    // this id.
    m_rows.insert(row, QAccessible::registerAccessibleInterface(iface));
    return iface;
}

int ThumbBrowseAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    auto* row = dynamic_cast<const ThumbRowAccessible*>(child);
    // Rows of another strip and rows past the current end are not children; the cast also turns a
    // null or foreign interface into -1.
    if (!row || row->strip() != strip() || !row->isValid()) return -1;
    return row->row() - 1;
}

QAccessibleInterface* ThumbBrowseAccessible::childAt(int x, int y) const
{
    const QPoint at = strip()->mapFromGlobal(QPoint(x, y));
    // The pane can be taller than the strip, so a point outside the strip could still hit a
    // scrolled-out row.
    if (!strip()->rect().contains(at)) return nullptr;
    const int row = strip()->rowAt(at.y());
    // Row 0, the band above the pane, and -1 for no hit both give no child.
    return row >= 1 ? child(row - 1) : nullptr;
}

void ThumbBrowseAccessible::rowsCleared()
{
    for (const QAccessible::Id id : std::as_const(m_rows))
        QAccessible::deleteAccessibleInterface(id);
    // With the old ids gone, child() makes new interfaces when the strip is filled again.
    m_rows.clear();
}

} // namespace oc
