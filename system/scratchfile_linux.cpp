// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileaccess.h"
#include "scratchfile.h"
#include "systemlog.h"
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace oc {

ScratchFile::~ScratchFile()
{
    if (m_fd >= 0) ::close(m_fd);
}

bool ScratchFile::open()
{
    if (m_fd >= 0) return true;
    const QByteArray name =
        QFile::encodeName(QDir::tempPath() + QStringLiteral("/ocellan-strip-XXXXXX"));
    std::vector<char> path(name.begin(), name.end());
    path.push_back('\0');
    m_fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (m_fd < 0) {
        const int error = errno;
        qCInfo(lcSystem) << "cannot make a scratch file in" << QDir::tempPath() << ":"
                         << errorText(error) << "( errno" << error << ")";
        return false;
    }
    ::unlink(path.data());
    return true;
}

bool ScratchFile::write(qint64 offset, const void* data, std::size_t bytes)
{
    return m_fd >= 0 && ::pwrite(m_fd, data, bytes, offset) == ssize_t(bytes);
}

bool ScratchFile::read(qint64 offset, void* data, std::size_t bytes) const
{
    return m_fd >= 0 && ::pread(m_fd, data, bytes, offset) == ssize_t(bytes);
}

void ScratchFile::clear()
{
    if (m_fd >= 0 && ::ftruncate(m_fd, 0) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace oc
