// SPDX-License-Identifier: GPL-3.0-or-later
#include "artwork.h"
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

namespace artwork {

namespace {

// A little landscape: sky, a sun and two hills, inside rect.
void paintLandscape(QPainter& p, const QRectF& r, const QColor& sky, const QColor& sun)
{
    // The clip, pen and brush set here are undone at the end: paintSlide goes on to outline the
    // window, and a clip left in place would cut off the outer half of that line.
    p.save();
    p.setClipRect(r);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, sky.lighter(130));
    g.setColorAt(1, sky);
    p.fillRect(r, g);
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    // Measured on the shorter side, so the sun stays round and in proportion in any rect: in one
    // of 100 x 60 its radius is 7.8, centred at (72, 18).
    const double s = std::min(r.width(), r.height());
    p.drawEllipse(QPointF(r.left() + r.width() * 0.72, r.top() + r.height() * 0.3), s * 0.13,
                  s * 0.13);
    QPainterPath far;
    far.moveTo(r.bottomLeft());
    far.lineTo(r.left(), r.top() + r.height() * 0.7);
    // A quadratic curve only goes halfway towards its control point, so this crest lies near 0.52
    // of the height, not 0.35.
    far.quadTo(r.left() + r.width() * 0.3, r.top() + r.height() * 0.35, r.left() + r.width() * 0.6,
               r.top() + r.height() * 0.68);
    far.lineTo(r.bottomRight());
    far.closeSubpath();
    p.setBrush(QColor(46, 120, 74));
    p.drawPath(far);
    // Painted second, to overlap the far hill. At 0.6 of the width this hill stands at about 0.67
    // of the height, just covering the corner at 0.68 where the far hill's curve ends.
    QPainterPath near;
    near.moveTo(r.bottomLeft());
    near.lineTo(r.left(), r.top() + r.height() * 0.88);
    near.quadTo(r.left() + r.width() * 0.7, r.top() + r.height() * 0.5, r.right(),
                r.top() + r.height() * 0.8);
    near.lineTo(r.bottomRight());
    near.closeSubpath();
    p.setBrush(QColor(28, 88, 52));
    p.drawPath(near);
    p.restore();
}

// A slide: a white mount with a landscape in its window.
void paintSlide(QPainter& p, const QRectF& r, const QColor& sky, const QColor& sun)
{
    p.save();
    p.setPen(QPen(QColor(60, 60, 60), std::max(1.0, r.width() / 40)));
    p.setBrush(QColor(248, 246, 238));
    p.drawRoundedRect(r, r.width() * 0.06, r.width() * 0.06);
    const double m = r.width() * 0.12;
    // The mount is deeper below the window: a slide 100 wide has margins of 12 at the top and
    // sides and 19.2 at the bottom.
    const QRectF window = r.adjusted(m, m, -m, -m * 1.6);
    paintLandscape(p, window, sky, sun);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    // paintLandscape has given back the mount's brush, which would fill the window and hide the
    // landscape.
    p.setBrush(Qt::NoBrush);
    p.drawRect(window);
    p.restore();
}

} // namespace

// Everything scales with size, except that outlines never get thinner than one unit. The margins
// are left unpainted, and the painter's pen and brush are left changed.
void paintProgramIcon(QPainter& p, int size)
{
    const QRectF frame(size * 0.06, size * 0.12, size * 0.88, size * 0.76);
    p.setPen(QPen(QColor(30, 30, 30), std::max(1.0, size / 24.0)));
    p.setBrush(QColor(20, 20, 20));
    p.drawRoundedRect(frame, size * 0.06, size * 0.06);
    const QRectF inner = frame.adjusted(size * 0.07, size * 0.07, -size * 0.07, -size * 0.07);
    paintLandscape(p, inner, QColor(70, 130, 200), QColor(255, 214, 40));
    // The play mark: the show starts here.
    const QPointF c = inner.center();
    // Half the height of the mark. It reaches 0.6 t to the left and t to the right, which puts the
    // triangle's centre of mass close to the middle of the picture.
    const double t = inner.height() * 0.28;
    QPainterPath play;
    play.moveTo(c.x() - t * 0.6, c.y() - t);
    play.lineTo(c.x() + t, c.y());
    play.lineTo(c.x() - t * 0.6, c.y() + t);
    play.closeSubpath();
    p.setPen(QPen(QColor(40, 40, 40, 200), std::max(1.0, size / 48.0)));
    p.setBrush(QColor(255, 255, 0, 230));
    p.drawPath(play);
}

namespace {

QImage iconImage(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the icon does not cover its corners.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    paintProgramIcon(p, size);
    return img;
}

} // namespace

// Each size is painted afresh instead of being scaled down, so thin outlines survive at 16 pixels.
// QPixmap needs the GUI application to exist first.
QIcon programIcon()
{
    QIcon icon;
    for (int s : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(iconImage(s)));
    return icon;
}

QImage editorPicture(QSize size)
{
    // Needs no clearing, as the background gradient fills the whole rect.
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient bg(QPointF(size.width() / 2.0, size.height() * 0.4), size.height() * 0.8);
    bg.setColorAt(0, QColor(60, 60, 72));
    bg.setColorAt(1, QColor(8, 8, 12));
    p.fillRect(img.rect(), bg);
    // A fan of three slides, the last one upright on top.
    const double w = size.width() * 0.62;
    const double h = w * 1.05;
    const QPointF c(size.width() / 2.0, size.height() * 0.45);
    const struct {
        double angle;
        QColor sky;
        QColor sun;
    } slides[] = {{-18, QColor(190, 90, 60), QColor(255, 240, 180)},
                  {12, QColor(90, 70, 160), QColor(250, 250, 250)},
                  {0, QColor(70, 130, 200), QColor(255, 214, 40)}};
    for (const auto& s : slides) {
        p.save();
        // Moving before turning makes each slide, drawn around the origin, rotate about its own
        // centre; negative angles lean left.
        p.translate(c);
        p.rotate(s.angle);
        paintSlide(p, QRectF(-w / 2, -h / 2, w, h), s.sky, s.sun);
        p.restore();
    }
    // A beam of light below, as from a projector.
    QLinearGradient beam(QPointF(0, size.height() * 0.78), QPointF(0, size.height()));
    // Both stops share one colour and differ only in opacity, so the beam fades out upwards while
    // it widens from 0.12 to 0.6 of the width.
    beam.setColorAt(0, QColor(255, 255, 200, 0));
    beam.setColorAt(1, QColor(255, 255, 200, 120));
    QPainterPath cone;
    cone.moveTo(size.width() * 0.2, size.height() * 0.78);
    cone.lineTo(size.width() * 0.8, size.height() * 0.78);
    cone.lineTo(size.width() * 0.56, size.height());
    cone.lineTo(size.width() * 0.44, size.height());
    cone.closeSubpath();
    p.fillPath(cone, beam);
    return img;
}

QImage editorBadge(QSize size)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Keeps the mount's outline, half of which falls outside its rect, within the image: at 32
    // pixels the margin is 2 and the outline 1.
    const double m = std::max(1.0, size.width() / 16.0);
    paintSlide(p, QRectF(m, m, size.width() - 2 * m, size.height() - 2 * m), QColor(70, 130, 200),
               QColor(255, 214, 40));
    return img;
}

} // namespace artwork
