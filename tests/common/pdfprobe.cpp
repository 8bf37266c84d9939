// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdfprobe.h"
#include <QFile>
#include <QRegularExpression>

namespace octest {

namespace {
// A file that cannot be opened gives no bytes, so callers see zero pages or no pictures.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

int pdfPageCount(const QString& path)
{
    // The lookahead keeps out /Pages, the page tree's own type.
    static const QRegularExpression page("/Type\\s*/Page(?![a-zA-Z])");
    const QString text = QString::fromLatin1(readAll(path));
    int n = 0;
    for (auto it = page.globalMatch(text); it.hasNext(); it.next())
        ++n;
    return n;
}

QList<QImage> pdfImages(const QString& path)
{
    const QByteArray data = readAll(path);
    QList<QImage> images;
    qsizetype from = 0;
    while ((from = data.indexOf("/Subtype /Image", from)) >= 0) {
        const qsizetype dictEnd = data.indexOf(">>", from);
        if (dictEnd < 0) break;
        // Holds only what follows the subtype up to the first ">>", so a filter named earlier in
        // the dictionary is not seen.
        const QByteArray dict = data.mid(from, dictEnd - from);
        qsizetype start = data.indexOf("stream", dictEnd);
        if (start < 0) break;
        // The line end after the keyword, CR LF or LF, is not part of the data.
        start += 6;
        if (data.mid(start, 2) == "\r\n")
            start += 2;
        else if (data.at(start) == '\n')
            start += 1;
        const qsizetype end = data.indexOf("endstream", start);
        if (end < 0) break;
        if (dict.contains("/DCTDecode")) {
            QImage img = QImage::fromData(data.mid(start, end - start), "JPEG");
            if (!img.isNull()) images.append(img.convertToFormat(QImage::Format_RGB32));
        }
        // Going on from the end of the stream keeps compressed bytes from being searched as
        // dictionaries.
        from = end;
    }
    return images;
}

} // namespace octest
