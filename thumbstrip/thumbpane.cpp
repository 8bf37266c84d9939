// SPDX-License-Identifier: GPL-3.0-or-later
#include "thumbpane.h"
#include "inputcodes.h"
#include "rowgeometry.h"
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace oc {

namespace {
constexpr OleColor kSysButtonText = 0x80000012;

MouseArgs mouseArgs(const QMouseEvent* e, std::int16_t button)
{
    return {button, classicShift(e->modifiers()), float(e->position().x()),
            float(e->position().y())};
}
} // namespace

ThumbPane::ThumbPane(QWidget* parent)
    : QWidget(parent), m_backColor(SysButtonFace), m_foreColor(kSysButtonText)
{
    // The pane paints every pixel itself, and what is drawn stays where it is
    // when the pane grows, so only newly uncovered parts are ever painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_StaticContents);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void ThumbPane::FillBox(double x1, double y1, double x2, double y2, OleColor color)
{
    const int left = pixelLine(std::min(x1, x2)), right = pixelLine(std::max(x1, x2));
    const int top = pixelLine(std::min(y1, y2)), bottom = pixelLine(std::max(y1, y2));
    const QRect box(QPoint(left, top), QPoint(right - 1, bottom - 1));
    update(m_drawing.fillBox(box, toQColor(color)));
}

bool ThumbPane::PaintPicture(const oc::Picture& picture, const QRectF& target)
{
    if (picture.isEmpty()) return false;
    const QSize size(int(std::lround(target.width())), int(std::lround(target.height())));
    if (size.isEmpty()) return false;
    // Kept at the screen's own pixels, so a thumbnail stays sharp on a
    // high-density screen.
    const qreal dpr = devicePixelRatioF();
    const QSize device(int(std::lround(size.width() * dpr)), int(std::lround(size.height() * dpr)));
    QImage image = picture.image();
    if (image.size() != device)
        image = image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Copied, not blended; three bytes a pixel is all a row needs to keep.
    image = image.convertToFormat(QImage::Format_RGB888);
    if (image.isNull()) return false;
    image.setDevicePixelRatio(dpr);
    update(m_drawing.drawImage(QPoint(pixelLine(target.left()), pixelLine(target.top())), image));
    return true;
}

void ThumbPane::Print(const QString& text)
{
    update(
        m_drawing.drawText(QPointF(m_currentX, m_currentY), text, font(), toQColor(m_foreColor)));
    m_currentX = 0;
    m_currentY += QFontMetricsF(font()).height();
}

void ThumbPane::Cls()
{
    m_drawing.clear();
    m_currentX = 0;
    m_currentY = 0;
    update();
}

void ThumbPane::setPicture(const oc::Picture& picture)
{
    m_picture = picture;
    update();
    Q_EMIT Change();
}

void ThumbPane::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.fillRect(e->rect(), toQColor(m_backColor));
    if (!m_picture.isEmpty()) p.drawImage(QPoint(0, 0), m_picture.image());
    m_drawing.paint(p, e->rect());
}

void ThumbPane::mousePressEvent(QMouseEvent* e)
{
    m_clickPending = e->button() == Qt::LeftButton;
    MouseArgs args = mouseArgs(e, classicButton(e->button()));
    Q_EMIT MouseDown(&args);
}

void ThumbPane::mouseMoveEvent(QMouseEvent* e)
{
    MouseArgs args = mouseArgs(e, classicButtons(e->buttons()));
    Q_EMIT MouseMove(&args);
}

void ThumbPane::mouseReleaseEvent(QMouseEvent* e)
{
    // A click is a left press and release both over the pane; it is reported
    // after the release.
    const bool click =
        m_clickPending && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_clickPending = false;
    MouseArgs args = mouseArgs(e, classicButton(e->button()));
    QPointer<ThumbPane> alive(this);
    Q_EMIT MouseUp(&args);
    if (alive && click) Q_EMIT Click();
}

void ThumbPane::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double click is reported as the double click
    // alone, and its release is no further click.
    if (e->button() != Qt::LeftButton) {
        mousePressEvent(e);
        return;
    }
    m_clickPending = false;
    Q_EMIT DblClick();
}

void ThumbPane::keyPressEvent(QKeyEvent* e)
{
    KeyArgs key{classicKeyCode(e->key(), e->modifiers()), classicShift(e->modifiers())};
    const std::int16_t codeBefore = key.KeyCode;
    QPointer<ThumbPane> alive(this);
    Q_EMIT KeyDown(&key);
    if (!alive) return;
    bool swallowed = codeBefore != 0 && key.KeyCode == 0;
    if (!e->text().isEmpty()) {
        KeyPressArgs typed{classicKeyAscii(e->text())};
        const std::int16_t asciiBefore = typed.KeyAscii;
        Q_EMIT KeyPress(&typed);
        if (!alive) return;
        if (typed.KeyAscii == 0) swallowed = true;
        if (!swallowed && typed.KeyAscii != asciiBefore && parentWidget()) {
            // The host gets the character the handler put in its place.
            QKeyEvent changed(QEvent::KeyPress, e->key(), e->modifiers(),
                              textOfKeyAscii(typed.KeyAscii), e->isAutoRepeat(), e->count());
            QCoreApplication::sendEvent(parentWidget(), &changed);
            swallowed = true;
        }
    }
    // An ignored key event goes on to the control and its host.
    e->setAccepted(swallowed);
}

void ThumbPane::keyReleaseEvent(QKeyEvent* e)
{
    KeyArgs key{classicKeyCode(e->key(), e->modifiers()), classicShift(e->modifiers())};
    const std::int16_t codeBefore = key.KeyCode;
    QPointer<ThumbPane> alive(this);
    Q_EMIT KeyUp(&key);
    if (!alive) return;
    e->setAccepted(codeBefore != 0 && key.KeyCode == 0);
}

} // namespace oc
