// SPDX-License-Identifier: GPL-3.0-or-later
#include "showpicture.h"
#include "inputcodes.h"
#include "picture.h"
#include "picturepart.h"
#include "showrules.h"
#include "twips.h"
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

ShowPicture::ShowPicture(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAccessibleName(QStringLiteral("Picture"));
}

bool ShowPicture::setPictureFile(const QString& path, const QSize& bound)
{
    dropPicture();
    const QSize size = oc::PictureFileSize(path);
    if (!size.isValid()) return false;
    m_path = path;
    m_ownSize = size;
    setAccessibleDescription(QFileInfo(path).fileName());
    resize(bound.isValid() ? showrules::shownSize(size, bound) : size);
    return true;
}

void ShowPicture::dropPicture()
{
    m_path.clear();
    m_ownSize = QSize();
    m_part = QImage();
    m_partRect = QRect();
    update();
}

QRect ShowPicture::visiblePart() const
{
    const QWidget* p = parentWidget();
    if (!p) return rect();
    return rect() & QRect(mapFromParent(QPoint(0, 0)), p->size());
}

bool ShowPicture::decodeVisiblePart()
{
    if (!hasPicture()) return false;
    if (decode()) return true;
    dropPicture();
    return false;
}

bool ShowPicture::decode()
{
    if (reduced()) {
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
    if (!m_part.isNull() && m_partRect.contains(want)) return true;
    QImage img = oc::LoadPicturePart(m_path, want);
    if (img.isNull()) return false;
    m_part = std::move(img);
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
    Q_EMIT MouseUp(oc::classicButton(e->button()), oc::classicShift(e->modifiers()),
                   float(oc::pxToTwips(e->position().x())),
                   float(oc::pxToTwips(e->position().y())));
}
