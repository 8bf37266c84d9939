// SPDX-License-Identifier: GPL-3.0-or-later
#include "imageframe.h"
#include "controls.h"
#include "twips.h"
#include <QFileInfo>
#include <QPainter>

namespace oc {

ImageFrame::ImageFrame(QWidget* parent) : QFrame(parent)
{
    setSpecialEffect(1);
    setBackColor(SysMenu);
    setAccessibleName(QStringLiteral("Picture"));
}

void ImageFrame::setPicture(const oc::Picture& p)
{
    m_picture = p;
    m_cache = QPixmap();
    update();
    // Screen readers say which file is shown.
    const QString shown = p.isEmpty()                ? QString()
                          : p.sourcePath().isEmpty() ? QStringLiteral("A pasted picture")
                                                     : QFileInfo(p.sourcePath()).fileName();
    if (shown != accessibleDescription()) setAccessibleDescription(shown);
}

void ImageFrame::setPictureSizeMode(int mode)
{
    if (mode != Clip && mode != Stretch && mode != Zoom) mode = Clip;
    if (mode == m_mode) return;
    m_mode = mode;
    m_cache = QPixmap();
    update();
}

void ImageFrame::setBackColor(OleColor c)
{
    oc::setBackColor(this, c);
}

void ImageFrame::setSpecialEffect(int effect)
{
    switch (effect) {
    case 1:
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
    case 2:
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    default:
        setFrameStyle(QFrame::NoFrame);
        break;
    }
    setLineWidth(effect ? 2 : 0);
}

double ImageFrame::WidthTwips() const
{
    return pxToTwips(width());
}
double ImageFrame::HeightTwips() const
{
    return pxToTwips(height());
}

QRect ImageFrame::pictureRect() const
{
    if (m_picture.isEmpty()) return QRect();
    const QRect area = contentsRect();
    const QSize own = m_picture.pixelSize();
    switch (m_mode) {
    case Stretch:
        return area;
    case Zoom: {
        const QSize s = own.scaled(area.size(), Qt::KeepAspectRatio);
        return QRect(area.x() + (area.width() - s.width()) / 2,
                     area.y() + (area.height() - s.height()) / 2, s.width(), s.height());
    }
    default:
        return QRect(area.x() + (area.width() - own.width()) / 2,
                     area.y() + (area.height() - own.height()) / 2, own.width(), own.height());
    }
}

void ImageFrame::resizeEvent(QResizeEvent* e)
{
    m_cache = QPixmap();
    QFrame::resizeEvent(e);
}

void ImageFrame::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    if (m_picture.isEmpty()) return;
    const QRect r = pictureRect();
    // Scale once per picture, mode and size; repaints draw the cached pixmap.
    const qreal dpr = devicePixelRatioF();
    const QSize target = (QSizeF(r.size()) * dpr).toSize();
    if (m_cache.isNull() || m_cacheFor != target) {
        const QImage img = m_picture.image();
        QImage scaled = img.size() == target
                            ? img
                            : img.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_cache = QPixmap::fromImage(scaled);
        m_cache.setDevicePixelRatio(dpr);
        m_cacheFor = target;
    }
    QPainter p(this);
    p.setClipRect(contentsRect());
    p.drawPixmap(r.topLeft(), m_cache);
}

} // namespace oc
