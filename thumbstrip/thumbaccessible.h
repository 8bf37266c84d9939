// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What screen readers see of the strip: a list named "Thumbnails" whose items
// are its rows, each named by its caption, size and date, each with the
// press action that a click on the row is.

#include <QAccessibleWidget>
#include <QHash>

namespace oc {

class ThumbBrowse;

/// The strip's accessible face. Its rows' interfaces are made when a tool
/// first asks for them and dropped when the strip is cleared.
class ThumbBrowseAccessible : public QAccessibleWidget {
  public:
    explicit ThumbBrowseAccessible(ThumbBrowse* strip);
    ~ThumbBrowseAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    /// The rows are gone (the strip was cleared): their interfaces go too.
    void rowsCleared();

    /// Makes the strip's interface when a tool asks for it; installed once.
    static void install();

  private:
    ThumbBrowse* strip() const;
    mutable QHash<int, QAccessible::Id> m_rows;
};

} // namespace oc
