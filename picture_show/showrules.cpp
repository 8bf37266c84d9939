// SPDX-License-Identifier: GPL-3.0-or-later
#include "showrules.h"
#include "numbers.h"
#include "picture.h"
#include <QStringList>

namespace showrules {

QString extensionOf(const QString& fileName)
{
    // The first dot counts, not the last: "a.b.jpg" gives "b.jpg", which isPlaylistPicture then
    // refuses.
    const qsizetype dot = fileName.indexOf('.');
    return dot < 0 ? fileName : fileName.mid(dot + 1);
}

bool isPlaylistPicture(const QString& fileName)
{
    // Each type in two spellings, all small or all capitals, as for the
    // first three.
    static const QStringList taken = [] {
        QStringList out = {"bmp", "jpg", "gif", "BMP", "JPG", "GIF"};
        for (const QString& type : oc::furtherPictureTypes())
            out << type.toLower() << type;
        return out;
    }();
    return taken.contains(extensionOf(fileName), Qt::CaseSensitive);
}

bool isDelayText(const QString& text)
{
    if (text.isEmpty()) return false;
    // Tested by hand because toInt would also take a sign or surrounding spaces.
    for (const QChar c : text)
        if (c < '0' || c > '9') return false;
    bool ok = false;
    const int v = text.toInt(&ok);
    // ok is false for a run of digits too long for an int.
    return ok && v >= 1 && v <= 65;
}

QSize shownSize(const QSize& picture, const QSize& screen)
{
    if (picture.width() <= screen.width() && picture.height() <= screen.height()) return picture;
    // A very flat picture would lose a side: 10000 x 2 on a 1920 x 1080 screen scales to 1920 x 0,
    // which becomes 1920 x 1.
    return picture.scaled(screen, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

CentredPlace centredPlace(double windowWidth, double windowHeight, double pictureWidth,
                          double pictureHeight)
{
    const double hw = oc::roundHalfEven(oc::roundHalfEven(pictureWidth) / 2);
    const double hh = oc::roundHalfEven(oc::roundHalfEven(pictureHeight) / 2);
    // A window 300 wide and a picture 45 wide give 150 - 22 = 128.
    return {float(windowWidth / 2 - hw), float(windowHeight / 2 - hh)};
}

} // namespace showrules
