// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileaccess.h"
#include "scratchfile.h"
#include "systemlog.h"
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace oc {

// Keeps data in a temporary file that has no name: open() makes it and unlinks it at once, so m_fd
// is the only way to it and its space is freed when the descriptor closes. write() and read() take
// explicit offsets and fail until open() has succeeded. A negative m_fd means there is no file.
ScratchFile::~ScratchFile()
{
    if (m_fd >= 0) ::close(m_fd);
}

bool ScratchFile::open()
{
    if (m_fd >= 0) return true;
    const QByteArray name =
        QFile::encodeName(QDir::tempPath() + QStringLiteral("/ocellan-strip-XXXXXX"));
    // mkostemp writes the chosen name over the X's, so it needs a writable copy ending in a NUL.
    std::vector<char> path(name.begin(), name.end());
    path.push_back('\0');
    m_fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (m_fd < 0) {
        // Saved first, since the logging calls may change errno.
        const int error = errno;
        qCInfo(lcSystem) << "cannot make a scratch file in" << QDir::tempPath() << ":"
                         << errorText(error) << "( errno" << error << ")";
        return false;
    }
    ::unlink(path.data());
    return true;
}

bool ScratchFile::write(qint64 offset, const std::vector<Piece>& pieces)
{
    if (m_fd < 0) return false;
    std::vector<iovec> parts;
    parts.reserve(pieces.size());
    // Empty pieces are left out: a tail of them would make pwritev return 0, which counts as
    // failure below.
    for (const Piece& p : pieces)
        if (p.bytes > 0) parts.push_back({const_cast<void*>(p.data), p.bytes});
    std::size_t at = 0;
    while (at < parts.size()) {
        // One call takes at most IOV_MAX parts; the loop sends the rest.
        const int count = int(std::min<std::size_t>(parts.size() - at, IOV_MAX));
        const ssize_t n = ::pwritev(m_fd, parts.data() + at, count, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        offset += n;
        // A short write (a full disk, a signal) goes on where it stopped.
        auto left = std::size_t(n);
        // With parts of 10 and 20 bytes and n = 15, the first is used up and the second moves on
        // by 5, with 15 to go.
        while (left > 0) {
            iovec& part = parts[at];
            const std::size_t done = std::min(left, part.iov_len);
            part.iov_base = static_cast<char*>(part.iov_base) + done;
            part.iov_len -= done;
            left -= done;
            if (part.iov_len == 0) ++at;
        }
    }
    return true;
}

bool ScratchFile::read(qint64 offset, void* data, std::size_t bytes) const
{
    // A read that reaches past the end comes back short and counts as failure.
    return m_fd >= 0 && ::pread(m_fd, data, bytes, offset) == ssize_t(bytes);
}

void ScratchFile::clear()
{
    // If the file cannot be emptied, closing it frees the space instead, and the next open() makes
    // another.
    if (m_fd >= 0 && ::ftruncate(m_fd, 0) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace oc
