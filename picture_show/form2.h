// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form2, the show window: the stored playlist full screen on black, one
// picture at a time, centred, for the stored number of seconds, round and
// round. The right mouse button pauses and resumes; the left button or a key
// that types a character ends the show and brings the editor back. The
// pointer hides once the mouse has been still for a second.
//
// Its state (ShowState) outlives the window, which each opening builds anew.

#include "showstate.h"
#include "window.h"
#include <memory>

class Form2 : public oc::Window {
    Q_OBJECT
  public:
    Form2();
    ~Form2() override;

    void LoadStep() override;
    void UnloadStep() override;

    /// The window's state, which lives as long as the program runs.

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void connectEvents();
    void Timer1Tick();
    void Form2MouseUp(int button, int shift, float x, float y);
    void Image1MouseUp(int button, int shift, float x, float y);
    void Form2KeyPress(QChar key);
    void ButtonUp(int button);
    void setLabelText(const QString& text);
    void hidePointer();
    void pointerMoved(const QPoint& globalPos);
    /// The client area's size in twips, as the centring reads it.
    double ScaleWidth() const;
    double ScaleHeight() const;

    struct Private;
    std::unique_ptr<Private> d;
};
