// SPDX-License-Identifier: GPL-3.0-or-later
#include "reducedplanes.h"
#include <algorithm>
#include <vector>

namespace heifplanes {

// Shrinks 8-bit planes to a small RGB32 picture by averaging blocks of samples, with the three
// planes taken as red, green and blue, or the first alone as grey when another is missing. Columns
// are assigned to their targets once; each output row then sums its source rows and divides. Empty
// sizes, a missing first plane or a stride below the width give a null image.
QImage reduced(const Planes& p, QSize atLeast)
{
    if (p.width <= 0 || p.height <= 0 || atLeast.isEmpty() || !p.plane[0]) return {};
    const bool grey = !p.plane[1] || !p.plane[2];
    const int planes = grey ? 1 : 3;
    for (int c = 0; c < planes; ++c)
        if (p.stride[c] < p.width) return {};
    // Reduced columns and rows of block samples each, give or take one, laid
    // out evenly over the whole picture as a smooth scaling lays them.
    const int block = std::max(1, std::min(p.width / atLeast.width(), p.height / atLeast.height()));
    // For 4000 x 3000 and at least 900 x 700, block is min(4, 4) = 4 and the result 1000 x 750.
    const int w = p.width / block, h = p.height / block;
    QImage out(w, h, QImage::Format_RGB32);
    if (out.isNull()) return {};
    // Rounds up to match the rounding down used for columns: 10 rows into 3 start at 0, 4 and 7.
    const auto firstOf = [](qint64 reduced, qint64 whole, qint64 parts) {
        return int((reduced * whole + parts - 1) / parts);
    };

    // Which reduced column each sample column adds to, and how many do.
    std::vector<int> to(static_cast<std::size_t>(p.width)), count(static_cast<std::size_t>(w));
    // As w is at most the width, each count ends at 1 or more and the division below is never by
    // zero.
    for (int x = 0; x < p.width; ++x) {
        to[std::size_t(x)] = int(qint64(x) * w / p.width);
        ++count[std::size_t(to[std::size_t(x)])];
    }
    std::vector<std::uint64_t> sums(std::size_t(w) * 3);
    for (int row = 0; row < h; ++row) {
        const int y0 = firstOf(row, p.height, h), y1 = firstOf(row + 1, p.height, h);
        std::fill(sums.begin(), sums.end(), 0u);
        for (int c = 0; c < planes; ++c) {
            std::uint64_t* sum = sums.data() + std::size_t(c) * std::size_t(w);
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* line = p.plane[c] + std::ptrdiff_t(y) * p.stride[c];
                for (int x = 0; x < p.width; ++x)
                    sum[to[std::size_t(x)]] += line[x];
            }
        }
        auto* px = reinterpret_cast<QRgb*>(out.scanLine(row));
        const auto rows = std::uint64_t(y1 - y0);
        for (int x = 0; x < w; ++x) {
            // Adding n / 2 before dividing rounds to nearest: a sum of 11 over 4 gives 3.
            const std::uint64_t n = std::uint64_t(count[std::size_t(x)]) * rows;
            const auto mean = [&](int c) {
                return int((sums[std::size_t(c) * std::size_t(w) + std::size_t(x)] + n / 2) / n);
            };
            const int r = mean(0);
            px[x] = grey ? qRgb(r, r, r) : qRgb(r, mean(1), mean(2));
        }
    }
    return out;
}

} // namespace heifplanes
