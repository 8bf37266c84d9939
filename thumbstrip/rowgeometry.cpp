// SPDX-License-Identifier: GPL-3.0-or-later
#include "rowgeometry.h"
#include <cmath>

namespace oc {

QRectF RowGeometry::thumbRect(std::int64_t n) const
{
    return QRectF(0, double(rowTop(n)) + thumbBorder / 2.0, thumbWidth, thumbHeight);
}

QPointF RowGeometry::textPos(std::int64_t n, int column) const
{
    static constexpr int kOffsets[] = {10, 130, 245};
    const int offset = kOffsets[column < 0 ? 0 : column > 2 ? 2 : column];
    // With the default sizes, row 2's texts start at y = 95 and at x = 90, 210 and 325.
    return QPointF(double(thumbWidth) + offset, double(rowTop(n)) + thumbHeight / 2.0 - 5);
}

std::int64_t RowGeometry::hitTest(double y, std::int64_t r, std::int64_t upperBound)
{
    // A zero height would divide by zero, and NaN or infinity has no integer to convert to.
    if (r <= 0 || !std::isfinite(y)) return -1;
    // The first i with (i - 1) * R <= y < i * R, found without the scan.
    std::int64_t i = std::int64_t(std::floor(y / double(r))) + 1;
    // The division rounds, so i may be one off at a row's edge; one step corrects it. With r = 70,
    // y = 70 gives row 2 and y = -1 gives row 0.
    if (double((i - 1) * r) > y)
        --i;
    else if (y >= double(i * r))
        ++i;
    return i >= 0 && i <= upperBound ? i : -1;
}

bool RowGeometry::isBitmapPath(const QString& path)
{
    return path.right(3).toUpper() == QLatin1String("BMP");
}

} // namespace oc
