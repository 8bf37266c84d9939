// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file of the program's own for data that does not fit in memory: made in
// the temporary folder and removed from it at once, so nobody else can open
// it and it is gone with the program however the program ends.

#include <QtGlobal>
#include <cstddef>
#include <vector>

namespace oc {

class ScratchFile {
  public:
    ScratchFile() = default;
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    /// Makes the file; false when the system refuses one.
    bool open();
    /// Reads bytes at offset; false unless every byte came.
    bool read(qint64 offset, void* data, std::size_t bytes) const;
    struct Piece {
        const void* data;
        std::size_t bytes;
    };
    /// Writes the pieces one after the other from offset, straight from where
    /// they lie, without first copying them together; false unless every
    /// byte went.
    bool write(qint64 offset, const std::vector<Piece>& pieces);
    /// Empties the file; where the system refuses, the file is closed instead.
    void clear();

  private:
    int m_fd = -1;
};

} // namespace oc
