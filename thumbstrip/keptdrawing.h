// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "scratchfile.h"
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <cstdint>
#include <deque>
#include <future>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace oc {

/// What a drawing surface has drawn, kept as a list of drawing steps (filled
/// boxes, pictures, texts) instead of one bitmap as large as the surface.
/// Repainting replays only the steps that reach into the part to be painted,
/// found through an index of horizontal bands, so a repaint costs the same
/// whether the surface holds ten rows or a hundred thousand. Later steps are
/// drawn over earlier ones, as they were drawn.
class KeptDrawing {
  public:
    KeptDrawing();
    ~KeptDrawing();
    KeptDrawing(const KeptDrawing&) = delete;
    KeptDrawing& operator=(const KeptDrawing&) = delete;

    // Each drawing step answers the area it covers (empty when it drew nothing).
    QRect fillBox(const QRect& box, const QColor& color);
    /// The image is kept as given and drawn at its device-independent size
    /// (unscaled at a ratio of 1) with its top-left at topLeft.
    QRect drawImage(const QPoint& topLeft, const QImage& image);
    /// Text with its top-left corner at topLeft.
    QRect drawText(const QPointF& topLeft, const QString& text, const QFont& font,
                   const QColor& color);
    void clear();

    /// Replays the steps that reach into area.
    void paint(QPainter& p, const QRect& area) const;

    struct TextAt {
        QPointF topLeft;
        QString text;
    };
    /// The texts drawn into area, in drawing order, where they were drawn.
    QList<TextAt> texts(const QRect& area) const;

    /// Pictures beyond this many bytes in memory are moved, oldest drawn
    /// first, to a private temporary file (removed from the folder as soon
    /// as it is made) and read back, as they were, when a repaint needs them.
    /// If the file cannot be made or written, they stay in memory.
    void setMemoryBudget(qint64 bytes);
    qint64 memoryBudget() const { return m_budget; }
    /// Whether the writing runs on a thread of its own, one batch at a time
    /// (until a batch is in the file its pictures are still held, and drawn
    /// from memory), or in the call that drew the picture. Aside by default
    /// on a machine of many cores: there the interface thread that draws the
    /// rows is what bounds them. On a few cores every one is busy decoding
    /// and the interface thread waits for the pictures, so it writes them in
    /// that time instead of taking a core from the decodes.
    void setWritesAside(bool aside) { m_writesAside = aside; }
    bool writesAside() const { return m_writesAside; }
    /// Bytes of kept pictures in memory: those not moved out, those on their
    /// way to the file, and those read back for the last repaints.
    qint64 bytesInMemory() const;
    /// Waits until every picture moved out is in the file (or, where the
    /// file refused them, back in memory).
    void finishWrites();
    /// Pictures that live in the temporary file.
    int spilledCount() const { return m_spilledCount; }

    int stepCount() const { return int(m_steps.size()); }
    /// How many steps reach into area (what a repaint of it replays).
    int stepsIn(const QRect& area) const;
    /// The lowest line any step reaches (exclusive), 0 when empty.
    int bottom() const { return m_bottom; }

  private:
    struct Step {
        enum Kind : std::uint8_t { Box, Image, Text } kind = Box;
        QRect bounds;
        QColor color;
        QImage image;
        QString text;
        QFont font;
        QPointF topLeft;
        QPointF baseline;
        // Where a picture moved out lies in the temporary file; -1 in memory.
        qint64 spillOffset = -1;
        QSize spillSize;
        float spillRatio = 1;
        QImage::Format spillFormat = QImage::Format_Invalid;
    };
    QRect add(Step&& step);
    std::vector<std::uint32_t> candidates(const QRect& area) const;
    void keepWithinBudget();
    /// The step's picture now lies at offset in the temporary file.
    void spilled(Step& step, qint64 offset);
    QImage readBack(std::uint32_t index) const;
    /// Takes in the batch on its way once it is written; with wait, waits
    /// for it.
    void settleWrites(bool wait);

    static constexpr int kBandHeight = 256;
    std::vector<Step> m_steps;
    std::vector<std::vector<std::uint32_t>> m_bands;
    int m_bottom = 0;

    qint64 m_budget = 32 * 1024 * 1024;
    bool m_writesAside;
    qint64 m_bytesInMemory = 0;
    std::deque<std::uint32_t> m_inMemory; // pictures held, in drawing order
    ScratchFile m_spillFile;
    bool m_spillFailed = false;
    qint64 m_spillEnd = 0;
    int m_spilledCount = 0;
    // The pictures read back most lately, so that scrolling to and fro
    // does not read them again.
    mutable std::deque<std::pair<std::uint32_t, QImage>> m_readBack;
    // The batch on its way to the file (one at a time): its pictures, held
    // until written.
    struct Writing {
        std::vector<std::uint32_t> indices;
        std::vector<QImage> images;
        qint64 bytes = 0;
        std::future<bool> written;
    };
    std::optional<Writing> m_writing;
};

} // namespace oc
