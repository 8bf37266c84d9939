// SPDX-License-Identifier: GPL-3.0-or-later
// The HEIF reader plugin through QImageReader, as the strip and the frame
// ask for pictures: whole, reduced to a thumbnail box, stretched over a row,
// fitted into the frame. A picture given has the size asked for, a size
// reported is within the reader's bounds, and memory stays within what the
// run allows (-malloc_limit_mb). With the first byte's top bit set, the
// bytes are a file that the programs' own loader opens, at the same sizes or
// as the part of a large picture the show decodes: the picture keeps its
// size as its header gives it, comes in the colours of the screen, and a
// part is the part asked for.
#include "fuzzsupport.h"
#include "picture.h"
#include "picturepart.h"
#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>

using ocfuzz::check;
using ocfuzz::kPictureAsks;
using ocfuzz::PictureAsk;

namespace {
QString g_file;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QGuiApplication app(*argc, *argv);
    QCoreApplication::addLibraryPath(QStringLiteral(OC_PLUGIN_DIR));
    // Loads the plugins now, so that their coverage counts from the first input.
    check(QImageReader::supportedImageFormats().contains("heic"), "no HEIF plugin in",
          QStringLiteral(OC_PLUGIN_DIR));
    static QTemporaryDir folder;
    g_file = folder.filePath(QStringLiteral("p.heic"));
    return 0;
}

namespace {

// The file route: what the frame, the strip and the show get from the loader.
void throughTheLoader(std::uint8_t pick, const QByteArray& bytes)
{
    {
        QFile f(g_file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        f.write(bytes);
    }
    const QSize full = oc::PictureFileSize(g_file);
    if (full.isValid())
        check(full.width() > 0 && full.height() > 0 && full.width() < 32768 &&
                  full.height() < 32768,
              "a size past the reader's bounds");
    if (pick % (std::size(kPictureAsks) + 1) == std::size(kPictureAsks)) {
        // A part of the picture: the middle, and past its corner.
        const QRect part(full.width() / 4, full.height() / 4, full.width(), full.height() / 2 + 1);
        const QImage image = oc::LoadPicturePart(g_file, part);
        if (image.isNull()) return;
        check(full.isValid(), "a part of a picture whose size was not known");
        check(image.size() == (part & QRect(QPoint(0, 0), full)).size(),
              "a part of another size than asked");
        return;
    }
    const PictureAsk ask = kPictureAsks[pick % std::size(kPictureAsks)];
    const oc::Picture picture = oc::LoadPicture(g_file, ask.box, ask.mode);
    if (picture.isEmpty()) return;
    check(full.isValid(), "a picture whose size was not known");
    check(picture.pixelSize() == full, "a picture that forgot its own size");
    QSize target = full;
    if (ask.box.isValid())
        target = ask.mode == Qt::IgnoreAspectRatio
                     ? ask.box.boundedTo(full)
                     : full.scaled(ask.box, Qt::KeepAspectRatio).boundedTo(full).expandedTo({1, 1});
    const QImage image = picture.image();
    check(image.size() == target, "a picture decoded at another size than drawn",
          QStringLiteral("%1 x %2 for %3 x %4")
              .arg(image.width())
              .arg(image.height())
              .arg(target.width())
              .arg(target.height()));
    check(!image.colorSpace().isValid() || image.colorSpace() == QColorSpace(QColorSpace::SRgb),
          "a picture not in the screen's colours");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    if (data[0] & 0x80) {
        throughTheLoader(data[0] & 0x7f,
                         QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
        return 0;
    }
    const PictureAsk ask = kPictureAsks[data[0] % std::size(kPictureAsks)];
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "heic");
    const QSize full = reader.size();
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
