// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's controls listed once, in a table that reads like the window's
// description: each row names a control, its kind, where it sits (in twips,
// relative to its container), its caption, font and colours, its initial
// state, and anything else it needs. buildControls() makes them in the
// table's order, so later rows are drawn above earlier ones.
//
//   const oc::ControlRow rows[] = {
//    // name       kind                 in         left  top   width height caption  font
//    {"Label1",   oc::kind(d->Label1),  nullptr,   120, 6480, 1455, 255, " Seconds ", kSerifBold},
//   };
//   oc::buildControls(client(), rows);

#include "syscolor.h"
#include <QAction>
#include <QKeySequence>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>

class QMenu;
class QMenuBar;
class QObject;

namespace oc {

class LineControl;

/// A classic font by name and size in points; an empty family keeps the
/// font the control inherits from its container.
struct FontSpec {
    const char* family = nullptr;
    double points = 0;
    bool bold = false;
    bool underline = false;
};

/// The colour that leaves a control's palette as it is.
inline constexpr OleColor NoColor = 0xFFFFFFFFu;

/// Initial states beyond the defaults.
enum ControlState : unsigned {
    Shown = 0,
    Hidden = 1u << 0,
    Disabled = 1u << 1,
    /// Drawn above every control of the table, also those made after it.
    OnTop = 1u << 2,
};

/// Makes a control inside the given container (the client area, or the
/// container named in the row) and returns it.
using ControlKind = std::function<QObject*(QWidget* container)>;

struct ControlRow {
    const char* name;
    ControlKind kind;
    /// The name of an earlier row that contains this one; null: the client area.
    const char* in = nullptr;
    /// Twips relative to the container. A row without a size is not placed
    /// (timers, or controls that place themselves).
    double left = 0, top = 0, width = 0, height = 0;
    /// The text a control shows: a label's, a button's or a box's text, a
    /// group's title. Null: none set.
    const char* caption = nullptr;
    FontSpec font = {};
    OleColor back = NoColor;
    OleColor fore = NoColor;
    unsigned state = Shown;
    /// Anything else the control needs at creation, run after the columns
    /// above have been applied.
    std::function<void()> setup = {};
    /// A control array's index (stored as the "Index" property); -1: none.
    int index = -1;
};

/// The common kind: a control made with its container as its only argument,
/// stored into the window's member as it is made.
template <class W> ControlKind kind(W*& slot)
{
    return [&slot](QWidget* container) -> QObject* {
        slot = new W(container);
        return slot;
    };
}

/// A line between two points given in twips relative to its container; its
/// row gives no size.
ControlKind line(LineControl*& slot, double x1, double y1, double x2, double y2, OleColor color,
                 int widthPx = 1);

/// Makes every row's control, in the table's order, and applies its columns.
void buildControls(QWidget* client, std::initializer_list<ControlRow> rows);

/// A drop-down menu on the menu bar; the menu and the bar's entry for it both
/// carry the name.
QMenu* addMenu(QMenuBar* bar, const char* name, const char* caption);

/// A menu entry made once: named, with its handler and its shortcut, if any.
/// The menu is a drop-down menu or, for an entry on the bar itself, the bar.
template <class Receiver, class Handler>
QAction* addMenuEntry(QWidget* menu, const char* name, const char* caption, Receiver* receiver,
                      Handler handler, const QKeySequence& shortcut = {})
{
    auto* a = new QAction(QString::fromUtf8(caption), menu);
    a->setObjectName(QString::fromUtf8(name));
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    menu->addAction(a);
    QObject::connect(a, &QAction::triggered, receiver, handler);
    return a;
}

} // namespace oc
