// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The playlist editor's controls, found by name as a user's tool finds them,
// and what the editor's tests do with them.

#include "controls.h"
#include "dirlist.h"
#include "drivelist.h"
#include "filelist.h"
#include "form1.h"
#include "showtestsupport.h"
#include "testsupport.h"
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace showtest {

inline oc::CheckBox* Check3(const Form1* f)
{
    return octest::control<oc::CheckBox>(f, "Check3");
}
inline oc::CheckBox* Check1(const Form1* f)
{
    return octest::control<oc::CheckBox>(f, "Check1");
}
inline QLineEdit* Text1(const Form1* f)
{
    return octest::control<QLineEdit>(f, "Text1");
}
inline QListWidget* List1(const Form1* f)
{
    return octest::control<QListWidget>(f, "List1");
}
inline oc::DirList* Dir1(const Form1* f)
{
    return octest::control<oc::DirList>(f, "Dir1");
}
inline oc::DriveList* Drive1(const Form1* f)
{
    return octest::control<oc::DriveList>(f, "Drive1");
}
inline oc::FileList* File1(const Form1* f)
{
    return octest::control<oc::FileList>(f, "File1");
}
inline QLabel* Label1(const Form1* f)
{
    return octest::control<QLabel>(f, "Label1");
}
inline QLabel* Image1(const Form1* f)
{
    return octest::control<QLabel>(f, "Image1");
}
inline QLabel* Image2(const Form1* f)
{
    return octest::control<QLabel>(f, "Image2");
}
/// A left click on the editor's button of that name.
inline void click(const Form1* f, const char* button)
{
    QTest::mouseClick(octest::control<QPushButton>(f, button), Qt::LeftButton);
}

/// The texts of a list's items, in order.
inline QStringList items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

/// A playlist as an earlier run would have stored it; a null entry is left out.
inline void storePlaylist(const QStringList& entries)
{
    for (int i = 0; i < entries.size(); ++i)
        if (!entries[i].isNull()) stored("pictures", QString::number(i + 1), entries[i]);
    stored("pictures", "HowMany", QString::number(entries.size()));
}

} // namespace showtest
