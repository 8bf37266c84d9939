// SPDX-License-Identifier: GPL-3.0-or-later
#include "keptdrawing.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>

namespace oc {

QRect KeptDrawing::fillBox(const QRect& box, const QColor& color)
{
    if (box.isEmpty()) return {};
    Step step;
    step.kind = Step::Box;
    step.bounds = box;
    step.color = color;
    return add(std::move(step));
}

KeptDrawing::KeptDrawing() : m_writesAside(QThread::idealThreadCount() >= 8) {}

KeptDrawing::~KeptDrawing()
{
    // The writer must be done with the file before the file closes.
    finishWrites();
}

QRect KeptDrawing::drawImage(const QPoint& topLeft, const QImage& image)
{
    if (image.isNull()) return {};
    const QSize size = image.deviceIndependentSize().toSize();
    const auto index = std::uint32_t(m_steps.size());
    Step step;
    step.kind = Step::Image;
    step.bounds = QRect(topLeft, size);
    step.image = image;
    const QRect covered = add(std::move(step));
    if (m_steps.size() > index) {
        m_bytesInMemory += image.sizeInBytes();
        m_inMemory.push_back(index);
        keepWithinBudget();
    }
    return covered;
}

void KeptDrawing::setMemoryBudget(qint64 bytes)
{
    m_budget = std::max<qint64>(0, bytes);
    keepWithinBudget();
}

qint64 KeptDrawing::bytesInMemory() const
{
    qint64 total = m_bytesInMemory + (m_writing ? m_writing->bytes : 0);
    for (const auto& held : m_readBack)
        total += held.second.sizeInBytes();
    return total;
}

void KeptDrawing::keepWithinBudget()
{
    settleWrites(false);
    if (m_bytesInMemory <= m_budget || m_inMemory.empty() || m_spillFailed) return;
    // One batch on its way at a time: memory stays within the budget and one
    // batch more.
    settleWrites(true);
    if (m_spillFailed) return;
    if (!m_spillFile.open()) {
        m_spillFailed = true;
        return;
    }
    // Once over the budget, the oldest pictures go out together, down to an
    // eighth below it: one write for a few hundred rows rather than one a row.
    const qint64 target = m_budget - m_budget / 8;
    Writing batch;
    std::vector<ScratchFile::Piece> pieces;
    for (std::uint32_t index : m_inMemory) {
        if (m_bytesInMemory - batch.bytes <= target && !batch.indices.empty()) break;
        const QImage& image = m_steps[index].image;
        batch.indices.push_back(index);
        batch.images.push_back(image);
        pieces.push_back({image.constBits(), std::size_t(image.sizeInBytes())});
        batch.bytes += image.sizeInBytes();
    }
    ScratchFile* file = &m_spillFile;
    if (m_writesAside) {
        try {
            batch.written = std::async(std::launch::async, [file, offset = m_spillEnd, pieces] {
                return file->write(offset, pieces);
            });
        } catch (const std::system_error&) {
            // No thread to be had: the write happens here.
        }
    }
    if (!batch.written.valid()) {
        std::promise<bool> done;
        done.set_value(m_spillFile.write(m_spillEnd, pieces));
        batch.written = done.get_future();
    }
    for (std::uint32_t index : batch.indices) {
        const qint64 n = m_steps[index].image.sizeInBytes();
        spilled(m_steps[index], m_spillEnd);
        m_spillEnd += n;
        m_inMemory.pop_front();
    }
    m_writing = std::move(batch);
    // Written in this call: what it held goes at once.
    settleWrites(false);
}

void KeptDrawing::finishWrites()
{
    settleWrites(true);
}

void KeptDrawing::settleWrites(bool wait)
{
    if (!m_writing) return;
    if (!wait && m_writing->written.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    Writing batch = std::move(*m_writing);
    m_writing.reset();
    if (batch.written.get()) return;
    // The file refused them (a full disk): they stay in memory, as they were,
    // and no more go out.
    m_spillFailed = true;
    for (std::size_t k = 0; k < batch.indices.size(); ++k) {
        Step& step = m_steps[batch.indices[k]];
        step.image = std::move(batch.images[k]);
        step.spillOffset = -1;
        m_bytesInMemory += step.image.sizeInBytes();
        m_inMemory.push_back(batch.indices[k]);
        --m_spilledCount;
    }
}

void KeptDrawing::spilled(Step& step, qint64 offset)
{
    const QImage& image = step.image;
    step.spillOffset = offset;
    step.spillSize = image.size();
    step.spillRatio = float(image.devicePixelRatio());
    step.spillFormat = image.format();
    m_bytesInMemory -= image.sizeInBytes();
    step.image = QImage();
    ++m_spilledCount;
}

QImage KeptDrawing::readBack(std::uint32_t index) const
{
    for (auto it = m_readBack.begin(); it != m_readBack.end(); ++it)
        if (it->first == index) return it->second;
    // Not in the file yet: still held by its batch.
    if (m_writing)
        for (std::size_t k = 0; k < m_writing->indices.size(); ++k)
            if (m_writing->indices[k] == index) return m_writing->images[k];
    const Step& step = m_steps[index];
    QImage image(step.spillSize, step.spillFormat);
    if (image.isNull()) return image;
    const auto bytes = std::size_t(image.sizeInBytes());
    if (!m_spillFile.read(step.spillOffset, image.bits(), bytes)) return QImage();
    image.setDevicePixelRatio(step.spillRatio);
    // Enough for a tall screen's rows twice over.
    constexpr std::size_t kHeld = 128;
    if (m_readBack.size() >= kHeld) m_readBack.pop_front();
    m_readBack.emplace_back(index, image);
    return image;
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
    Step step;
    step.kind = Step::Text;
    step.bounds = bounds;
    step.color = color;
    step.text = text;
    step.font = font;
    step.topLeft = topLeft;
    step.baseline = baseline;
    return add(std::move(step));
}

void KeptDrawing::clear()
{
    // Nothing may land in the file once it is emptied.
    finishWrites();
    m_inMemory.clear();
    m_readBack.clear();
    m_bytesInMemory = 0;
    m_spilledCount = 0;
    m_spillEnd = 0;
    m_spillFile.clear();
    m_spillFailed = false;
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
            if (s.spillOffset < 0)
                p.drawImage(s.bounds.topLeft(), s.image);
            else
                p.drawImage(s.bounds.topLeft(), readBack(i));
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
