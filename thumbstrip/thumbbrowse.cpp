// SPDX-License-Identifier: GPL-3.0-or-later
#include "thumbbrowse.h"
#include "bmpheader.h"
#include "decodeahead.h"
#include "events.h"
#include "filedrag.h"
#include "formats.h"
#include "picture.h"
#include "rowgeometry.h"
#include "thumbaccessible.h"
#include "thumbcache.h"
#include "thumbnaillocation.h"
#include "thumbpane.h"
#include "twips.h"
#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace oc {

namespace {

constexpr int kPaneLeft = 3;             // 45 twips
const int kScrollWidth = twipsToPx(270); // 18 pixels
// 2000 twips is 133 1/3 pixels: 134 keeps the control from ever being smaller.
constexpr int kMinimumPx = (2000 + TwipsPerPixel - 1) / TwipsPerPixel;
constexpr int kDefaultSmallChange = 90;

std::int32_t saturate(std::int64_t v)
{
    return std::int32_t(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

std::int32_t asStored(OleColor c)
{
    return std::int32_t(c);
}

// The persisted properties, in the order both directions use.
struct Persisted {
    const char* key;
    std::int32_t defaultValue;
};
constexpr Persisted kPersisted[] = {
    {"BackColor", std::int32_t(SysButtonFace)},
    {"ThumbWidth", 80},
    {"ThumbHeight", 60},
    {"ThumbBorder", 10},
    {"ColorLight", 0xFFFFFF},
    {"ColorDark", 0xE0E0E0},
};

} // namespace

ThumbBrowse::ThumbBrowse(QWidget* parent)
    : QWidget(parent), picThumbPane(new ThumbPane(this)),
      VScroll(new QScrollBar(Qt::Vertical, this)), m_entries(std::make_shared<EntryList>(1))
{
    picThumbPane->setObjectName("picThumbPane");
    VScroll->setObjectName("VScroll");
    ThumbBrowseAccessible::install();
    setAccessibleName(QStringLiteral("Thumbnails"));
    setTabOrder(picThumbPane, VScroll);
    // The scroll bar lies over the pane's last three pixels.
    VScroll->raise();
    VScroll->setMinimum(0);
    VScroll->setMaximum(1);
    VScroll->hide();
    setMinimumSize(kMinimumPx, kMinimumPx);
    m_ahead = new DecodeAhead(this);
    m_scrollRedraw.setSingleShot(true);
    m_scrollRedraw.setInterval(100);
    connect(&m_scrollRedraw, &QTimer::timeout, VScroll,
            [this] { VScroll->setUpdatesEnabled(true); });
    resize(twipsSize(6480, 2610));
    connectEvents();
}

void ThumbBrowse::connectEvents()
{
    connect(picThumbPane, &ThumbPane::Click, this, &ThumbBrowse::Click);
    connect(picThumbPane, &ThumbPane::Change, this, &ThumbBrowse::Change);
    connect(picThumbPane, &ThumbPane::DblClick, this, &ThumbBrowse::DblClick);
    connect(picThumbPane, &ThumbPane::KeyDown, this, &ThumbBrowse::KeyDown);
    connect(picThumbPane, &ThumbPane::KeyPress, this, &ThumbBrowse::KeyPress);
    connect(picThumbPane, &ThumbPane::KeyUp, this, &ThumbBrowse::KeyUp);
    connect(picThumbPane, &ThumbPane::MouseDown, this, &ThumbBrowse::MouseDown);
    connect(picThumbPane, &ThumbPane::MouseMove, this, &ThumbBrowse::MouseMove);
    connect(picThumbPane, &ThumbPane::MouseUp, this, &ThumbBrowse::picThumbPaneMouseUp);
    connect(VScroll, &QScrollBar::valueChanged, this, &ThumbBrowse::VScrollChange);
    picThumbPane->installEventFilter(this);
}

// ---- members ---------------------------------------------------------------

void ThumbBrowse::AddThumb(const QString& psPath, const QString& psCaption,
                           const std::int32_t& plSize, const double& pdDate)
{
    EntryList& list = *m_entries;
    const auto n = std::int64_t(list.size());
    ThumbEntry* e = nullptr;
    try {
        list.emplace_back();
        e = &list.back();
    } catch (const std::bad_alloc&) {
        // The row is still drawn; only its entry is missing.
    }
    if (e) {
        e->ThumbPath = psPath;
        e->ThumbCaption = psCaption;
        e->ThumbSize = plSize;
        e->ThumbDate = pdDate;
        if (RowGeometry::isBitmapPath(psPath)) {
            const BmpHeader bmp = BmpHeader::read(psPath);
            e->Height = bmp.Height;
            e->Width = bmp.Width;
            e->Planes = bmp.Planes;
            e->Colors = bmp.Colors;
        }
    }

    const RowGeometry g{m_ThumbWidth, m_ThumbHeight, m_ThumbBorder};
    const std::int64_t top = g.rowTop(n);
    const OleColor color = RowGeometry::nextRowColor(m_LastRowColor, m_ColorLight, m_ColorDark);
    m_LastRowColor = color;
    // Filled boxes are solid whatever a line style would say, so the pane
    // needs no draw style of its own.
    m_RunningHeight = saturate(std::int64_t(m_RunningHeight) + g.rowHeight());
    picThumbPane->resize(picThumbPane->width(), std::clamp(m_RunningHeight, 0, QWIDGETSIZE_MAX));
    picThumbPane->FillBox(0, double(top), picThumbPane->width(), double(top + g.rowHeight()),
                          color);

    const QSize device = thumbDeviceSize();
    if (!device.isEmpty()) {
        // Made ahead, the picture may still be on its way, and waiting for
        // it yields. A Cls during those yields ends the row there: it would
        // have cleared the whole row had the row been drawn before them.
        QImage picture;
        const std::uint64_t cleared = m_clsCount;
        QPointer<ThumbBrowse> alive(this);
        const DecodeAhead::Taken taken = m_ahead->take(psPath, &picture);
        if (!alive || m_clsCount != cleared) return;
        if (taken != DecodeAhead::Taken::Done) {
            const ThumbCache cache(thumbnailFolder(), ThumbCache::programFolderName());
            picture = rowImage(psPath, device, picThumbPane->devicePixelRatioF(), &cache);
        }
        if (!picture.isNull()) picThumbPane->PaintPicture(Picture(picture), g.thumbRect(n));
    }

    const QPointF caption = g.textPos(n, 0);
    picThumbPane->setCurrentX(caption.x());
    picThumbPane->setCurrentY(caption.y());
    picThumbPane->Print(psCaption);
    picThumbPane->setCurrentX(g.textPos(n, 1).x());
    picThumbPane->setCurrentY(caption.y());
    picThumbPane->Print(FormatBytes(plSize));
    picThumbPane->setCurrentX(g.textPos(n, 2).x());
    picThumbPane->setCurrentY(caption.y());
    picThumbPane->Print(GeneralDate(pdDate));

    if (picThumbPane->height() > height()) {
        // Redrawing the bar after every row cost more than the rest of the
        // row: its values are always right, its look catches up a few times
        // a second and once more when the rows stop coming.
        if (!m_scrollRedraw.isActive()) {
            VScroll->setUpdatesEnabled(false);
            m_scrollRedraw.start();
        }
        // A plain int: the range holds every row a pane can have.
        VScroll->setMaximum(saturate(std::int64_t(m_RunningHeight) - height()));
        VScroll->show();
    } else {
        VScroll->hide();
    }
    DoEvents();
}

QSize ThumbBrowse::thumbDeviceSize() const
{
    if (m_ThumbWidth <= 0 || m_ThumbHeight <= 0) return {};
    const qreal dpr = picThumbPane->devicePixelRatioF();
    return QSize(int(std::lround(m_ThumbWidth * dpr)), int(std::lround(m_ThumbHeight * dpr)));
}

void ThumbBrowse::expectThumbs(const QStringList& psPaths)
{
    const QSize device = thumbDeviceSize();
    if (device.isEmpty()) {
        m_ahead->cancel();
        return;
    }
    const qreal dpr = picThumbPane->devicePixelRatioF();
    auto cache =
        std::make_shared<const ThumbCache>(thumbnailFolder(), ThumbCache::programFolderName());
    m_ahead->start(psPaths, [cache, device, dpr](const QString& path) {
        return rowImage(path, device, dpr, cache.get());
    });
}

void ThumbBrowse::endThumbs()
{
    m_ahead->cancel();
    // Screen readers hear of the filled strip once, not row by row.
    announceRows();
}

void ThumbBrowse::announceRows()
{
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(this);
    const int rows = strip ? strip->childCount() : 0;
    if (rows == 0) {
        QAccessibleEvent e(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&e);
        return;
    }
    // The filled strip as one arrival, its last row's: the desktop's bridge
    // turns a reorder into a signal for every row (one that its clients
    // reject, at that), and a screen reader asks for the rows it reads.
    QAccessibleEvent e(strip->child(rows - 1), QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&e);
}

QRect ThumbBrowse::rowRect(int index) const
{
    const RowGeometry g{m_ThumbWidth, m_ThumbHeight, m_ThumbBorder};
    const QPoint pane = picThumbPane->pos();
    return QRect(pane.x(), pane.y() + int(g.rowTop(index)), picThumbPane->width(),
                 int(g.rowHeight()));
}

int ThumbBrowse::rowAt(int y) const
{
    const std::int64_t r = std::int64_t(m_ThumbHeight) + m_ThumbBorder;
    return int(RowGeometry::hitTest(y - picThumbPane->y(), r, upperBound()));
}

void ThumbBrowse::clickRow(int index)
{
    if (index < 1 || index > upperBound()) return;
    const std::shared_ptr<EntryList> list = m_entries;
    ThumbClickArgs click{std::int32_t(index), (*list)[std::size_t(index)]};
    Q_EMIT ThumbClick(&click);
}

void ThumbBrowse::setDecodeThreads(int threads)
{
    m_ahead->setThreadCount(threads);
}

std::int32_t ThumbBrowse::hDC()
{
    return std::int32_t(winId());
}

std::int32_t ThumbBrowse::hWnd()
{
    return std::int32_t(winId());
}

void ThumbBrowse::Refresh()
{
    repaint();
}

void ThumbBrowse::setThumbWidth(std::int32_t New_ThumbWidth)
{
    m_ThumbWidth = New_ThumbWidth;
    Q_EMIT propertyChanged(QStringLiteral("ThumbWidth"));
}

void ThumbBrowse::setThumbHeight(std::int32_t New_ThumbHeight)
{
    m_ThumbHeight = New_ThumbHeight;
    Q_EMIT propertyChanged(QStringLiteral("ThumbHeight"));
}

void ThumbBrowse::setThumbBorder(std::int32_t New_ThumbBorder)
{
    m_ThumbBorder = New_ThumbBorder;
    Q_EMIT propertyChanged(QStringLiteral("ThumbBorder"));
}

OleColor ThumbBrowse::BackColor() const
{
    return picThumbPane->BackColor();
}

void ThumbBrowse::Cls()
{
    m_ahead->cancel();
    ++m_clsCount;
    m_entries = std::make_shared<EntryList>(1);
    picThumbPane->Cls();
    VScroll->hide();
    m_RunningHeight = 0;
    if (QAccessible::isActive()) {
        if (auto* a =
                dynamic_cast<ThumbBrowseAccessible*>(QAccessible::queryAccessibleInterface(this)))
            a->rowsCleared();
        announceRows();
    }
}

void ThumbBrowse::setColorLight(OleColor New_ColorLight)
{
    m_ColorLight = New_ColorLight;
    Q_EMIT propertyChanged(QStringLiteral("ColorLight"));
}

void ThumbBrowse::setColorDark(OleColor New_ColorDark)
{
    m_ColorDark = New_ColorDark;
    Q_EMIT propertyChanged(QStringLiteral("ColorDark"));
}

// ---- persistence -------------------------------------------------------------

void ThumbBrowse::InitProperties()
{
    m_ThumbWidth = kPersisted[1].defaultValue;
    m_ThumbHeight = kPersisted[2].defaultValue;
    m_ThumbBorder = kPersisted[3].defaultValue;
    m_ColorLight = OleColor(kPersisted[4].defaultValue);
    m_ColorDark = OleColor(kPersisted[5].defaultValue);
}

void ThumbBrowse::ReadProperties(const PropBag& PropBag)
{
    auto read = [&](int i) {
        return PropBag.ReadProperty(QLatin1String(kPersisted[i].key), kPersisted[i].defaultValue);
    };
    setOwnBackColor(OleColor(read(0)));
    m_ThumbWidth = read(1);
    m_ThumbHeight = read(2);
    m_ThumbBorder = read(3);
    m_ColorLight = OleColor(read(4));
    m_ColorDark = OleColor(read(5));
}

void ThumbBrowse::WriteProperties(PropBag& PropBag) const
{
    const std::int32_t values[] = {
        asStored(m_ownBackColor), m_ThumbWidth,         m_ThumbHeight, m_ThumbBorder,
        asStored(m_ColorLight),   asStored(m_ColorDark)};
    for (int i = 0; i < 6; ++i)
        PropBag.WriteProperty(QLatin1String(kPersisted[i].key), values[i],
                              kPersisted[i].defaultValue);
}

void ThumbBrowse::setOwnBackColor(OleColor c)
{
    m_ownBackColor = c;
    update();
}

double ThumbBrowse::WidthTwips() const
{
    return pxToTwips(width());
}
double ThumbBrowse::HeightTwips() const
{
    return pxToTwips(height());
}

// ---- layout, scrolling, hit test -----------------------------------------------

void ThumbBrowse::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.fillRect(e->rect(), toQColor(m_ownBackColor));
}

void ThumbBrowse::resizeEvent(QResizeEvent*)
{
    layoutPass();
}

void ThumbBrowse::layoutPass()
{
    // Sizes under 2000 twips never reach this point: the minimum size refuses them.
    const int w = width(), h = height();
    VScroll->setGeometry(w - kScrollWidth, 0, kScrollWidth, h);
    // The pane stays as tall as all its rows, and the bar's range follows the
    // new height, so that scrolling reaches every row whatever the size.
    const int paneHeight = std::max(h, std::clamp(m_RunningHeight, 0, QWIDGETSIZE_MAX));
    if (m_RunningHeight > h) {
        VScroll->setMaximum(saturate(std::int64_t(m_RunningHeight) - h));
        VScroll->show();
    } else {
        VScroll->hide();
    }
    picThumbPane->setGeometry(kPaneLeft, VScroll->isHidden() ? 0 : -VScroll->value(), VScroll->x(),
                              paneHeight);
    const std::int64_t r = std::int64_t(m_ThumbHeight) + m_ThumbBorder;
    const std::int64_t small = m_ThumbHeight == 0 && m_ThumbBorder == 0 ? kDefaultSmallChange : r;
    // Beyond what a classic scroll bar takes, SmallChange keeps its value.
    if (small >= 0 && small <= std::numeric_limits<std::int16_t>::max())
        VScroll->setSingleStep(int(small));
    VScroll->setPageStep(h);
    Q_EMIT Resize();
}

void ThumbBrowse::VScrollChange()
{
    // While the scroll box is dragged the bar's change is a scroll: the host
    // hears of it before the pane moves.
    if (VScroll->isSliderDown()) {
        QPointer<ThumbBrowse> alive(this);
        Q_EMIT Scroll();
        if (!alive) return;
    }
    picThumbPane->move(kPaneLeft, -VScroll->value());
}

bool ThumbBrowse::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == picThumbPane && e->type() == QEvent::ToolTip) {
        showRowTip(*static_cast<QHelpEvent*>(e));
        return true;
    }
    if (watched == picThumbPane && dragOut(e)) return true;
    // The wheel over the rows scrolls them, as the scroll bar would.
    if (watched == picThumbPane && e->type() == QEvent::Wheel && VScroll->isVisible()) {
        QCoreApplication::sendEvent(VScroll, e);
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

bool ThumbBrowse::dragOut(QEvent* e)
{
    // The pane's own events run as before; a drag starts only once the
    // pointer has moved the desktop's drag distance with the left button held.
    if (e->type() == QEvent::MouseButtonPress) {
        const auto* m = static_cast<QMouseEvent*>(e);
        const std::int64_t r = std::int64_t(m_ThumbHeight) + m_ThumbBorder;
        m_dragRow = m->button() == Qt::LeftButton
                        ? RowGeometry::hitTest(m->position().y(), r, upperBound())
                        : -1;
        m_dragFrom = m->position().toPoint();
        return false;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        m_dragRow = -1;
        return false;
    }
    if (e->type() != QEvent::MouseMove || m_dragRow < 1) return false;
    const auto* m = static_cast<QMouseEvent*>(e);
    if (!(m->buttons() & Qt::LeftButton)) {
        m_dragRow = -1;
        return false;
    }
    // Past the distance, as the file lists count it.
    if ((m->position().toPoint() - m_dragFrom).manhattanLength() <=
        QApplication::startDragDistance())
        return false;
    const QString path = entry(int(m_dragRow)).ThumbPath;
    m_dragRow = -1;
    // The move is the pane's all the same (its MouseMove), before the drag
    // takes the pointer; with no row held, it passes this filter.
    QPointer<ThumbBrowse> alive(this);
    QCoreApplication::sendEvent(picThumbPane, e);
    if (alive) offerFiles(picThumbPane, {path});
    return true;
}

void ThumbBrowse::showRowTip(const QHelpEvent& e)
{
    // A row's texts may reach past the strip's edge: the tip gives them whole,
    // as the row holds them.
    const std::int64_t r = std::int64_t(m_ThumbHeight) + m_ThumbBorder;
    const std::int64_t i = RowGeometry::hitTest(e.pos().y(), r, upperBound());
    if (i < 1) {
        QToolTip::hideText();
        return;
    }
    const ThumbEntry& row = entry(int(i));
    const QString tip =
        row.ThumbCaption + '\n' + FormatBytes(row.ThumbSize) + '\n' + GeneralDate(row.ThumbDate);
    const RowGeometry g{m_ThumbWidth, m_ThumbHeight, m_ThumbBorder};
    const QRect rowRect(0, int(g.rowTop(i)), picThumbPane->width(), int(r));
    QToolTip::showText(e.globalPos(), tip, picThumbPane, rowRect);
}

void ThumbBrowse::picThumbPaneMouseUp(MouseArgs* e)
{
    QPointer<ThumbBrowse> alive(this);
    Q_EMIT MouseUp(e);
    if (!alive) return;
    // Held here, the entries outlive a Cls run by the handler below.
    const std::shared_ptr<EntryList> list = m_entries;
    const std::int64_t r = std::int64_t(m_ThumbHeight) + m_ThumbBorder;
    const std::int64_t i = RowGeometry::hitTest(e->Y, r, std::int64_t(list->size()) - 1);
    if (i < 0) return;
    ThumbClickArgs click{std::int32_t(i), (*list)[std::size_t(i)]};
    Q_EMIT ThumbClick(&click);
}

} // namespace oc
