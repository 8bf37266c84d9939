// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturereader.h"
#include "fileaccess.h"

namespace oc {

PictureReader::PictureReader(const QString& path)
{
    if (!openRegularFile(m_file, path)) return;
    m_reader.setDevice(&m_file);
    if (path.endsWith(QLatin1String(".dib"), Qt::CaseInsensitive)) m_reader.setFormat("bmp");
    m_reader.setAutoTransform(false);
    m_canRead = m_reader.canRead();
    if (m_canRead) return;
    // The name may lie about the format: let the reader look at the content.
    m_file.seek(0);
    m_reader.setDevice(&m_file);
    m_reader.setDecideFormatFromContent(true);
    m_reader.setAutoTransform(false);
    m_canRead = m_reader.canRead();
}

} // namespace oc
