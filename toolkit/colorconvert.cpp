// SPDX-License-Identifier: GPL-3.0-or-later
#include "colorconvert.h"
#include <QColorSpace>
#include <QColorTransform>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <utility>
#include <vector>

namespace oc {

namespace {

// Building a transform samples the profile's curves into tables; a folder
// of photos from one camera meets the same few profiles row after row.
// Few enough are ever met that a short list searched in order does.
QColorTransform transformToSRgb(const QColorSpace& from)
{
    static QMutex lock;
    static std::vector<std::pair<QColorSpace, QColorTransform>> kept;
    constexpr std::size_t kKept = 16;
    QMutexLocker locked(&lock);
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->first != from) continue;
        if (it != kept.begin()) std::rotate(kept.begin(), it, it + 1);
        return kept.front().second;
    }
    QColorTransform t = from.transformationToColorSpace(QColorSpace::SRgb);
    if (kept.size() == kKept) kept.pop_back();
    kept.emplace(kept.begin(), from, t);
    return t;
}

} // namespace

void convertToSRgb(QImage& image)
{
    if (image.isNull()) return;
    const QColorSpace space = image.colorSpace();
    if (!space.isValid()) return;
    static const QColorSpace sRgb(QColorSpace::SRgb);
    if (space == sRgb) return;
    const QColorTransform t = transformToSRgb(space);
    if (t.isIdentity()) {
        image.setColorSpace(sRgb);
        return;
    }
    image.applyColorTransform(t);
    image.setColorSpace(sRgb);
}

} // namespace oc
