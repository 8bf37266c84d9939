// SPDX-License-Identifier: GPL-3.0-or-later
// The camera RAW reader plugin through QImageReader, as the strip and the
// frame ask for pictures: whole, reduced to a thumbnail box, stretched over
// a row, fitted into the frame. A picture given reduced has the size asked
// for, a whole one is not empty, a size reported is one libraw can hold,
// and memory stays within what the run allows (-malloc_limit_mb).
#include "fuzzsupport.h"
#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>

using ocfuzz::check;
using ocfuzz::kPictureAsks;
using ocfuzz::PictureAsk;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QGuiApplication app(*argc, *argv);
    QCoreApplication::addLibraryPath(QStringLiteral(OC_PLUGIN_DIR));
    // Loads the plugins now, so that their coverage counts from the first input.
    check(QImageReader::supportedImageFormats().contains("dng"), "no RAW plugin in",
          QStringLiteral(OC_PLUGIN_DIR));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const PictureAsk ask = kPictureAsks[data[0] % std::size(kPictureAsks)];
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "dng");
    const QSize full = reader.size();
    if (full.isValid()) check(full.width() > 0 && full.height() > 0, "an empty size reported");
    const QSize target = ocfuzz::fittedSize(full, ask);
    if (target.isValid()) reader.setScaledSize(target);
    const QImage image = reader.read();
    if (image.isNull()) return 0;
    check(full.isValid(), "a picture whose size was not known");
    if (target.isValid())
        ocfuzz::checkSizeAsked(image.size(), target);
    else
        check(!image.size().isEmpty(), "an empty picture given");
    return 0;
}
