// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small pieces the windows' layouts share: colours and fonts by their classic
// names, and the few simple controls whose behaviour differs from Qt's.

#include "syscolor.h"
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QWidget>

namespace oc {

void setBackColor(QWidget* w, OleColor c);
void setForeColor(QWidget* w, OleColor c);
/// The face drawn for a classic font name: "MS Sans Serif" is Liberation Sans,
/// "MS Serif" Liberation Serif (the package depends on fonts-liberation);
/// any other name is itself.
QString classicFace(const QString& family);
/// A font asked for by its classic name, drawn in classicFace()'s face.
QFont classicFont(const QString& family, double points, bool bold = false, bool underline = false);
/// Sets the label's text and, where the substituted face is wider than the
/// classic one and the text would run past the label's edges, narrows the
/// face just enough (its height and size stay) to show the text whole.
void setFittedText(QLabel* label, const QString& text);
/// Under a dark palette (light text on dark backgrounds), gives every text
/// role of the control's palette that cannot be read on its background (a
/// contrast below 4.5 : 1: a layout's black on a dark window, the palette's
/// light text on a layout's white field, dark links on a dark page) a colour
/// that can: the palette's own text colour where that reads, else the
/// nearest mix of it with black or white. Under a light palette nothing
/// changes: the layouts' colours are kept exactly.
void keepTextReadable(QWidget* w);
/// Whether a palette draws light text on dark backgrounds.
bool isDarkPalette(const QPalette& p);

/// The classic default face of a window and of its controls that name no
/// font: "MS Sans Serif", 8.25 points. The fixed layouts were measured for it.
QFont classicWindowFont();

/// A check box whose value is 0, 1 or 2 (greyed) and whose Click fires on every
/// real change of the value, also when code sets it.
class CheckBox : public QCheckBox {
    Q_OBJECT
  public:
    explicit CheckBox(QWidget* parent = nullptr);
    explicit CheckBox(const QString& caption, QWidget* parent = nullptr);
    int Value() const;
    void setValue(int v);
  Q_SIGNALS:
    void Click();
};

/// A line drawn between two points given in twips relative to its parent.
class LineControl : public QWidget {
    Q_OBJECT
  public:
    LineControl(QWidget* parent, double x1, double y1, double x2, double y2, OleColor color,
                int widthPx = 1);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    QPoint m_a, m_b;
    QColor m_color;
    int m_width;
};

} // namespace oc
