// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QComboBox>

namespace oc {

/// The drive list: one entry per volume. Change fires on a real change of the
/// drive, whether the user or code made it.
class DriveList : public QComboBox {
    Q_OBJECT
  public:
    explicit DriveList(QWidget* parent = nullptr);

    /// The current drive's text.
    QString Drive() const;
    /// Accepts a drive text, a root path, any path on a volume, or "c:\" / "C:".
    /// Unknown texts are ignored.
    void setDrive(const QString& text);
    void Refresh();
    /// Opening the list is a fresh look at the volumes: one plugged in since
    /// is there, one taken out is gone (unless it is the current drive).
    void showPopup() override;
    /// How many times the list has followed a volume mounted or unmounted by itself.
    int changesFollowed() const { return m_changesFollowed; }

  Q_SIGNALS:
    void Change();

  private:
    void fill();
    void onActivated(int index);
    QString m_drive;
    int m_changesFollowed = 0;
};

} // namespace oc
