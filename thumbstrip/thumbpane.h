// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "keptdrawing.h"
#include "picture.h"
#include "syscolor.h"
#include "thumbevents.h"
#include <QWidget>
#include <cstdint>

namespace oc {

/// The drawing surface that holds the strip's rows: pixel scale, no border,
/// and it keeps its drawing (what was drawn stays without anyone drawing it
/// again). Its mouse and key input come out as events that hand one object
/// to their handlers (thumbevents.h): a key event goes on to the control's
/// host unless a handler sets KeyAscii (or a key's KeyCode) to 0, and carries
/// the character that KeyAscii names when it reaches the host.
class ThumbPane : public QWidget {
    Q_OBJECT
  public:
    explicit ThumbPane(QWidget* parent = nullptr);

    /// The background behind the drawing: the button face. Text is drawn in
    /// the button text colour.
    OleColor BackColor() const { return m_backColor; }

    void setCurrentX(double x) { m_currentX = x; }
    void setCurrentY(double y) { m_currentY = y; }

    /// A box filled in one colour over the lines y1 up to y2 and the columns
    /// x1 up to x2; half pixels go to the line below.
    void FillBox(double x1, double y1, double x2, double y2, OleColor color);
    /// The whole picture stretched into the rectangle, proportions not kept,
    /// copied over what was there. False when there was nothing to draw.
    bool PaintPicture(const oc::Picture& picture, const QRectF& target);
    /// Text with its top-left corner at CurrentX, CurrentY in the pane's font
    /// and text colour, over what is there; then the position moves to the
    /// start of the next line.
    void Print(const QString& text);
    /// Clears the drawing: the pane shows its background again.
    void Cls();

    /// The surface's own picture, shown at its own size at the top left under
    /// the drawing. Changing it raises Change.
    const oc::Picture& Picture() const { return m_picture; }
    void setPicture(const oc::Picture& picture);

    const KeptDrawing& keptDrawing() const { return m_drawing; }

  Q_SIGNALS:
    void Click();
    void Change();
    void DblClick();
    void KeyDown(oc::KeyArgs* e);
    void KeyPress(oc::KeyPressArgs* e);
    void KeyUp(oc::KeyArgs* e);
    void MouseDown(oc::MouseArgs* e);
    void MouseMove(oc::MouseArgs* e);
    void MouseUp(oc::MouseArgs* e);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

  private:
    KeptDrawing m_drawing;
    oc::Picture m_picture;
    OleColor m_backColor;
    OleColor m_foreColor;
    double m_currentX = 0;
    double m_currentY = 0;
    bool m_clickPending = false;
};

} // namespace oc
