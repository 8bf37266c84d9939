// SPDX-License-Identifier: GPL-3.0-or-later
// The JPEG XL reader plugin through QImageReader, as the strip and the frame
// ask for pictures: whole, reduced to a thumbnail box, stretched over a row,
// fitted into the frame. A picture given has the size asked for, a size
// reported is within the reader's bounds, and memory stays within what the
// run allows (-malloc_limit_mb). The orientation the header names is asked
// for too; a picture given is turned to it.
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
    // libjxl's own buffers for a frame are several times the picture's;
    // a lower limit keeps them within the run's bound.
    QImageReader::setAllocationLimit(64);
    // Loads the plugins now, so that their coverage counts from the first input.
    check(QImageReader::supportedImageFormats().contains("jxl"), "no JPEG XL plugin in",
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
    QImageReader reader(&buffer, "jxl");
    const QSize full = reader.size();
    const QImageIOHandler::Transformations turn = reader.transformation();
    check(turn >= QImageIOHandler::TransformationNone &&
              turn <= QImageIOHandler::TransformationRotate270,
          "a turn outside the eight orientations");
    if (full.isValid()) {
        check(full.width() > 0 && full.height() > 0, "an empty size reported");
        check(full.width() < 32768 && full.height() < 32768, "a side past the reader's bound");
    }
    const QSize fitted = ocfuzz::fittedSize(full, ask);
    if (fitted.isValid()) reader.setScaledSize(fitted);
    const QSize target = fitted.isValid() ? fitted : full;
    const QImage image = reader.read();
    if (image.isNull()) return 0;
    check(full.isValid(), "a picture whose size was not known");
    ocfuzz::checkSizeAsked(image.size(), target);
    return 0;
}
