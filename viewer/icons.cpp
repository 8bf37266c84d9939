// SPDX-License-Identifier: GPL-3.0-or-later
#include "icons.h"
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <iterator>

namespace {

// A new pixmap's contents are undefined, so it must be cleared before a shape that leaves its
// corners bare is painted on it.
QPixmap canvas(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    return pm;
}

/// An icon painted when a size of it is first asked for, not when it is
/// made: the hidden windows load at start-up with their icons, and painting
/// the help window's question mark alone loads a bold font.
class PaintedIcon : public QIconEngine {
  public:
    explicit PaintedIcon(void (*paint)(QPainter&, int)) : m_paint(paint) {}

    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        p->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    // Window and title icons are only ever drawn as they are, in every mode.
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // The painted size that serves size: the smallest that covers it,
        // else the largest, shrunk to fit as any icon's pixmaps are.
        int side = kSizes[std::size(kSizes) - 1];
        // For 20 by 20 this picks 32, which is then shrunk to 20; for 64 by 64 nothing covers it
        // and the 48 is returned unenlarged.
        for (int s : kSizes)
            if (s >= size.width() && s >= size.height()) {
                side = s;
                break;
            }
        QPixmap pm = painted(side);
        if (size.width() < side || size.height() < side)
            pm = pm.scaled(QSize(side, side).scaled(size, Qt::KeepAspectRatio),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return pm;
    }

    // Must agree with what pixmap returns: 20 by 30 gives 20 by 20, and 100 by 100 gives 48 by 48.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int largest = kSizes[std::size(kSizes) - 1];
        return QSize(largest, largest)
            .scaled(size, Qt::KeepAspectRatio)
            .boundedTo(QSize(largest, largest));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int s : kSizes)
            sizes.append(QSize(s, s));
        return sizes;
    }

    // The copy takes over the pixmaps already painted, so it need not paint those sizes again.
    QIconEngine* clone() const override
    {
        auto* copy = new PaintedIcon(m_paint);
        copy->m_done = m_done;
        return copy;
    }

    QString key() const override { return QStringLiteral("PaintedIcon"); }

  private:
    // Keep these ascending: the search takes the first that covers the request as the smallest,
    // and the last entry as the largest.
    static constexpr int kSizes[] = {16, 32, 48};

    // Paints each side once and keeps it. Comparing widths is enough because every canvas is
    // square.
    QPixmap painted(int side)
    {
        for (const QPixmap& pm : m_done)
            if (pm.width() == side) return pm;
        QPixmap pm = canvas(side);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        m_paint(p, side);
        // Painting has to be finished before the pixmap is copied into the list.
        p.end();
        m_done.append(pm);
        return pm;
    }

    void (*m_paint)(QPainter&, int);
    QList<QPixmap> m_done;
};

// The QIcon takes ownership of the engine and deletes it.
QIcon painted(void (*paint)(QPainter&, int))
{
    return QIcon(new PaintedIcon(paint));
}

} // namespace

// Coordinates are fractions of the side s, so the drawing is alike at every size. The outline is 1
// pixel wide at 16 and 3 at 48.
void paintOcellanIcon(QPainter& p, int s)
{
    // An eye: the viewer.
    QPainterPath eye;
    eye.moveTo(s * 0.05, s * 0.5);
    // The curve only goes halfway to its control point: the upper lid peaks at 0.275 of the side,
    // or 8.8 pixels at 32.
    eye.quadTo(s * 0.5, s * 0.05, s * 0.95, s * 0.5);
    eye.quadTo(s * 0.5, s * 0.95, s * 0.05, s * 0.5);
    p.setPen(QPen(QColor(0, 0, 128), std::max(1.0, s / 16.0)));
    p.setBrush(Qt::white);
    p.drawPath(eye);
    p.setBrush(QColor(0, 128, 128));
    p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.2, s * 0.2);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.08, s * 0.08);
}

QIcon ocellanIcon()
{
    return painted(paintOcellanIcon);
}

QIcon mediaIcon()
{
    return painted([](QPainter& p, int s) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(128, 0, 0));
        p.drawRoundedRect(QRectF(s * 0.05, s * 0.15, s * 0.9, s * 0.7), s * 0.1, s * 0.1);
        p.setBrush(Qt::yellow);
        QPolygonF play;
        play << QPointF(s * 0.38, s * 0.3) << QPointF(s * 0.7, s * 0.5)
             << QPointF(s * 0.38, s * 0.7);
        p.drawPolygon(play);
    });
}

QIcon helpIcon()
{
    return painted([](QPainter& p, int s) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 160));
        p.drawEllipse(QRectF(s * 0.05, s * 0.05, s * 0.9, s * 0.9));
        p.setPen(Qt::white);
        QFont f;
        f.setBold(true);
        // Set in pixels, not points, so the mark follows the canvas whatever the screen's
        // resolution: 11 at 16, 33 at 48.
        f.setPixelSize(int(s * 0.7));
        p.setFont(f);
        p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, "?");
    });
}

QIcon renamerIcon()
{
    return painted([](QPainter& p, int s) {
        p.setPen(QPen(Qt::black, std::max(1.0, s / 16.0)));
        p.setBrush(QColor(255, 255, 192));
        p.drawRect(QRectF(s * 0.2, s * 0.08, s * 0.6, s * 0.84));
        p.setPen(QPen(QColor(0, 0, 160), std::max(1.0, s / 12.0)));
        // Three lines of text on the sheet, at 0.3, 0.5 and 0.7 of its canvas height.
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(s * 0.3, s * (0.3 + 0.2 * i)),
                       QPointF(s * 0.7, s * (0.3 + 0.2 * i)));
    });
}
