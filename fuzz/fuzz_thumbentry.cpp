// SPDX-License-Identifier: GPL-3.0-or-later
// The thumbnail cache's entry reader, given any bytes as a cached PNG: an
// entry it accepts was made for this picture (its Thumb::URI and
// Thumb::MTime), fits its size folder, and nothing larger is decoded.
#include "fuzzsupport.h"
#include "thumbcache.h"
#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>

using ocfuzz::check;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    // The size folders' sides.
    const int side = 128 << (data[0] % 4);
    const QString uri = QStringLiteral("file:///tmp/p.png");
    const qint64 mtime = 1000000000;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QImage image = oc::ThumbCache::readEntry(&buffer, uri, mtime, side);
    if (image.isNull()) return 0;
    check(image.width() <= side && image.height() <= side, "an entry larger than its folder");
    check(image.text("Thumb::URI") == uri, "an entry of another picture");
    check(image.text("Thumb::MTime").trimmed() == QString::number(mtime) ||
              image.text("Thumb::MTime").trimmed().toLongLong() == mtime,
          "an entry of another version of the picture");
    return 0;
}
