// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The thumbnail strip: a vertical strip of rows, one a picture, each with the
// picture stretched to a fixed size, then its caption, size and date, on rows
// that alternate between a light and a dark colour, with a scroll bar at the
// right once the rows are taller than the control. The host fills it through
// Cls and AddThumb and hears of a click on a row through ThumbClick.
//
//   ThumbBrowse (own background; 3-pixel band at the left)
//   +-- picThumbPane   all rows; moves up and down behind the control's edges
//   +-- VScroll        18 pixels wide at the right, shown once rows overflow

#include "decodeahead.h"
#include "propbag.h"
#include "syscolor.h"
#include "thumbentry.h"
#include "thumbevents.h"
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <memory>

class QHelpEvent;
class QScrollBar;

namespace oc {

class ThumbPane;

class ThumbBrowse : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int ThumbWidth READ ThumbWidth WRITE setThumbWidth)
    Q_PROPERTY(int ThumbHeight READ ThumbHeight WRITE setThumbHeight)
    Q_PROPERTY(int ThumbBorder READ ThumbBorder WRITE setThumbBorder)
    Q_PROPERTY(uint BackColor READ BackColor)
    Q_PROPERTY(uint ColorLight READ ColorLight WRITE setColorLight)
    Q_PROPERTY(uint ColorDark READ ColorDark WRITE setColorDark)

  public:
    /// Creation: the entry list holds only the placeholder, no rows, the
    /// scroll bar hidden with Min 0 and Max 1. The designer properties start
    /// at a new strip's values; the host then runs InitProperties (a strip it
    /// places anew) or ReadProperties (one it loads from its form data).
    explicit ThumbBrowse(QWidget* parent = nullptr);

    /// Appends an entry and draws its row below the others; yields to
    /// pending events before it returns. Every step runs with errors ignored:
    /// a picture that cannot be drawn leaves its row with texts only.
    void AddThumb(const QString& psPath, const QString& psCaption, const std::int32_t& plSize,
                  const double& pdDate);
    /// The drawable of the control's own window, which is its window id
    /// (asking for it gives the control a native window of its own).
    std::int32_t hDC();
    /// The control's own window id, never the pane's.
    std::int32_t hWnd();
    /// Repaints the control's own background now.
    void Refresh();
    std::int32_t ThumbWidth() const { return m_ThumbWidth; }
    void setThumbWidth(std::int32_t New_ThumbWidth);
    std::int32_t ThumbHeight() const { return m_ThumbHeight; }
    void setThumbHeight(std::int32_t New_ThumbHeight);
    std::int32_t ThumbBorder() const { return m_ThumbBorder; }
    void setThumbBorder(std::int32_t New_ThumbBorder);
    /// The background behind the rows (the pane's, which nothing changes),
    /// not the control's own stored background.
    OleColor BackColor() const;
    /// Every row and entry goes and the scroll bar hides; the row colours run
    /// on from the last row drawn.
    void Cls();
    /// The colour of the first row and every second row after it.
    OleColor ColorLight() const { return m_ColorLight; }
    void setColorLight(OleColor New_ColorLight);
    /// The colour of the rows between the light ones.
    OleColor ColorDark() const { return m_ColorDark; }
    void setColorDark(OleColor New_ColorDark);

    /// A strip newly placed on a host: the five properties at their defaults,
    /// the control's own background left at its first colour.
    void InitProperties();
    /// A strip its host loads: the six stored values, each applied as it is read.
    void ReadProperties(const PropBag& PropBag);
    /// The six values, those equal to their defaults left out.
    void WriteProperties(PropBag& PropBag) const;

    /// The entry list: 0 is the placeholder, rows are 1 up to upperBound().
    int upperBound() const { return int(m_entries->size()) - 1; }
    const ThumbEntry& entry(int index) const { return m_entries->at(std::size_t(index)); }
    std::int32_t RunningHeight() const { return m_RunningHeight; }

    /// The paths the host is about to add, in the order it will add them:
    /// their pictures are made ahead, on every core, while the rows are added
    /// one by one. Cls, endThumbs and the next call drop what is pending.
    void expectThumbs(const QStringList& psPaths);
    /// The host adds no more of the expected rows.
    void endThumbs();
    /// Threads that make pictures ahead (one per core unless set); 0 makes
    /// every row's picture when the row is added.
    void setDecodeThreads(int threads);

    double WidthTwips() const;
    double HeightTwips() const;

    /// A row's place in the control's own pixels: outside the control when
    /// scrolled away.
    QRect rowRect(int index) const;
    /// The row at a height in the control's own pixels; 0 above the first.
    int rowAt(int y) const;
    /// What a release over the row raises (its ThumbClick), for tools that
    /// act for the user, as screen readers do.
    void clickRow(int index);

  Q_SIGNALS:
    // The control's events, in this order. Those with an argument hand one
    // object by pointer (thumbevents.h); what a handler changes in it is what
    // the pane's event, or the stored entry, ends with. Connect them directly:
    // the objects are gone once the event has been raised.
    void Click();
    void Change();
    void DblClick();
    void KeyDown(oc::KeyArgs* e);
    void KeyPress(oc::KeyPressArgs* e);
    void KeyUp(oc::KeyArgs* e);
    void Resize();
    /// A mouse button was released over a row (any button, anywhere across
    /// the row). The row's Width, Height, Planes and Colors are those of a
    /// bitmap file and 0 for any other picture. The host shows the picture
    /// of e->Entry.ThumbPath.
    void ThumbClick(oc::ThumbClickArgs* e);
    void MouseDown(oc::MouseArgs* e);
    void MouseMove(oc::MouseArgs* e);
    void MouseUp(oc::MouseArgs* e);
    void Scroll();

    /// A designer property changed (its name): the host's form data must be
    /// written again.
    void propertyChanged(const QString& name);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void connectEvents();
    QSize thumbDeviceSize() const;
    void layoutPass();
    void setOwnBackColor(OleColor c);
    void announceRows();

    void showRowTip(const QHelpEvent& e);
    /// Follows a press and the moves after it; true when a drag went out.
    bool dragOut(QEvent* e);
    void picThumbPaneMouseUp(MouseArgs* e);
    void VScrollChange();

    ThumbPane* const picThumbPane;
    QScrollBar* const VScroll;

    using EntryList = std::deque<ThumbEntry>;
    // Shared so that a ThumbClick handler's references stay valid even when
    // the handler clears the strip; a deque so that adding rows never moves them.
    std::shared_ptr<EntryList> m_entries;
    std::int32_t m_ThumbWidth = 80;
    std::int32_t m_ThumbHeight = 60;
    std::int32_t m_ThumbBorder = 10;
    OleColor m_ColorLight = 0xFFFFFF;
    OleColor m_ColorDark = 0xE0E0E0;
    std::int32_t m_RunningHeight = 0;
    OleColor m_LastRowColor = 0;
    OleColor m_ownBackColor = 0x00C0C0C0;
    DecodeAhead* m_ahead = nullptr;
    std::uint64_t m_clsCount = 0;
    QTimer m_scrollRedraw;
    /// Where the left button went down on a row, for a drag out of it; the
    /// row is -1 when no drag can start.
    QPoint m_dragFrom;
    std::int64_t m_dragRow = -1;
};

} // namespace oc
