// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <cstdint>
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

    int stepCount() const { return int(m_steps.size()); }
    /// How many steps reach into area (what a repaint of it replays).
    int stepsIn(const QRect& area) const;
    /// The lowest line any step reaches (exclusive), 0 when empty.
    int bottom() const { return m_bottom; }

  private:
    struct Step {
        enum Kind : std::uint8_t { Box, Image, Text } kind;
        QRect bounds;
        QColor color;
        QImage image;
        QString text;
        QFont font;
        QPointF topLeft;
        QPointF baseline;
    };
    QRect add(Step&& step);
    std::vector<std::uint32_t> candidates(const QRect& area) const;

    static constexpr int kBandHeight = 256;
    std::vector<Step> m_steps;
    std::vector<std::vector<std::uint32_t>> m_bands;
    int m_bottom = 0;
};

} // namespace oc
