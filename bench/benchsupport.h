// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every benchmark measures with: the median of its runs and a photo-like
// test picture.

#include <QImage>
#include <QRandomGenerator>
#include <algorithm>
#include <vector>

namespace bench {

/// The middle run (0 for none): one slow run, from another job on the
/// machine, moves it no further than one place.
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

/// Smooth gradients with fine noise, as a photo has: a codec cannot squeeze
/// it as well as flat colour.
inline QImage photoImage(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    auto* rng = QRandomGenerator::global();
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int n = int(rng->bounded(24));
            line[x] =
                qRgb((x * 255 / w + n) & 255, (y * 255 / h + n) & 255, ((x + y) / 16 + n) & 255);
        }
    }
    return img;
}

} // namespace bench
