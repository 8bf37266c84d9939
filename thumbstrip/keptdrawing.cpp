// SPDX-License-Identifier: GPL-3.0-or-later
#include "keptdrawing.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace oc {

QRect KeptDrawing::fillBox(const QRect& box, const QColor& color)
{
    if (box.isEmpty()) return {};
    return add(Step{Step::Box, box, color, {}, {}, {}, {}, {}});
}

QRect KeptDrawing::drawImage(const QPoint& topLeft, const QImage& image)
{
    if (image.isNull()) return {};
    const QSize size = image.deviceIndependentSize().toSize();
    return add(Step{Step::Image, QRect(topLeft, size), {}, image, {}, {}, {}, {}});
}

QRect KeptDrawing::drawText(const QPointF& topLeft, const QString& text, const QFont& font,
                            const QColor& color)
{
    if (text.isEmpty()) return {};
    const QFontMetricsF fm(font);
    const QPointF baseline(topLeft.x(), topLeft.y() + fm.ascent());
    // The line's height and everything to its right: measuring the text
    // itself would shape it, and only its lines decide which repaints replay it.
    const QRect bounds(QPoint(int(std::floor(topLeft.x())) - 2, int(std::floor(topLeft.y())) - 2),
                       QPoint(QWIDGETSIZE_MAX, int(std::ceil(topLeft.y() + fm.height())) + 2));
    return add(Step{Step::Text, bounds, color, {}, text, font, topLeft, baseline});
}

void KeptDrawing::clear()
{
    m_steps.clear();
    m_steps.shrink_to_fit();
    m_bands.clear();
    m_bands.shrink_to_fit();
    m_bottom = 0;
}

QRect KeptDrawing::add(Step&& step)
{
    // Nothing above line 0 or past the tallest possible surface is ever seen.
    const int top = std::max(0, step.bounds.top());
    const int bottom = std::min(step.bounds.bottom(), QWIDGETSIZE_MAX - 1);
    if (bottom < top) return {};
    const auto index = std::uint32_t(m_steps.size());
    const QRect covered = step.bounds;
    m_steps.push_back(std::move(step));
    const auto last = std::size_t(bottom / kBandHeight);
    if (m_bands.size() <= last) m_bands.resize(last + 1);
    for (std::size_t band = std::size_t(top / kBandHeight); band <= last; ++band)
        m_bands[band].push_back(index);
    m_bottom = std::max(m_bottom, bottom + 1);
    return covered;
}

std::vector<std::uint32_t> KeptDrawing::candidates(const QRect& area) const
{
    std::vector<std::uint32_t> found;
    if (area.isEmpty() || m_bands.empty() || area.bottom() < 0) return found;
    const auto first = std::size_t(std::max(0, area.top()) / kBandHeight);
    const auto last = std::min(std::size_t(area.bottom() / kBandHeight), m_bands.size() - 1);
    for (std::size_t band = first; band <= last; ++band)
        for (std::uint32_t i : m_bands[band])
            if (m_steps[i].bounds.intersects(area)) found.push_back(i);
    // A step that spans two bands is listed in both; replay each once, in order.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

QList<KeptDrawing::TextAt> KeptDrawing::texts(const QRect& area) const
{
    QList<TextAt> found;
    for (std::uint32_t i : candidates(area))
        if (m_steps[i].kind == Step::Text) found.append({m_steps[i].topLeft, m_steps[i].text});
    return found;
}

int KeptDrawing::stepsIn(const QRect& area) const
{
    return int(candidates(area).size());
}

void KeptDrawing::paint(QPainter& p, const QRect& area) const
{
    for (std::uint32_t i : candidates(area)) {
        const Step& s = m_steps[i];
        switch (s.kind) {
        case Step::Box:
            p.fillRect(s.bounds, s.color);
            break;
        case Step::Image:
            p.drawImage(s.bounds.topLeft(), s.image);
            break;
        case Step::Text:
            p.setFont(s.font);
            p.setPen(s.color);
            p.drawText(s.baseline, s.text);
            break;
        }
    }
}

} // namespace oc
