// SPDX-License-Identifier: GPL-3.0-or-later
// Paints the viewer's default picture, a small laboratory scene, and writes it
// as a JPEG: makelab OUTPUT
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

// Draws the scene from back to front into one in-memory image, then saves it to the path in the
// first argument. Later shapes cover or tint earlier ones, so the order of the drawing calls
// matters. The exit code is 0 on success, 1 when the save fails and 2 when no path is given.
int main(int argc, char** argv)
{
    // Must precede the application object, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) return 2;
    // About the size of the frame it is shown in, so start-up decodes little.
    const int w = 480, h = 552;
    // The pixels start uninitialised, so the wall fill below has to cover the whole image.
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient wall(0, 0, 0, h);
    wall.setColorAt(0, QColor(40, 70, 110));
    wall.setColorAt(0.65, QColor(120, 160, 190));
    wall.setColorAt(1, QColor(60, 60, 70));
    p.fillRect(img.rect(), wall);

    // The bench.
    p.fillRect(QRect(0, int(h * 0.68), w, int(h * 0.32)), QColor(90, 60, 40));
    p.fillRect(QRect(0, int(h * 0.68), w, 12), QColor(140, 100, 70));

    // A window with light falling in.
    QRadialGradient light(w * 0.8, h * 0.2, w * 0.35);
    light.setColorAt(0, QColor(255, 250, 220, 200));
    light.setColorAt(1, QColor(255, 250, 220, 0));
    // Beyond the radius of 168 pixels the last colour, fully transparent, carries on, so the rest
    // of the wall stays as it was.
    p.fillRect(img.rect(), light);
    p.setPen(QPen(QColor(30, 40, 60), 4));
    p.setBrush(QColor(200, 225, 245));
    p.drawRect(QRectF(w * 0.66, h * 0.08, w * 0.26, h * 0.3));
    p.drawLine(QPointF(w * 0.79, h * 0.08), QPointF(w * 0.79, h * 0.38));
    p.drawLine(QPointF(w * 0.66, h * 0.23), QPointF(w * 0.92, h * 0.23));

    // Flasks with coloured liquids.
    const QColor liquids[] = {QColor(220, 40, 60), QColor(40, 200, 90), QColor(250, 200, 30),
                              QColor(60, 120, 240)};
    const double k = w / 960.0; // the flasks were drawn for a 960-pixel-wide picture
    for (int i = 0; i < 4; ++i) {
        // Centres run from 67.2 for the first flask to 312 for the last.
        const double cx = w * (0.14 + 0.17 * i);
        const double base = h * 0.68;
        QPainterPath flask;
        flask.moveTo(cx - 18 * k, base - 210 * k);
        flask.lineTo(cx - 18 * k, base - 130 * k);
        flask.lineTo(cx - 80 * k, base - 8 * k);
        flask.quadTo(cx, base + 6 * k, cx + 80 * k, base - 8 * k);
        flask.lineTo(cx + 18 * k, base - 130 * k);
        flask.lineTo(cx + 18 * k, base - 210 * k);
        flask.closeSubpath();
        p.setPen(QPen(QColor(230, 240, 250), 4 * k));
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawPath(flask);
        QPainterPath liquid;
        // At height 62 the sloping glass is about 52.6 units from the centre, so 52 keeps the
        // surface just inside it.
        liquid.moveTo(cx - 52 * k, base - 62 * k);
        liquid.lineTo(cx - 80 * k, base - 8 * k);
        liquid.quadTo(cx, base + 6 * k, cx + 80 * k, base - 8 * k);
        liquid.lineTo(cx + 52 * k, base - 62 * k);
        liquid.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(liquids[i]);
        p.drawPath(liquid);
        p.setBrush(QColor(255, 255, 255, 120));
        for (int b = 0; b < 4; ++b)
            p.drawEllipse(QPointF(cx + (b * 20 - 30) * k, base - (30 + (b % 2) * 14) * k), 5 * k,
                          5 * k);
    }
    // Painting has to end before the image is saved.
    p.end();
    return img.save(QString::fromLocal8Bit(argv[1]), "JPG", 90) ? 0 : 1;
}
