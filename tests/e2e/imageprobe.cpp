// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a screenshot and answers questions about it, so end-to-end scripts can
// check what a user would see:
//   imageprobe FILE mean X Y W H        -> "R G B" mean colour of the rectangle
//   imageprobe FILE size                -> "W H"
//   imageprobe FILE count X Y W H R G B TOL -> pixels within TOL of the colour
#include <QCoreApplication>
#include <QImage>
#include <QTextStream>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    QTextStream out(stdout);
    if (a.size() < 3) return 2;
    QImage img(a[1]);
    if (img.isNull()) {
        out << "unreadable\n";
        return 3;
    }
    img = img.convertToFormat(QImage::Format_RGB32);
    if (a[2] == "size") {
        out << img.width() << ' ' << img.height() << '\n';
        return 0;
    }
    if (a.size() < 7) return 2;
    const QRect r = QRect(a[3].toInt(), a[4].toInt(), a[5].toInt(), a[6].toInt()) & img.rect();
    if (r.isEmpty()) return 4;
    if (a[2] == "mean") {
        qint64 sr = 0, sg = 0, sb = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb p = img.pixel(x, y);
                sr += qRed(p);
                sg += qGreen(p);
                sb += qBlue(p);
            }
        const qint64 n = qint64(r.width()) * r.height();
        out << sr / n << ' ' << sg / n << ' ' << sb / n << '\n';
        return 0;
    }
    if (a[2] == "count" && a.size() >= 11) {
        const int cr = a[7].toInt(), cg = a[8].toInt(), cb = a[9].toInt(), tol = a[10].toInt();
        qint64 n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb p = img.pixel(x, y);
                if (std::abs(qRed(p) - cr) <= tol && std::abs(qGreen(p) - cg) <= tol &&
                    std::abs(qBlue(p) - cb) <= tol)
                    ++n;
            }
        out << n << '\n';
        return 0;
    }
    return 2;
}
