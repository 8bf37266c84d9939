// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the programs' icons for the desktop's icon theme, from the same
// painting code the windows use: makeicons OUTPUT_DIR ID PROGRAM
// gives OUTPUT_DIR/hicolor/scalable/apps/ID.svg and
// OUTPUT_DIR/hicolor/NxN/apps/ID.png for PROGRAM "ocellan" or "picturade".
#include "artwork.h"
#include "icons.h"
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

namespace {

// The sizes the hicolor theme's index lists for applications.
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The scalable drawing's own size: line widths grow with the size, so this
// is the size at which the vector icon matches the large bitmaps.
constexpr int kSvgSize = 256;

bool writeSvg(const QString& path, const QString& title, void (*paint)(QPainter&, int))
{
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(kSvgSize, kSvgSize));
    svg.setViewBox(QRect(0, 0, kSvgSize, kSvgSize));
    svg.setTitle(title);
    QPainter p;
    if (!p.begin(&svg)) return false;
    p.setRenderHint(QPainter::Antialiasing);
    paint(p, kSvgSize);
    return p.end();
}

bool writePng(const QString& path, int size, void (*paint)(QPainter&, int))
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p, size);
    p.end();
    return img.save(path, "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: makeicons OUTPUT_DIR ID ocellan|picturade\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]) + "/hicolor";
    const QString id = QString::fromLocal8Bit(argv[2]);
    const QByteArray program = argv[3];
    void (*paint)(QPainter&, int) = nullptr;
    QString title;
    if (program == "ocellan") {
        paint = paintOcellanIcon;
        title = "Ocellan";
    } else if (program == "picturade") {
        paint = artwork::paintProgramIcon;
        title = "Picturade";
    } else {
        std::fprintf(stderr, "makeicons: unknown program %s\n", argv[3]);
        return 2;
    }

    const QString scalable = out + "/scalable/apps";
    if (!QDir().mkpath(scalable) || !writeSvg(scalable + "/" + id + ".svg", title, paint)) {
        std::fprintf(stderr, "makeicons: cannot write %s\n", qPrintable(scalable));
        return 1;
    }
    for (int size : kSizes) {
        const QString dir = QString("%1/%2x%2/apps").arg(out).arg(size);
        if (!QDir().mkpath(dir) || !writePng(dir + "/" + id + ".png", size, paint)) {
            std::fprintf(stderr, "makeicons: cannot write %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
