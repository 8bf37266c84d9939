// SPDX-License-Identifier: GPL-3.0-or-later
#include "icons.h"
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap canvas(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    return pm;
}

QIcon painted(void (*paint)(QPainter&, int))
{
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap pm = canvas(size);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p, size);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace

void paintOcellanIcon(QPainter& p, int s)
{
    // An eye: the viewer.
    QPainterPath eye;
    eye.moveTo(s * 0.05, s * 0.5);
    eye.quadTo(s * 0.5, s * 0.05, s * 0.95, s * 0.5);
    eye.quadTo(s * 0.5, s * 0.95, s * 0.05, s * 0.5);
    p.setPen(QPen(QColor(0, 0, 128), std::max(1.0, s / 16.0)));
    p.setBrush(Qt::white);
    p.drawPath(eye);
    p.setBrush(QColor(0, 128, 128));
    p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.2, s * 0.2);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.08, s * 0.08);
}

QIcon ocellanIcon()
{
    return painted(paintOcellanIcon);
}

QIcon mediaIcon()
{
    return painted([](QPainter& p, int s) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(128, 0, 0));
        p.drawRoundedRect(QRectF(s * 0.05, s * 0.15, s * 0.9, s * 0.7), s * 0.1, s * 0.1);
        p.setBrush(Qt::yellow);
        QPolygonF play;
        play << QPointF(s * 0.38, s * 0.3) << QPointF(s * 0.7, s * 0.5)
             << QPointF(s * 0.38, s * 0.7);
        p.drawPolygon(play);
    });
}

QIcon helpIcon()
{
    return painted([](QPainter& p, int s) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 160));
        p.drawEllipse(QRectF(s * 0.05, s * 0.05, s * 0.9, s * 0.9));
        p.setPen(Qt::white);
        QFont f;
        f.setBold(true);
        f.setPixelSize(int(s * 0.7));
        p.setFont(f);
        p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, "?");
    });
}

QIcon renamerIcon()
{
    return painted([](QPainter& p, int s) {
        p.setPen(QPen(Qt::black, std::max(1.0, s / 16.0)));
        p.setBrush(QColor(255, 255, 192));
        p.drawRect(QRectF(s * 0.2, s * 0.08, s * 0.6, s * 0.84));
        p.setPen(QPen(QColor(0, 0, 160), std::max(1.0, s / 12.0)));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(s * 0.3, s * (0.3 + 0.2 * i)),
                       QPointF(s * 0.7, s * (0.3 + 0.2 * i)));
    });
}
