// SPDX-License-Identifier: GPL-3.0-or-later
#include "layouttable.h"
#include "controls.h"
#include "twips.h"
#include <QHash>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QMetaProperty>
#include <QVariant>
#include <QWidget>

namespace oc {

namespace {

// Turns a table of rows into live controls. buildControls() calls each row's kind with its
// container, applies the columns to what comes back and then runs the row's setup; two passes over
// the finished widgets follow, one for readable text and one for stacking. Captions are set by
// property name through the meta-object, the first writable one winning, so no control class needs
// a case of its own. line() supplies a kind for such a table, while addMenu() works apart from it.
void applyCaption(QObject* o, const char* caption)
{
    const QString text = QString::fromUtf8(caption);
    // Labels, buttons, check and option boxes and text boxes show a text;
    // a group box shows a title.
    for (const char* property : {"text", "title", "currentText"}) {
        if (o->metaObject()->indexOfProperty(property) >= 0 &&
            o->metaObject()->property(o->metaObject()->indexOfProperty(property)).isWritable()) {
            o->setProperty(property, text);
            return;
        }
    }
    qWarning("layout: %s has no caption to set", qPrintable(o->objectName()));
}

} // namespace

ControlKind line(LineControl*& slot, double x1, double y1, double x2, double y2, OleColor color,
                 int widthPx)
{
    // The slot is captured by reference and filled only when the row is built, so the variable
    // must still exist then. The other values are copied.
    return [&slot, x1, y1, x2, y2, color, widthPx](QWidget* container) -> QObject* {
        slot = new LineControl(container, x1, y1, x2, y2, color, widthPx);
        return slot;
    };
}

void buildControls(QWidget* client, std::initializer_list<ControlRow> rows)
{
    QHash<QString, QWidget*> containers;
    QList<QWidget*> onTop;
    QList<QWidget*> built;
    for (const ControlRow& row : rows) {
        QWidget* container = client;
        if (row.in) {
            // Only rows already built are found. Where asserts are compiled out, an unknown name
            // puts the control in the client area.
            container = containers.value(QString::fromUtf8(row.in));
            Q_ASSERT_X(container, "buildControls", "a container must come before its controls");
            if (!container) container = client;
        }
        QObject* o = row.kind(container);
        o->setObjectName(QString::fromUtf8(row.name));
        if (row.index >= 0) o->setProperty("Index", row.index);
        if (row.caption) applyCaption(o, row.caption);
        // An object that is no widget, such as a timer, gets only its name, index, caption and
        // setup.
        auto* w = qobject_cast<QWidget*>(o);
        if (w) {
            if (row.font.family)
                w->setFont(classicFont(QString::fromUtf8(row.font.family), row.font.points,
                                       row.font.bold, row.font.underline));
            if (row.back != NoColor) setBackColor(w, row.back);
            if (row.fore != NoColor) setForeColor(w, readableForeColor(row.fore, row.back));
            if (row.width > 0 || row.height > 0)
                placeTwips(w, row.left, row.top, row.width, row.height);
            if (row.state & Hidden) w->hide();
            if (row.state & Disabled) w->setEnabled(false);
            if (row.state & OnTop) onTop.append(w);
            // When several rows share a name, as a control array may, the first stays the
            // container found under it.
            if (!containers.contains(w->objectName())) containers.insert(w->objectName(), w);
            built.append(w);
        }
        // Runs before the next row is made, so it can count on the controls of this row and the
        // earlier ones only.
        if (row.setup) row.setup();
    }
    // Containers come first in the table, so a control inherits the text
    // colour its container was given before its own is looked at.
    for (QWidget* w : built)
        keepTextReadable(w);
    // Raised last, because a sibling made later would cover them. Among siblings marked OnTop, the
    // later row ends up highest.
    for (QWidget* w : onTop)
        w->raise();
}

QMenu* addMenu(QMenuBar* bar, const char* name, const char* caption)
{
    QMenu* m = bar->addMenu(QString::fromUtf8(caption));
    m->setObjectName(QString::fromUtf8(name));
    m->menuAction()->setObjectName(QString::fromUtf8(name));
    return m;
}

} // namespace oc
