// SPDX-License-Identifier: GPL-3.0-or-later
// Picturade's costs that grow with the input, each against a reference
// measured in the same run:
//  1. a photo larger than the screen, decoded only where the screen shows it,
//     against decoding it whole;
//  2. the playlist store: appending entries one by one (each write reaches the
//     disk before the next), at growing list lengths, per entry.
#include "picturepart.h"
#include "settings.h"
#include "showstore.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

double millis(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

void decodeCost(const QString& dir)
{
    // 4000 x 3000 is the largest common photo size the reader still decodes
    // whole (48 MB); the screen shows 1920 x 1080 of it at its own size.
    const QString path = dir + "/photo.jpg";
    {
        QImage img(4000, 3000, QImage::Format_RGB32);
        QPainter p(&img);
        for (int i = 0; i < 40; ++i)
            p.fillRect(i * 100, 0, 100, 3000, QColor::fromHsv(i * 9, 200, 200));
        p.end();
        img.save(path, "JPG", 85);
    }
    const QRect screen(1040, 960, 1920, 1080);
    const int rounds = 5;
    double whole = 0, part = 0;
    qint64 wholeBytes = 0, partBytes = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        QImageReader reader(path);
        const QImage all = reader.read();
        whole += millis(t);
        wholeBytes = all.sizeInBytes();
        t.restart();
        const QImage seen = oc::LoadPicturePart(path, screen);
        part += millis(t);
        partBytes = seen.sizeInBytes();
    }
    std::printf("photo 4000x3000, screen part 1920x1080\n");
    std::printf("  whole decode     %8.1f ms  %6.1f MB  (reference)\n", whole / rounds,
                wholeBytes / 1e6);
    std::printf("  visible part     %8.1f ms  %6.1f MB  time ratio %.2f, memory ratio %.2f\n",
                part / rounds, partBytes / 1e6, part / whole, double(partBytes) / wholeBytes);
}

void appendCost()
{
    std::printf("playlist appends (count, then entry; each write synced)\n");
    double reference = 0;
    for (int n : {50, 200, 800}) {
        QFile::remove(oc::settingsFilePath(ShowStore::Application));
        QElapsedTimer t;
        t.start();
        for (int i = 1; i <= n; ++i)
            ShowStore::appendEntry(
                i, QString("/home/someone/Pictures/holiday/IMG_%1.jpg").arg(i, 5, 10, QChar('0')));
        const double perEntry = millis(t) / n;
        if (reference == 0) reference = perEntry;
        std::printf("  %4d entries  %8.1f ms total  %6.3f ms per entry  ratio to 50 entries %.2f\n",
                    n, millis(t), perEntry, perEntry / reference);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/config"));
    decodeCost(dir.path());
    appendCost();
    return 0;
}
