// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturereader.h"
#include "colorconvert.h"
#include "fileaccess.h"
#include "pngsixteen.h"
#include <QFileInfo>
#include <QTransform>

namespace oc {

bool isCameraRawFormat(const QByteArray& format)
{
    static const QList<QByteArray> raw = {"dng", "cr2", "cr3", "nef", "arw",
                                          "orf", "rw2", "raf", "pef"};
    return raw.contains(format);
}

PictureReader::PictureReader(const QString& path) : m_path(path)
{
    if (!openRegularFile(m_file, path)) return;
    m_reader.setDevice(&m_file);
    if (path.endsWith(QLatin1String(".dib"), Qt::CaseInsensitive)) m_reader.setFormat("bmp");
    // A file opened by its descriptor has no name for the reader, and a
    // camera RAW file is a TIFF file to a reader that looks at its content:
    // it is known by its name alone.
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (isCameraRawFormat(suffix)) m_reader.setFormat(suffix);
    m_reader.setAutoTransform(true);
    m_canRead = m_reader.canRead();
    if (m_canRead) {
        m_sixteenBitPng = m_reader.format() == "png" && isSixteenBitWithTransparentColour(&m_file);
        return;
    }
    // The name may lie about the format: let the reader look at the content.
    m_file.seek(0);
    m_reader.setDevice(&m_file);
    m_reader.setDecideFormatFromContent(true);
    m_reader.setAutoTransform(true);
    m_canRead = m_reader.canRead();
    if (!m_canRead) return;
    // Judged now, while the file is still at its start: reading the size
    // lets Qt's reader move on through the file.
    m_sixteenBitPng = m_reader.format() == "png" && isSixteenBitWithTransparentColour(&m_file);
}

QString PictureReader::reason() const
{
    if (m_canRead) return {};
    if (!m_file.isOpen()) {
        if (m_path.isEmpty()) return QStringLiteral("no path");
        PathKind kind{};
        if (const int error = pathKind(m_path, &kind)) return errorText(error);
        if (kind != PathKind::File) return QStringLiteral("not a regular file");
        if (const int error = oc::canRead(m_path)) return errorText(error);
        return QStringLiteral("cannot be opened");
    }
    return m_reader.errorString();
}

bool PictureReader::turnsQuarter()
{
    return m_reader.transformation() & QImageIOHandler::TransformationRotate90;
}

QSize PictureReader::uprightSize()
{
    const QSize s = m_reader.size();
    return s.isValid() && turnsQuarter() ? s.transposed() : s;
}

void PictureReader::setScaledSize(const QSize& upright)
{
    m_reader.setScaledSize(turnsQuarter() ? upright.transposed() : upright);
}

void PictureReader::setClipRect(const QRect& upright)
{
    const QSize file = m_reader.size();
    const QImageIOHandler::Transformations t = m_reader.transformation();
    // The turn the reader applies after decoding, mirror and flip first, then
    // a quarter turn clockwise; its inverse takes the upright part back into
    // the file.
    QTransform toUpright;
    if (t & QImageIOHandler::TransformationRotate90)
        toUpright = QTransform(0, 1, -1, 0, file.height(), 0);
    if (t & QImageIOHandler::TransformationMirror)
        toUpright = QTransform(-1, 0, 0, 1, file.width(), 0) * toUpright;
    if (t & QImageIOHandler::TransformationFlip)
        toUpright = QTransform(1, 0, 0, -1, 0, file.height()) * toUpright;
    m_reader.setClipRect(toUpright.inverted().mapRect(QRectF(upright)).toRect());
}

bool PictureReader::readSixteenBitPng(QImage* image)
{
    const QRect clip = m_reader.clipRect();
    const QSize scaled = m_reader.scaledSize();
    const QImageIOHandler::Transformations t =
        m_reader.autoTransform() ? m_reader.transformation() : QImageIOHandler::TransformationNone;
    if (!m_file.seek(0)) return false;
    QImage decoded = decodeSixteenBitPng(&m_file);
    if (decoded.isNull()) return false;
    // In the order Qt's reader takes them: the part, its size, then the turn.
    if (clip.isValid()) decoded = decoded.copy(clip & decoded.rect());
    if (decoded.isNull()) return false;
    if (scaled.isValid() && !scaled.isEmpty() && scaled != decoded.size())
        decoded = decoded.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (t & (QImageIOHandler::TransformationMirror | QImageIOHandler::TransformationFlip))
        decoded = decoded.mirrored(t & QImageIOHandler::TransformationMirror,
                                   t & QImageIOHandler::TransformationFlip);
    if (t & QImageIOHandler::TransformationRotate90)
        decoded = decoded.transformed(QTransform().rotate(90));
    *image = std::move(decoded);
    return true;
}

bool PictureReader::read(QImage* image)
{
    QImage decoded;
    if (m_sixteenBitPng) {
        if (!readSixteenBitPng(&decoded)) return false;
    } else if (!m_reader.read(&decoded) || decoded.isNull()) {
        return false;
    }
    convertToSRgb(decoded);
    *image = std::move(decoded);
    return true;
}

} // namespace oc
