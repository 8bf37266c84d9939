// SPDX-License-Identifier: GPL-3.0-or-later
// The strip's reader of bitmap headers, given any bytes: the facts it gives
// are never negative, come from the first bytes alone (the strip reads no
// more of a file), and agree with Qt's own bitmap reader on the picture's
// size whenever both can read it.
#include "bmpheader.h"
#include "fuzzsupport.h"
#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QtEndian>

using ocfuzz::check;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QGuiApplication app(*argc, *argv);
    QImageReader::setAllocationLimit(32);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const oc::BmpHeader h = oc::BmpHeader::fromBytes(bytes);
    check(h.Width >= 0 && h.Height >= 0 && h.Colors >= 0, "a negative field");
    check(h.Planes >= 0 && h.Planes <= 0xffff, "planes wider than their 16 bits");
    if (!bytes.startsWith("BM"))
        check(h.Width == 0 && h.Height == 0 && h.Planes == 0 && h.Colors == 0,
              "facts from a file that is no bitmap");

    // The strip reads the first 150 bytes of a file: nothing past them counts.
    const oc::BmpHeader head = oc::BmpHeader::fromBytes(bytes.left(150));
    check(head.Width == h.Width && head.Height == h.Height && head.Planes == h.Planes &&
              head.Colors == h.Colors,
          "a fact taken from past the first 150 bytes");

    // Qt's reader knows the 12, 40, 64, 108 and 124-byte headers and reads a
    // header of any other length (the 52 and 56-byte ones too) as the 12-byte
    // one, with 16-bit sizes: only these lengths compare.
    const std::uint32_t length =
        bytes.size() >= 18 ? qFromLittleEndian<quint32>(bytes.constData() + 14) : 0;
    const bool qtAgrees =
        length == 12 || length == 40 || length == 64 || length == 108 || length == 124;
    // And Qt reads the 12-byte header's sizes as signed 16-bit numbers.
    const bool signedCore = length == 12 && (h.Width > 32767 || h.Height > 32767);
    if (qtAgrees && !signedCore && h.Width > 0 && h.Height > 0) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "bmp");
        const QImage image = reader.read();
        if (!image.isNull())
            check(image.size() == QSize(h.Width, h.Height), "a size Qt reads otherwise",
                  QStringLiteral("%1 x %2 against Qt's %3 x %4")
                      .arg(h.Width)
                      .arg(h.Height)
                      .arg(image.width())
                      .arg(image.height()));
    }
    return 0;
}
