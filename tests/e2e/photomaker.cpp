// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the pictures the end-to-end scripts show:
//   photomaker FILE plain W H RRGGBB     -> one colour, format from the suffix
//   photomaker FILE turned W H ORIENTATION -> a JPEG in four coloured quarters
//       once upright (red, green / blue, yellow), stored as a camera held
//       that way stores it, with the EXIF tag that says so
//   photomaker FILE quarters W H         -> the upright quarters, format from the suffix
#include "orientedphoto.h"
#include "testsupport.h"
#include <QColor>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageWriter>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 5) return 2;
    const QString path = a[1], kind = a[2];
    const QSize size(a[3].toInt(), a[4].toInt());
    if (kind == "turned" && a.size() >= 6) {
        octest::writeOrientedPhoto(path, a[5].toInt(), size);
        return 0;
    }
    QImage img;
    if (kind == "plain" && a.size() >= 6) {
        img = QImage(size, QImage::Format_RGB32);
        img.fill(QColor("#" + a[5]));
    } else if (kind == "quarters") {
        img = octest::cornersPicture(size);
    } else {
        return 2;
    }
    QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format == "tif") format = "tiff";
    QImageWriter writer(path, format);
    return writer.write(img) ? 0 : 3;
}
