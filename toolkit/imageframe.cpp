// SPDX-License-Identifier: GPL-3.0-or-later
#include "imageframe.h"
#include "controls.h"
#include "frameplayer.h"
#include "twips.h"
#include <QFileInfo>
#include <QPainter>

namespace oc {

// Draws one picture, still or moving, inside a frame. What changes the picture, its mode or the
// widget's size drops the scaled copy in m_cache and, for a picture of several frames, queues
// play(), which starts m_player at the size now drawn. paintEvent() takes the player's current
// frame when there is one, and otherwise the still image through m_cache. pictureRect() places
// both and, through drawnSize(), sets the size the frames are decoded at.
ImageFrame::ImageFrame(QWidget* parent) : QFrame(parent)
{
    setSpecialEffect(1);
    setBackColor(SysMenu);
    setAccessibleName(QStringLiteral("Picture"));
}

void ImageFrame::setPicture(const oc::Picture& p)
{
    m_picture = p;
    // paintEvent() compares only sizes, so a new picture drawn as large as the last would show the
    // old pixels if the cache stayed.
    m_cache = QPixmap();
    if (m_player) m_player->stop();
    if (p.frameCount() > 1) playLater();
    update();
    // Screen readers say which file is shown.
    const QString shown = p.isEmpty()                ? QString()
                          : p.sourcePath().isEmpty() ? QStringLiteral("A pasted picture")
                                                     : QFileInfo(p.sourcePath()).fileName();
    if (shown != accessibleDescription()) setAccessibleDescription(shown);
}

void ImageFrame::setPictureSizeMode(int mode)
{
    // The numbers have a gap: 2, like any other unknown value, becomes Clip.
    if (mode != Clip && mode != Stretch && mode != Zoom) mode = Clip;
    if (mode == m_mode) return;
    m_mode = mode;
    m_cache = QPixmap();
    if (m_picture.frameCount() > 1) playLater();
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
    // The line width is taken off contentsRect(), so a raised or sunken frame leaves the picture 4
    // pixels less in width and in height.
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
        // Zoom enlarges as well as reduces: a 400x200 picture in a 300x300 area becomes 300x150,
        // 75 pixels below the area's top.
        const QSize s = own.scaled(area.size(), Qt::KeepAspectRatio);
        return QRect(area.x() + (area.width() - s.width()) / 2,
                     area.y() + (area.height() - s.height()) / 2, s.width(), s.height());
    }
    default:
        // A picture larger than the area gets a negative offset: 500 pixels wide in 300, it starts
        // 100 to the left, and the clip in paintEvent() cuts both sides evenly.
        return QRect(area.x() + (area.width() - own.width()) / 2,
                     area.y() + (area.height() - own.height()) / 2, own.width(), own.height());
    }
}

void ImageFrame::resizeEvent(QResizeEvent* e)
{
    m_cache = QPixmap();
    if (m_picture.frameCount() > 1) playLater();
    QFrame::resizeEvent(e);
}

void ImageFrame::showEvent(QShowEvent* e)
{
    QFrame::showEvent(e);
    // play() leaves a player alone whose file and size still match, so the pause set by
    // hideEvent() has to be lifted here.
    if (m_player) m_player->setPaused(false);
    if (m_picture.frameCount() > 1) playLater();
}

void ImageFrame::hideEvent(QHideEvent* e)
{
    // Nobody sees it: no frame is decoded or drawn until it shows again.
    if (m_player) m_player->setPaused(true);
    QFrame::hideEvent(e);
}

QSize ImageFrame::drawnSize() const
{
    // In device pixels: 300x150 at a ratio of 1.5 gives 450x225.
    return (QSizeF(pictureRect().size()) * devicePixelRatioF()).toSize();
}

void ImageFrame::playLater()
{
    // The fit rule sets the mode right after the picture: the frames are
    // made for the size the picture is finally drawn at.
    if (m_playQueued) return;
    m_playQueued = true;
    QMetaObject::invokeMethod(this, &ImageFrame::play, Qt::QueuedConnection);
}

void ImageFrame::play()
{
    // Cleared before the early returns, or a call made while hidden would block every later
    // request. showEvent() asks again.
    m_playQueued = false;
    if (m_picture.frameCount() < 2 || !isVisible()) return;
    const QSize target = drawnSize();
    if (target.isEmpty()) return;
    if (!m_player) {
        // Made for the first moving picture that is played, and deleted with this widget as its
        // child.
        m_player = new FramePlayer(this);
        connect(m_player, &FramePlayer::frameChanged, this, qOverload<>(&QWidget::update));
    }
    // The same file at the same size plays on, as after hiding and showing; starting it again
    // would go back to the first frame.
    if (m_player->path() == m_picture.sourcePath() && m_player->size() == target) return;
    m_player->play(m_picture.sourcePath(), target);
}

void ImageFrame::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    if (m_picture.isEmpty()) return;
    const QRect r = pictureRect();
    if (m_player && m_picture.frameCount() > 1 && m_player->path() == m_picture.sourcePath()) {
        // Made at the drawn size; while a moment's frame is of another size
        // (a resize between two frames), it is scaled.
        const QImage frame = m_player->frame();
        // Until the first frame is decoded, the still image below is drawn in its place.
        if (!frame.isNull()) {
            QPainter p(this);
            p.setClipRect(contentsRect());
            if (frame.size() != drawnSize()) p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(r, frame);
            return;
        }
    }
    // Scale once per picture, mode and size; repaints draw the cached pixmap.
    const qreal dpr = devicePixelRatioF();
    const QSize target = (QSizeF(r.size()) * dpr).toSize();
    if (m_cache.isNull() || m_cacheFor != target) {
        const QImage img = m_picture.image();
        // The image may hold fewer pixels than pixelSize() says, since LoadPicture() can decode to
        // a reduced size, so even Clip may have to scale.
        QImage scaled = img.size() == target
                            ? img
                            : img.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_cache = QPixmap::fromImage(scaled);
        // With the ratio set, a pixmap of 450x225 covers 300x150 widget pixels at 1.5.
        m_cache.setDevicePixelRatio(dpr);
        m_cacheFor = target;
    }
    QPainter p(this);
    p.setClipRect(contentsRect());
    p.drawPixmap(r.topLeft(), m_cache);
}

} // namespace oc
