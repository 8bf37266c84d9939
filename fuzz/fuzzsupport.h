// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every fuzz target shares: the application object Qt needs, made once
// before the first input, a check that ends the run with a message (and so
// counts as a crash) when what must hold does not, and a reader of the input
// in pieces.

#include <QByteArray>
#include <QSize>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sanitizer/common_interface_defs.h>

namespace ocfuzz {

/// A size a picture reader is asked for, and how the picture is fitted to it.
struct PictureAsk {
    QSize box;
    Qt::AspectRatioMode mode;
};
/// What the programs ask of a picture reader: the whole picture; the cache's
/// normal and large thumbnails; a strip row; the frame.
inline const PictureAsk kPictureAsks[] = {{QSize(), Qt::KeepAspectRatio},
                                          {QSize(128, 128), Qt::KeepAspectRatio},
                                          {QSize(256, 256), Qt::KeepAspectRatio},
                                          {QSize(80, 60), Qt::IgnoreAspectRatio},
                                          {QSize(1024, 768), Qt::KeepAspectRatio}};

/// Ends the run with what failed when ok is false.
inline void check(bool ok, const char* what, const QString& detail = QString())
{
    if (ok) return;
    // Said where the sanitizers report, which stays open when the run
    // closes the target's own output.
    const QByteArray line = QByteArray("fuzz check failed: ") + what + ' ' + detail.toUtf8();
    __sanitizer_report_error_summary(line.constData());
    std::abort();
}

/// The size the programs would ask a reader for: a picture larger than the
/// box is fitted into it; otherwise nothing is asked (an invalid size).
inline QSize fittedSize(const QSize& full, const PictureAsk& ask)
{
    if (!ask.box.isValid() || !full.isValid() ||
        (full.width() <= ask.box.width() && full.height() <= ask.box.height()))
        return QSize();
    return full.scaled(ask.box, ask.mode).boundedTo(full).expandedTo(QSize(1, 1));
}

/// A picture read at a size asked for must come at that size.
inline void checkSizeAsked(const QSize& got, const QSize& asked)
{
    check(got == asked, "a picture of another size than asked",
          QStringLiteral("%1 x %2 for %3 x %4")
              .arg(got.width())
              .arg(got.height())
              .arg(asked.width())
              .arg(asked.height()));
}

/// The input taken apart front to back: a byte, a number, a piece up to the
/// next separator byte. Past the end everything is 0 or empty.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size)
        : m_bytes(reinterpret_cast<const char*>(data), qsizetype(size))
    {
    }
    std::uint8_t byte() { return m_at < m_bytes.size() ? std::uint8_t(m_bytes[m_at++]) : 0; }
    std::int32_t int32()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | byte();
        return std::int32_t(v);
    }
    /// The bytes up to the next separator (which is skipped), or to the end.
    QByteArray piece(char separator = '\0')
    {
        const qsizetype end = m_bytes.indexOf(separator, m_at);
        const qsizetype stop = end < 0 ? m_bytes.size() : end;
        const QByteArray out = m_bytes.mid(m_at, stop - m_at);
        m_at = end < 0 ? m_bytes.size() : end + 1;
        return out;
    }
    QByteArray rest()
    {
        const QByteArray out = m_bytes.mid(m_at);
        m_at = m_bytes.size();
        return out;
    }
    bool atEnd() const { return m_at >= m_bytes.size(); }

  private:
    QByteArray m_bytes;
    qsizetype m_at = 0;
};

} // namespace ocfuzz
