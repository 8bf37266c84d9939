// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturereader.h"
#include "colorconvert.h"
#include "fileaccess.h"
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
    if (m_canRead) return;
    // The name may lie about the format: let the reader look at the content.
    m_file.seek(0);
    m_reader.setDevice(&m_file);
    m_reader.setDecideFormatFromContent(true);
    m_reader.setAutoTransform(true);
    m_canRead = m_reader.canRead();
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

bool PictureReader::read(QImage* image)
{
    QImage decoded;
    if (!m_reader.read(&decoded) || decoded.isNull()) return false;
    convertToSRgb(decoded);
    *image = std::move(decoded);
    return true;
}

} // namespace oc
