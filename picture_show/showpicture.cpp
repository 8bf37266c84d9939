// SPDX-License-Identifier: GPL-3.0-or-later
#include "showpicture.h"
#include "frameplayer.h"
#include "inputcodes.h"
#include "picture.h"
#include "picturepart.h"
#include "showrules.h"
#include "twips.h"
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

// Starts without a picture. paintEvent may leave the control undrawn, so it is not declared opaque
// and Qt still paints what lies behind it.
ShowPicture::ShowPicture(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAccessibleName(QStringLiteral("Picture"));
}

bool ShowPicture::setPictureFile(const QString& path, const QSize& bound)
{
    // The old picture goes first, so a file whose header cannot be read leaves the control empty
    // instead of showing the previous one.
    dropPicture();
    int frames = 0;
    const QSize size = oc::PictureFileSize(path, &frames);
    if (!size.isValid()) return false;
    m_path = path;
    m_frames = frames;
    m_ownSize = size;
    setAccessibleDescription(QFileInfo(path).fileName());
    // This size alone decides reduced(): a 4000 x 3000 picture with a bound of 1920 x 1080 becomes
    // 1440 x 1080 and counts as reduced.
    resize(bound.isValid() ? showrules::shownSize(size, bound) : size);
    return true;
}

void ShowPicture::dropPicture()
{
    m_path.clear();
    m_frames = 0;
    // Stopped but not deleted: play() uses the same player for the next moving picture.
    if (m_player) m_player->stop();
    m_ownSize = QSize();
    m_part = QImage();
    m_partRect = QRect();
    update();
}

QRect ShowPicture::visiblePart() const
{
    const QWidget* p = parentWidget();
    if (!p) return rect();
    // The parent's area in this control's coordinates: standing at x = -200 in a parent 800 wide,
    // the control can show only its columns 200 to 999.
    return rect() & QRect(mapFromParent(QPoint(0, 0)), p->size());
}

bool ShowPicture::decodeVisiblePart()
{
    if (!hasPicture()) return false;
    // Also succeeds when no part is in view; the picture is then kept without any pixels.
    if (decode()) {
        play();
        return true;
    }
    dropPicture();
    return false;
}

void ShowPicture::play()
{
    // Its first frame is decoded already and shows until the player's comes.
    if (m_frames < 2 || !isVisibleTo(parentWidget()) || size().isEmpty()) return;
    if (!m_player) {
        m_player = new oc::FramePlayer(this);
        connect(m_player, &oc::FramePlayer::frameChanged, this, qOverload<>(&QWidget::update));
    }
    // Already set to this file at this size, so a repeated call does not start it over.
    if (m_player->path() == m_path && m_player->size() == size()) return;
    m_player->play(m_path, size());
}

void ShowPicture::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The pause from hideEvent is lifted here because play() returns early when the player already
    // has this file and size.
    if (m_player) m_player->setPaused(false);
    play();
}

void ShowPicture::hideEvent(QHideEvent* e)
{
    if (m_player) m_player->setPaused(true);
    QWidget::hideEvent(e);
}

bool ShowPicture::decode()
{
    if (reduced()) {
        // A reduced decode holds the whole picture, so moving the control needs no new one.
        if (!m_part.isNull()) return true;
        // The decoder's cheapest reduction that still covers the shown size;
        // drawing scales the rest of the way.
        const oc::Picture picture = oc::LoadPicture(m_path, size());
        if (picture.isEmpty()) return false;
        m_part = picture.image();
        m_partRect = QRect(QPoint(0, 0), m_ownSize);
        update();
        return true;
    }
    const QRect want = visiblePart();
    if (want.isEmpty()) {
        // Nothing of it can be seen; nothing to decode.
        m_part = QImage();
        m_partRect = QRect();
        return true;
    }
    // Decoding again is needed only when the control has moved so that pixels outside the held
    // part come into view.
    if (!m_part.isNull() && m_partRect.contains(want)) return true;
    QImage img = oc::LoadPicturePart(m_path, want);
    if (img.isNull()) return false;
    m_part = std::move(img);
    // Sized by the image that came back, so the rectangle describes the pixels really held.
    m_partRect = QRect(want.topLeft(), m_part.size());
    update();
    return true;
}

double ShowPicture::WidthTwips() const
{
    return oc::pxToTwips(width());
}
double ShowPicture::HeightTwips() const
{
    return oc::pxToTwips(height());
}

void ShowPicture::paintEvent(QPaintEvent*)
{
    if (!hasPicture()) return;
    // Comparing the paths keeps a frame of an earlier file from being drawn for the present one.
    if (m_player && m_player->path() == m_path && !m_player->frame().isNull()) {
        QPainter p(this);
        const QImage frame = m_player->frame();
        if (frame.size() != size()) p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), frame);
        return;
    }
    // The window may have changed size since the last decode.
    if (!decode() || m_part.isNull()) return;
    QPainter p(this);
    if (reduced()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), m_part);
    } else {
        p.drawImage(m_partRect.topLeft(), m_part);
    }
}

void ShowPicture::mousePressEvent(QMouseEvent* e)
{
    e->accept();
}

void ShowPicture::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    // The position is relative to this control, not to the window, and is converted to twips.
    Q_EMIT MouseUp(oc::classicButton(e->button()), oc::classicShift(e->modifiers()),
                   float(oc::pxToTwips(e->position().x())),
                   float(oc::pxToTwips(e->position().y())));
}
