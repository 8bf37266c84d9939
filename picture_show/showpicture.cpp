// SPDX-License-Identifier: GPL-3.0-or-later
#include "showpicture.h"
#include "inputcodes.h"
#include "picturepart.h"
#include "showrules.h"
#include "twips.h"
#include <QMouseEvent>
#include <QPainter>

ShowPicture::ShowPicture(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

bool ShowPicture::setPictureFile(const QString& path)
{
    dropPicture();
    const QSize size = oc::PictureFileSize(path);
    if (!size.isValid()) return false;
    m_path = path;
    resize(size);
    return true;
}

void ShowPicture::dropPicture()
{
    m_path.clear();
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
    const QRect want = visiblePart();
    if (want.isEmpty()) {
        // Nothing of it can be seen; nothing to decode.
        m_part = QImage();
        m_partRect = QRect();
        return true;
    }
    if (!m_part.isNull() && m_partRect.contains(want)) return true;
    QImage img = oc::LoadPicturePart(m_path, want);
    if (img.isNull()) {
        dropPicture();
        return false;
    }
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
    if (m_part.isNull() || !m_partRect.contains(visiblePart())) {
        const QImage img = oc::LoadPicturePart(m_path, visiblePart());
        if (img.isNull()) return;
        m_part = img;
        m_partRect = QRect(visiblePart().topLeft(), m_part.size());
    }
    QPainter p(this);
    p.drawImage(m_partRect.topLeft(), m_part);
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
