// SPDX-License-Identifier: GPL-3.0-or-later
#include "colourphoto.h"
#include <QColorSpace>
#include <QFile>
#include <QImageWriter>
#include <cstdlib>

namespace octest {

// Loads colour profiles, writes pictures carrying them and compares colours read back. An empty
// result from colordProfile passed to writeWithProfile gives a picture without a profile.
QByteArray colordProfile(const QString& name)
{
    QFile f(QStringLiteral("/usr/share/color/icc/colord/") + name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QString writeWithProfile(const QString& path, const char* format, QImage image,
                         const QByteArray& icc)
{
    // Only labels the pixels with the colour space; their stored values are not converted.
    image.setColorSpace(icc.isEmpty() ? QColorSpace() : QColorSpace::fromIccProfile(icc));
    QImageWriter writer(path, format);
    writer.setQuality(100);
    // A failed write only warns; the path is returned all the same.
    if (!writer.write(image))
        qWarning("%s: %s", qPrintable(path), qPrintable(writer.errorString()));
    return path;
}

// Alpha is not compared.
bool near(const QColor& a, const QColor& b, int levels)
{
    return std::abs(a.red() - b.red()) <= levels && std::abs(a.green() - b.green()) <= levels &&
           std::abs(a.blue() - b.blue()) <= levels;
}

} // namespace octest
